#pragma once
// The bytes of a generated text: UTF-8 with a byte-order mark when the user's "UTF8Project"
// option is on, else the system code page. A text the system code page cannot hold is refused,
// naming the character and the text around it, rather than written with '?' in its place: a
// name or a default so written would reach the database changed.
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"

namespace vantorel {

class EngineSession;

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The text as UTF-8 after a byte-order mark.
std::string utf8WithMark(std::u16string_view text);

// Whether the user's "UTF8Project" option, read through the session's registry, reads as True;
// a value that does not is False.
bool utf8OutputChosen(EngineSession& session);

// The code page generated files are written in: 65001 (UTF-8) when the option is on, else the
// system code page. Templates declare it in the pages they make.
int outputCodePage(EngineSession& session);

// The text in UTF-8 with its mark when utf8, else in the system code page; fails when a
// character has no place in that code page.
Expected<std::string> outputBytes(std::u16string_view text, bool utf8);

}  // namespace vantorel
