#pragma once
// Line and column of a byte offset into UTF-8 text, for the messages about a file's content.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"
#include "platform/xml/xml_document.hpp"

namespace vantorel::xml {

// Editors count a character outside the Basic Multilingual Plane as one column or as two.
enum class ColumnUnit { Utf16, Character };

struct TextPosition {
  std::int64_t line = 1;
  std::int64_t column = 1;
};

// Offsets beyond the text count as its end, negative ones as its start.
TextPosition positionOf(std::string_view utf8, std::ptrdiff_t offset,
                        ColumnUnit unit = ColumnUnit::Utf16);
// A failure of what the text says, placed by the line and column of the offset (its own offset
// left for the caller, who knows what the text's offsets count in).
Failure failureAt(std::string_view utf8, std::ptrdiff_t offset, std::u16string what,
                  ColumnUnit unit = ColumnUnit::Utf16);
// "line L, column C", for a message that names no file.
std::u16string positionText(std::string_view utf8, std::ptrdiff_t offset,
                            ColumnUnit unit = ColumnUnit::Utf16);
// "L:C", to follow a file's name: "FILE:L:C: message" is the one shape of a place in a file,
// which editors and terminals jump to.
std::u16string placeText(std::string_view utf8, std::ptrdiff_t offset,
                         ColumnUnit unit = ColumnUnit::Utf16);
// "line L, column C" of an element's "<" in the UTF-8 text it was parsed from.
std::u16string elementPosition(std::string_view utf8, const Node& element);
// The place ("L:C") of an element's "<" in the UTF-8 text it was parsed from.
std::u16string elementPlace(std::string_view utf8, const Node& element);
// "FILE:L:C: what" for a message that begins with its place as "line L, column C: what" (the
// form of a message that names no file), else "FILE: message".
std::u16string inFile(std::u16string_view file, std::u16string_view message);

}  // namespace vantorel::xml
