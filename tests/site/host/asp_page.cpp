#include "site/host/asp_page.hpp"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <regex>
#include <set>
#include <string_view>

#include "platform/text/code_page.hpp"
#include "platform/text/unicode.hpp"
#include "support/test_files.hpp"

namespace vantorel::test::asp {

namespace fs = std::filesystem;

namespace {

// Longer than any file system's clock tick (FAT's two seconds).
constexpr std::chrono::seconds kClockTick{3};

std::size_t digestOf(std::string_view bytes) {
  return std::hash<std::string_view>{}(bytes);
}

// The file's time before its bytes are read, so that a change while they are read shows.
PageSource sourceOf(const fs::path& file, fs::file_time_type modified, std::string_view bytes) {
  return {file, bytes.size(), modified, digestOf(bytes),
          modified + kClockTick < fs::file_time_type::clock::now()};
}

// The page or include file as UTF-8: a file with a UTF-8 mark is UTF-8, any other is in the
// code page the page's directive names, as the server reads them; 0 leaves the bytes as they are
// (without the mark). The file is added to sources.
std::string readText(const fs::path& file, int codePage, std::vector<PageSource>& sources) {
  if (!fs::is_regular_file(file)) throw PageError("include file not found: " + file.string());
  const fs::file_time_type modified = fs::last_write_time(file);
  std::string text = readFile(file);
  sources.push_back(sourceOf(file, modified, text));
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) return text.erase(0, 3);
  return codePage == 0 ? text : toUtf8(decodeCodePage(text, codePage));
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Includes are expanded before any script is looked at, as the server does, so an include
// inside a "<% %>" block's text is not one.
std::string expandIncludes(const fs::path& root, const fs::path& file, std::set<fs::path>& open,
                           int codePage, std::vector<PageSource>& sources) {
  const fs::path canonical = fs::weakly_canonical(file);
  if (!open.insert(canonical).second) throw PageError("include cycle at " + file.string());
  static const std::regex include(R"re(<!--\s*#include\s+(file|virtual)\s*=\s*"([^"]*)"\s*-->)re",
                                  std::regex::icase);
  const std::string text = readText(file, codePage, sources);
  std::string out;
  std::size_t pos = 0;
  // A directive begins where a comment does: the expression is tried there only, since searching
  // the whole text with it took most of a page's compile.
  for (std::size_t start = text.find("<!--"); start != std::string::npos;
       start = text.find("<!--", start + 1)) {
    std::smatch m;
    if (!std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), m,
                           include, std::regex_constants::match_continuous)) {
      continue;
    }
    out.append(text, pos, start - pos);
    const std::string target = m[2].str();
    const fs::path next = lower(m[1].str()) == "virtual" ? root / fs::path(target).relative_path()
                                                        : file.parent_path() / target;
    out += expandIncludes(root, next, open, codePage, sources);
    pos = start + static_cast<std::size_t>(m.length());
    start = pos - 1;
  }
  out.append(text, pos, std::string::npos);
  open.erase(canonical);
  return out;
}

}  // namespace

std::map<std::string, std::string> directiveAttributes(const std::string& text) {
  static const std::regex attribute(R"re(([A-Za-z_]+)\s*=\s*("([^"]*)"|'([^']*)'|([^\s"']+)))re");
  std::map<std::string, std::string> attributes;
  for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it) {
    std::string value = (*it)[3].matched   ? (*it)[3].str()
                        : (*it)[4].matched ? (*it)[4].str()
                                           : (*it)[5].str();
    attributes[lower((*it)[1].str())] = value;
  }
  return attributes;
}

namespace {

// The code page the page's directive names for its files; without one, the server's own.
int sourceCodePage(const fs::path& root, const fs::path& page) {
  std::set<fs::path> open;
  std::vector<PageSource> sources;
  const std::string raw = expandIncludes(root, page, open, 0, sources);
  const std::size_t directive = raw.find("<%@");
  if (directive != std::string::npos) {
    const std::size_t close = raw.find("%>", directive);
    const auto attributes = directiveAttributes(raw.substr(directive + 3, close - directive - 3));
    if (const auto cp = attributes.find("codepage"); cp != attributes.end()) {
      return std::stoi(cp->second);
    }
  }
  return kCodePageWindows1252;
}

}  // namespace

CompiledPage compilePage(const fs::path& root, const fs::path& page) {
  std::set<fs::path> open;
  CompiledPage result;
  const std::string text =
      expandIncludes(root, page, open, sourceCodePage(root, page), result.sources);
  std::string script;
  std::size_t pos = 0;
  bool codeSeen = false;
  while (pos < text.size()) {
    const std::size_t start = text.find("<%", pos);
    const std::string literal = text.substr(pos, start == std::string::npos ? start : start - pos);
    if (literal.find_first_not_of(" \t\r\n") != std::string::npos) codeSeen = true;
    if (!literal.empty()) {
      result.blocks.push_back(fromUtf8(literal));
      script += "Response.WriteBlock " + std::to_string(result.blocks.size() - 1) + "\r\n";
    }
    if (start == std::string::npos) break;
    const std::size_t close = text.find("%>", start + 2);
    if (close == std::string::npos) throw PageError("a \"<%\" is never closed");
    std::string code = text.substr(start + 2, close - start - 2);
    if (!code.empty() && code[0] == '@') {
      // Only the page's first script block may be its directive.
      if (codeSeen) throw PageError("the @ directive must come first in the page");
      const auto attributes = directiveAttributes(code.substr(1));
      if (const auto cp = attributes.find("codepage"); cp != attributes.end()) {
        result.directives.codePage = std::stoi(cp->second);
      }
      if (const auto lang = attributes.find("language"); lang != attributes.end()) {
        result.directives.language = lang->second;
      }
      if (const auto ss = attributes.find("enablesessionstate"); ss != attributes.end()) {
        result.directives.sessionState = lower(ss->second) != "false";
      }
    } else if (!code.empty() && code[0] == '=') {
      script += "Response.Write(" + code.substr(1) + ")\r\n";
    } else {
      script += code + "\r\n";
    }
    codeSeen = true;
    pos = close + 2;
  }
  result.script = fromUtf8(script);
  return result;
}

bool isCurrent(CompiledPage& page) {
  for (PageSource& source : page.sources) {
    std::error_code error;
    const fs::file_status status = fs::status(source.file, error);
    if (error || !fs::is_regular_file(status)) return false;
    const std::uintmax_t size = fs::file_size(source.file, error);
    const fs::file_time_type modified = fs::last_write_time(source.file, error);
    if (error || size != source.size || modified != source.modified) return false;
    if (source.settled) continue;
    const PageSource now = sourceOf(source.file, modified, readFile(source.file));
    if (now.size != source.size || now.digest != source.digest) return false;
    source.settled = now.settled;
  }
  return true;
}

}  // namespace vantorel::test::asp
