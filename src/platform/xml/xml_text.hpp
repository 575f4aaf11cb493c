#pragma once
// A file's bytes as the XML text they stand for: the encoding comes from the byte-order mark, else
// from the declaration, else it is UTF-8. Nothing is replaced on the way; bytes that cannot be
// text of that encoding are refused with the reason, so a file is never changed by being read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"

namespace vantorel::xml {

// Failure numbers of a text refused before it is parsed, for callers that tell them apart.
inline constexpr std::int32_t kUnreadableText = 1;  // the file could not be read
inline constexpr std::int32_t kEncodingFault = 2;   // the bytes are no text of their encoding

// Converts to UTF-8; fails (kEncodingFault) when the encoding is unsupported or the bytes do not
// fit it, placed where the bytes go wrong.
Expected<std::string> textAsUtf8(std::string_view bytes);
// The same without a copy: the text views `bytes` (past a byte-order mark) when they are UTF-8
// already, else the converted text kept in `storage`.
Expected<std::string_view> viewAsUtf8(std::string_view bytes, std::string& storage);
// Refuses bytes that are not UTF-8 and the control characters XML 1.0 forbids (kEncodingFault),
// placed at the first by line and column, columns counted in characters.
Expected<> checkXmlCharacters(std::string_view utf8);
// The same for a part of the text, from `from` to at least `to`, for a reader that checks ahead
// of itself; `from` ends where the check stopped. The place counts from the start of the whole
// text.
Expected<> checkXmlCharacters(std::string_view utf8, std::size_t& from, std::size_t to);

// XML's blanks: space, tab, carriage return and line feed.
constexpr bool isXmlBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace vantorel::xml
