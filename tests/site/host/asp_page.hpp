#pragma once
// An .asp page turned into the one VBScript program IIS runs for it: server-side includes
// spliced in first, then every literal block written through Response.WriteBlock, "<%= x %>" as
// Response.Write, and the "<%@ %>" directive read for its settings.
#include <cstddef>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantorel::test::asp {

struct PageDirectives {
  int codePage = 0;  // 0 when the page names none
  std::string language = "VBScript";
  bool sessionState = true;
};

// A file a page was made of: its size, modification time and a digest of the bytes it held then.
// settled once its time is older than the file system's clock can be trusted to tell apart.
struct PageSource {
  std::filesystem::path file;
  std::size_t size = 0;
  std::filesystem::file_time_type modified;
  std::size_t digest = 0;
  bool settled = false;
};

struct CompiledPage {
  std::u16string script;
  std::vector<std::u16string> blocks;  // the literal text WriteBlock n writes
  PageDirectives directives;
  std::vector<PageSource> sources;  // the page and every file it includes
};

class PageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// root is the site's folder: virtual includes resolve from it, file includes from the including
// file's folder. A file with a UTF-8 mark is read as UTF-8, any other in the code page of the
// page's directive (Windows-1252 without one). Raises PageError
// for a missing include, an include cycle, an unclosed "<%" or a directive after the start.
CompiledPage compilePage(const std::filesystem::path& root, const std::filesystem::path& page);

// Whether every file the page was made of still holds what it held. A file whose size and time
// are as they were is taken as unchanged only once its time is a while past: a site generated
// again into the same folder may rewrite a page within the file system's clock tick, with the
// same size, so until then its bytes are compared.
bool isCurrent(CompiledPage& page);

// The directive's attributes, names lowered: `Language="VBScript" CodePage=65001`.
std::map<std::string, std::string> directiveAttributes(const std::string& text);

}  // namespace vantorel::test::asp
