/*
 * Checks a generated site's files against the encoding each one declares. declaredCodePage expands
 * a page's includes with includeClosure and returns the codepage of the first @ directive that
 * names one, in that order. filesNotInTheirEncoding walks the site recursively, skips images/, and
 * picks one rule per file: ASP pages and every part they include are checked against the
 * directive's code page, or Windows-1252 without one, unless a part starts with the UTF-8 mark.
 * XML files are checked against their declaration. Any other file must be UTF-8 after the mark, or
 * plain ASCII. Each failure comes back as the file's site-relative path and the reason.
 */
#include "site/site_encoding.hpp"

#include <cctype>
#include <regex>

#include "platform/text/code_page.hpp"
#include "platform/text/unicode.hpp"
#include "site/host/asp_page.hpp"
#include "support/test_files.hpp"

namespace vantorel::test::site {

namespace fs = std::filesystem;

namespace {

// The three bytes of the UTF-8 mark; hasMark's rfind at position 0 tests only for a prefix, so a
// mark further into a file does not count.
constexpr std::string_view kMark = "\xEF\xBB\xBF";

bool hasMark(const std::string& bytes) {
  return bytes.rfind(kMark, 0) == 0;
}

// The files a page includes, itself first, each once.
void includeClosure(const fs::path& file, std::vector<fs::path>& files) {
  // weakly_canonical lets one file reached through different relative paths count as seen once,
  // and the check also stops include cycles from recursing forever; the order is depth-first, so a
  // first include's own includes come before the page's second include.
  const fs::path canonical = fs::weakly_canonical(file);
  for (const fs::path& seen : files) {
    if (seen == canonical) return;
  }
  files.push_back(canonical);
  static const std::regex include(R"re(<!--\s*#include\s+file\s*=\s*"([^"]*)"\s*-->)re",
                                  std::regex::icase);
  const std::string text = readFile(file);
  for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
    // Include paths are resolved against the including file's folder; a path that is not a regular
    // file is skipped without a report.
    const fs::path next = file.parent_path() / (*it)[1].str();
    if (fs::is_regular_file(next)) includeClosure(next, files);
  }
}

// Whether the bytes are text in the code page: well-formed UTF-8 for 65001; for Windows-1252,
// none of the five bytes it leaves unassigned.
bool decodesIn(std::string_view bytes, int codePage) {
  if (codePage == kCodePageUtf8) return isValidUtf8(bytes);
  if (codePage == kCodePageWindows1252) {
    return bytes.find_first_of("\x81\x8D\x8F\x90\x9D") == std::string_view::npos;
  }
  // For any other code page the bytes pass when decoding, re-encoding and decoding again gives the
  // same text as one decode.
  return decodeCodePage(encodeCodePage(decodeCodePage(bytes, codePage), codePage), codePage) ==
         decodeCodePage(bytes, codePage);
}

bool isAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string lower(std::string s) {
  // tolower needs the unsigned char cast, because passing a negative char is undefined.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int declaredCodePage(const fs::path& page) {
  std::vector<fs::path> files;
  includeClosure(page, files);
  // The directive is the first script block of the page once its includes are in place: the
  // page's own, or that of the file it includes first.
  static const std::regex directive(R"re(<%@([^%]*)%>)re");
  for (const fs::path& file : files) {
    const std::string text = readFile(file);
    std::smatch m;
    // A directive without a codepage attribute does not end the search; the next file's first
    // directive is tried.
    if (std::regex_search(text, m, directive)) {
      const auto attributes = asp::directiveAttributes(m[1].str());
      if (const auto cp = attributes.find("codepage"); cp != attributes.end()) {
        // std::stoi throws std::invalid_argument on a value that is not a number.
        return std::stoi(cp->second);
      }
    }
  }
  return 0;
}

std::vector<std::string> filesNotInTheirEncoding(const fs::path& site) {
  std::vector<std::string> wrong;
  for (const auto& entry : fs::recursive_directory_iterator(site)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& file = entry.path();
    const std::string where = fs::relative(file, site).string();
    // Everything under images/ is skipped, at any depth.
    if (where.rfind("images/", 0) == 0) continue;
    const std::string ext = lower(file.extension().string());
    const std::string bytes = readFile(file);
    if (ext == ".asp") {
      // A page with the files it includes: each in the code page of the page's directive, the
      // server's own (Windows-1252) without one, or UTF-8 after the mark.
      const int declared = declaredCodePage(file);
      // For example, a page with no directive is held to Windows-1252, so a byte 0x81 in it or its
      // includes is reported.
      const int codePage = declared == 0 ? kCodePageWindows1252 : declared;
      std::vector<fs::path> files;
      includeClosure(file, files);
      // Includes are checked once per including page, so an include shared by several pages can be
      // reported several times, each time named as "page including part".
      for (const fs::path& part : files) {
        const std::string partBytes = readFile(part);
        const std::string name =
            where + (part == files.front() ? "" : " including " + part.filename().string());
        if (hasMark(partBytes)) {
          // A marked part passes only when the page declares UTF-8 or declares nothing, and the
          // rest of its bytes are valid UTF-8.
          if (declared != 0 && declared != kCodePageUtf8) {
            wrong.push_back(name + ": UTF-8 mark, but the page declares code page " +
                            std::to_string(declared));
          } else if (!isValidUtf8(std::string_view(partBytes).substr(kMark.size()))) {
            wrong.push_back(name + ": UTF-8 mark, but not UTF-8");
          }
        } else if (!decodesIn(partBytes, codePage)) {
          wrong.push_back(name + ": not in code page " + std::to_string(codePage));
        }
      }
    } else if (hasMark(bytes)) {
      if (!isValidUtf8(std::string_view(bytes).substr(kMark.size()))) {
        wrong.push_back(where + ": UTF-8 mark, but not UTF-8");
      }
    } else if (ext == ".xml") {
      std::smatch m;
      static const std::regex declaration(R"re(^<\?xml[^>]*encoding="([^"]*)")re");
      // Only the first 200 bytes are searched, and ^ requires the declaration to start at byte 0;
      // without a declaration the file is held to UTF-8.
      const std::string head = bytes.substr(0, 200);
      const std::string encoding =
          std::regex_search(head, m, declaration) ? lower(m[1].str()) : "utf-8";
      // Any other encoding name maps to -1 and is reported without looking at the bytes.
      const int codePage = encoding == "utf-8" ? kCodePageUtf8
                           : encoding == "windows-1252" || encoding == "cp1252"
                               ? kCodePageWindows1252
                               : -1;
      if (codePage < 0 || !decodesIn(bytes, codePage)) {
        wrong.push_back(where + ": not in its declared encoding " + encoding);
      }
    } else if (!isAscii(bytes)) {
      wrong.push_back(where + ": neither marked UTF-8 nor ASCII");
    }
  }
  return wrong;
}

}  // namespace vantorel::test::site
