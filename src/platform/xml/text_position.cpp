/*
 * Turns a byte offset into UTF-8 text into a line and column and wraps that position in the forms
 * the readers report: a "line L, column C" phrase, an "L:C" place, or a Failure that carries it.
 * The element helpers step back one byte from pugixml's offset so the position is that of the '<'.
 * inFile puts a file name before a message and, when the message opens with the phrase form,
 * rewrites it into file:line:column.
 */
#include "platform/xml/text_position.hpp"

#include <algorithm>

#include "platform/text/strings.hpp"

namespace vantorel::xml {

TextPosition positionOf(std::string_view utf8, std::ptrdiff_t offset, ColumnUnit unit) {
  TextPosition at;
  // A negative offset counts as 0 and one past the end as the end, so the result never reads
  // outside the text.
  const std::size_t end = offset < 0 ? 0 : std::min(static_cast<std::size_t>(offset), utf8.size());
  for (std::size_t i = 0; i < end; ++i) {
    // Continuation bytes (10xxxxxx) add nothing, so each character counts once; "a\xC3\xA9" read
    // to its end gives column 3 in either unit.
    const auto b = static_cast<unsigned char>(utf8[i]);
    // Only '\n' ends a line; the '\r' of "\r\n" counts as one more column of the line it ends.
    if (b == '\n') {
      ++at.line;
      at.column = 1;
    } else if ((b & 0xC0u) != 0x80u) {
      // A four-byte sequence is a surrogate pair: two code units.
      at.column += (unit == ColumnUnit::Utf16 && b >= 0xF0 && b <= 0xF4) ? 2 : 1;
    }
  }
  return at;
}

std::u16string positionText(std::string_view utf8, std::ptrdiff_t offset, ColumnUnit unit) {
  const TextPosition at = positionOf(utf8, offset, unit);
  return u"line " + toU16(at.line) + u", column " + toU16(at.column);
}

Failure failureAt(std::string_view utf8, std::ptrdiff_t offset, std::u16string what,
                  ColumnUnit unit) {
  const TextPosition at = positionOf(utf8, offset, unit);
  Failure failure{.text = std::move(what)};
  failure.place = {.line = at.line, .column = at.column};
  return failure;
}

std::u16string placeText(std::string_view utf8, std::ptrdiff_t offset, ColumnUnit unit) {
  const TextPosition at = positionOf(utf8, offset, unit);
  return toU16(at.line) + u":" + toU16(at.column);
}

std::u16string elementPosition(std::string_view utf8, const Node& element) {
  // pugixml gives the offset of the element's name, one past its "<".
  return positionText(utf8, element.offset_debug() - 1);
}

std::u16string elementPlace(std::string_view utf8, const Node& element) {
  // pugixml gives the offset of the element's name, one past its "<".
  return placeText(utf8, element.offset_debug() - 1);
}

std::u16string inFile(std::u16string_view file, std::u16string_view message) {
  static constexpr std::u16string_view kLine = u"line ";
  static constexpr std::u16string_view kColumn = u", column ";
  const auto digitsTo = [&](std::size_t from, char16_t end) {
    std::size_t i = from;
    while (i < message.size() && message[i] >= u'0' && message[i] <= u'9') ++i;
    // The digit run must be non-empty and followed by `end`, so "line , column 3:" is not
    // rewritten.
    return i > from && i < message.size() && message[i] == end ? i : std::u16string_view::npos;
  };
  if (message.starts_with(kLine)) {
    const std::size_t comma = digitsTo(kLine.size(), u',');
    if (comma != std::u16string_view::npos && message.substr(comma).starts_with(kColumn)) {
      const std::size_t colon = digitsTo(comma + kColumn.size(), u':');
      if (colon != std::u16string_view::npos) {
        return std::u16string(file) + u":" +
               std::u16string(message.substr(kLine.size(), comma - kLine.size())) + u":" +
               std::u16string(message.substr(comma + kColumn.size()));
      }
    }
  }
  return std::u16string(file) + u": " + std::u16string(message);
}

}  // namespace vantorel::xml
