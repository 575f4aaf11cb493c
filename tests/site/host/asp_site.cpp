/*
 * Runs the .asp pages of a folder on disk the way IIS would, for tests that act as a browser. get,
 * post and postMultipart each build an HttpRequest and pass it to send. send maps the URL under
 * the site's folder prefix to a file, picks or makes a session, and takes the compiled page, which
 * is kept until one of its files changes. It then runs the script in a fresh VBScript engine
 * holding the ASP objects. The cookie list is the browser-like state shared by all calls: send
 * attaches it to each request, and keepCookies updates it from each response.
 */
#include "site/host/asp_site.hpp"

#include <regex>

#include "platform/automation/class_factory.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/code_page.hpp"
#include "platform/text/unicode.hpp"
#include "platform/vbscript/engine.hpp"
#include "platform/vbscript/script_runtime.hpp"
#include "site/host/asp_intrinsics.hpp"
#include "site/host/server_components.hpp"

namespace vantorel::test::asp {

namespace fs = std::filesystem;

namespace {

// What IIS's request filtering refuses to serve out of the box, wherever it stands in a path.
bool isHiddenSegment(const fs::path& path) {
  static const char* const kHidden[] = {
      "web.config",        "bin",      "App_code",    "App_GlobalResources", "App_LocalResources",
      "App_WebReferences", "App_Data", "App_Browsers"};
  // Iterating a path yields each of its segments, and every one is compared ignoring case, so both
  // "x/BIN/a.asp" and "Web.Config" are refused.
  for (const fs::path& part : path) {
    for (const char* hidden : kHidden) {
      if (equalsNoCase(fromUtf8(part.string()), fromUtf8(hidden))) return true;
    }
  }
  return false;
}

}  // namespace

std::string PageRun::text() const {
  // A response whose page set no code page is decoded as Windows-1252.
  const int cp = response.codePage == 0 ? kCodePageWindows1252 : response.codePage;
  return toUtf8(decodeCodePage(response.body, cp));
}

AspSite::AspSite(fs::path root, std::string folder)
    : root_(std::move(root)), folder_(std::move(folder)) {
  // Dictionary, FileSystemObject, RegExp and ADODB.Stream, as Windows has them registered.
  vbs::registerScriptRuntime(ClassFactory::instance());
}

AspSite::KeptPage& AspSite::page(const fs::path& file) {
  auto it = pages_.find(file);
  // A kept page whose files changed is dropped whole, and its compiled script with it, so the page
  // is compiled again and its script recompiled on the next run.
  if (it != pages_.end() && !isCurrent(it->second.page)) {
    pages_.erase(it);
    it = pages_.end();
  }
  if (it == pages_.end()) it = pages_.emplace(file, KeptPage{compilePage(root_, file), {}}).first;
  return it->second;
}

PageRun AspSite::get(const std::string& url) {
  HttpRequest request;
  request.method = "GET";
  // Everything after the first '?' is the query string: with folder_ "/app", the url "/a.asp?x=1"
  // gives path "/app/a.asp" and query "x=1".
  const std::size_t q = url.find('?');
  request.path = folder_ + url.substr(0, q);
  if (q != std::string::npos) request.queryString = url.substr(q + 1);
  return send(std::move(request));
}

PageRun AspSite::post(const std::string& url, const FormFields& fields) {
  HttpRequest request;
  request.method = "POST";
  const std::size_t q = url.find('?');
  request.path = folder_ + url.substr(0, q);
  if (q != std::string::npos) request.queryString = url.substr(q + 1);
  request.contentType = "application/x-www-form-urlencoded";
  // Fields are joined with '&', each name and value URL-encoded as UTF-8, in the order the fields
  // are given.
  for (const auto& [name, value] : fields) {
    if (!request.body.empty()) request.body += '&';
    request.body += urlEncodeUtf8(fromUtf8(name)) + "=" + urlEncodeUtf8(fromUtf8(value));
  }
  return send(std::move(request));
}

PageRun AspSite::postMultipart(
    const std::string& url, const FormFields& fields,
    const std::vector<std::pair<std::string, std::pair<std::string, std::string>>>& files) {
  HttpRequest request;
  request.method = "POST";
  const std::size_t q = url.find('?');
  request.path = folder_ + url.substr(0, q);
  if (q != std::string::npos) request.queryString = url.substr(q + 1);
  // Each field and file becomes one part opened by the boundary line, and a final "--boundary--"
  // line ends the body.
  const std::string boundary = "----vantorelBoundary7MA4YWxkTrZu0gW";
  request.contentType = "multipart/form-data; boundary=" + boundary;
  for (const auto& [name, value] : fields) {
    request.body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
                    "\"\r\n\r\n" + value + "\r\n";
  }
  for (const auto& [name, file] : files) {
    request.body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name +
                    "\"; filename=\"" + file.first +
                    "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + file.second + "\r\n";
  }
  request.body += "--" + boundary + "--\r\n";
  return send(std::move(request));
}

PageRun AspSite::send(HttpRequest request) {
  PageRun run;
  request.cookies = cookies_;
  RequestContext context;
  context.root = root_;
  // A path outside the folder prefix, with a hidden segment or naming no file gives 404 before any
  // session is made or page compiled.
  const bool inFolder = request.path.rfind(folder_, 0) == 0;
  const fs::path inSite = inFolder ? fs::path(request.path.substr(folder_.size())) : fs::path();
  context.page = root_ / inSite.relative_path();
  context.request = std::move(request);
  context.application = &application_;
  if (!inFolder || isHiddenSegment(inSite) || !fs::is_regular_file(context.page)) {
    run.response.status = "404 Not Found";
    return run;
  }

  // The session the browser's cookie names, or a new one.
  std::u16string sessionId;
  // If the session cookie appears more than once, the last one wins.
  for (const auto& [name, value] : context.request.cookies) {
    if (name == kSessionCookie) sessionId = fromUtf8(value);
  }
  // A missing or unknown id gets a new one, "S" followed by the counter, and its cookie is added
  // so the next request brings it back.
  if (sessionId.empty() || !sessions_.count(sessionId)) {
    sessionId = fromUtf8("S" + std::to_string(nextSession_++));
    sessions_[sessionId].id = sessionId;
    cookies_.emplace_back(kSessionCookie, toUtf8(sessionId));
  }
  context.session = &sessions_[sessionId];

  KeptPage& kept = page(context.page);
  const CompiledPage& compiled = kept.page;
  context.directiveCodePage = compiled.directives.codePage;
  std::vector<Ref<ado::Connection>> connections;
  {
    vbs::Engine engine;
    engine.setTimeout(120000);
    auto response = makeRef<Response>(context);
    response->setBlocks(&compiled.blocks);
    engine.addObject(u"Response", response, false);
    engine.addObject(u"Request", makeRef<Request>(context), false);
    engine.addObject(u"Server",
                     makeRef<Server>(context,
                                     [&connections, this](std::u16string_view progId) {
                                       // A ProgID listed in removed_ yields a null object, as if
                                       // the component were not installed; otherwise ADO is tried
                                       // before the server components.
                                       for (const std::string& removed : removed_) {
                                         if (equalsNoCase(progId, fromUtf8(removed))) {
                                           return Ref<Object>();
                                         }
                                       }
                                       Ref<Object> made = ado::createAdoObject(progId);
                                       if (!made) made = createServerComponent(progId);
                                       // Connections are held here, outside the engine, so their
                                       // statements and open counts can still be read after the
                                       // engine is gone.
                                       if (auto* c = dynamic_cast<ado::Connection*>(made.get())) {
                                         connections.emplace_back(c);
                                       }
                                       return made;
                                     }),
                     false);
    engine.addObject(u"Session", makeRef<StateObject>(context, context.session->values, context.session),
                     false);
    engine.addObject(u"Application", makeRef<StateObject>(context, application_, nullptr), false);
    try {
      // Every request's engine holds the same named objects, so the script compiled by the
      // first runs in the others as it is.
      vbs::Module global = engine.globalModule();
      if (!kept.script) kept.script = global.compile(compiled.script);
      global.addCode(*kept.script);
    } catch (const vbs::ScriptException& e) {
      // A script exception raised once the page has ended is not reported and leaves the status as
      // the page set it.
      if (!context.ended) {
        const vbs::ScriptError& error = e.error();
        run.error = "line " + std::to_string(error.line) + ": " + toUtf8(error.description) +
                    " (" + std::to_string(error.number) + ")";
        context.response.status = "500 Internal Server Error";
      }
    }
    engine.reset();
  }
  // The statements of all connections are gathered in the order the connections were created.
  for (const Ref<ado::Connection>& c : connections) {
    run.statements.insert(run.statements.end(), c->statements.begin(), c->statements.end());
    run.connectionsOpened += c->opens;
  }
  // An abandoned session is removed only after the run, so the browser's cookie then names an
  // unknown id and its next request starts a new session.
  if (context.session->abandoned) sessions_.erase(sessionId);

  // The code page is set before keepCookies, which URL-encodes the Cookies collection in it.
  context.response.codePage = context.codePage();
  keepCookies(context.response);
  run.response = std::move(context.response);
  return run;
}

void AspSite::keepCookies(const HttpResponse& response) {
  const auto keep = [this](const std::string& key, const std::string& value) {
    // Keeping a cookie replaces any cookie of that name, and an empty value just removes it.
    std::erase_if(cookies_, [&](const auto& c) { return c.first == key; });
    if (!value.empty()) cookies_.emplace_back(key, value);
  };
  // The Cookies collection, as ASP sends it: URL-encoded.
  for (const auto& [name, cookie] : response.cookies) {
    keep(toUtf8(name), toUtf8(urlEncode(cookie.value, response.codePage)));
  }
  // "Set-Cookie: name=value; attributes" written by the page itself; an expiry of no time left
  // removes the cookie.
  static const std::regex setCookie(R"(^\s*([^=;\s]+)=([^;]*)(.*)$)");
  // Only a whole "max-age=0" attribute counts: "; Max-Age=0" removes the cookie, "max-age=00" does
  // not.
  static const std::regex gone(R"(;\s*max-age=0\s*(;|$))", std::regex::icase);
  for (const auto& [name, text] : response.headers) {
    std::smatch m;
    // Header names are compared ignoring case, and a header with no "name=" part is skipped.
    if (!equalsNoCase(fromUtf8(name), u"Set-Cookie") || !std::regex_match(text, m, setCookie)) {
      continue;
    }
    const std::string attributes = m[3].str();
    keep(m[1].str(), std::regex_search(attributes, gone) ? std::string() : m[2].str());
  }
}

// The empty string is returned both for a missing cookie and for one whose value is empty.
std::string AspSite::cookie(const std::string& name) const {
  for (const auto& [key, value] : cookies_) {
    if (key == name) return value;
  }
  return {};
}

void AspSite::setCookie(const std::string& name, const std::string& value) {
  // Replaces any cookie of that name; unlike keepCookies, an empty value is kept.
  std::erase_if(cookies_, [&](const auto& c) { return c.first == name; });
  cookies_.emplace_back(name, value);
}

std::string inputValue(const std::string& html, const std::string& name) {
  // Only the first input tag whose name attribute is in double quotes counts, and its value must
  // be double-quoted too; otherwise the result is empty.
  const std::regex input("<input[^>]*name=\"" + name + "\"[^>]*>");
  std::smatch m;
  if (!std::regex_search(html, m, input)) return {};
  static const std::regex value("value=\"([^\"]*)\"");
  const std::string tag = m.str();
  std::smatch v;
  if (!std::regex_search(tag, v, value)) return {};
  return v[1].str();
}

}  // namespace vantorel::test::asp
