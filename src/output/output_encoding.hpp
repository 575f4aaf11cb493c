#pragma once
// The bytes of a generated text: UTF-8 with a byte-order mark when the user's "UTF8Project"
// option is on, else the system code page.
#include <string>
#include <string_view>

namespace vantorel {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The text as UTF-8 after a byte-order mark.
std::string utf8WithMark(std::u16string_view text);

// Whether the user's "UTF8Project" option reads as True; a value that does not is False.
bool utf8OutputChosen();

// The text in UTF-8 with its mark when utf8, else in the system code page.
std::string outputBytes(std::u16string_view text, bool utf8);

}  // namespace vantorel
