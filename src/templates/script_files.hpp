#pragma once
// Reading the script files a template set brings: system-code sources with their prefix and
// suffix files, validation code, user code and the scripts of "function" controls.
#include <string>
#include <string_view>

#include "foundation/notice.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

// The file's whole text: in the encoding its byte-order mark names (UTF-8 files saved by editors
// carry one), else in the system code page. A missing file fails with the text that tells the
// user of it; nothing is shown.
Expected<std::u16string> loadScriptFile(std::u16string_view path);

// For the script host: loadScriptFile, a missing file's failure handed to tell as a notice, as
// it is read (the entry point that drives the host decides how the user sees it), and read as
// the empty text; no error text is set.
std::u16string readScriptFile(std::u16string_view path, NoticeList& tell);

}  // namespace vantorel
