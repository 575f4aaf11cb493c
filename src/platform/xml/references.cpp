/*
 * Decides whether a '&' in text or an attribute value begins a reference a well-formed document
 * may hold. referenceLength measures the reference by the grammar alone. referenceFault calls it
 * first, then judges the entity name or the character's value, and returns the message the readers
 * give.
 */
#include "platform/xml/references.hpp"

#include <algorithm>
#include <cstdint>

namespace vantorel::xml {

namespace {

// Bytes of a character beyond ASCII count as name characters, as the parsers take them.
bool nameStart(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
         (static_cast<unsigned char>(c) & 0x80U) != 0;
}

bool nameChar(char c) noexcept {
  return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool hexDigit(char c) noexcept {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::size_t referenceLength(std::string_view text) noexcept {
  // The shortest reference, "&a;", is three bytes, so anything shorter begins none.
  if (text.size() < 3 || text[0] != '&') return 0;
  std::size_t i = 1;
  if (text[i] == '#') {
    ++i;
    // Only a lowercase 'x' marks hex: for "&#X41;" the 'X' is no decimal digit, so i stays at
    // digits and the result is 0.
    const bool hex = i < text.size() && text[i] == 'x';
    if (hex) ++i;
    const std::size_t digits = i;
    while (i < text.size() && (hex ? hexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9'))) ++i;
    if (i == digits) return 0;
  } else {
    if (!nameStart(text[i])) return 0;
    while (i < text.size() && nameChar(text[i])) ++i;
  }
  // Without a ';' right after the name or digits, as in "&amp" at the end of text, the '&' begins
  // no reference.
  return i < text.size() && text[i] == ';' ? i + 1 : 0;
}

std::optional<std::string> referenceFault(std::string_view text, bool inAttribute,
                                          bool entitiesDeclarable) {
  const std::size_t length = referenceLength(text);
  if (length == 0) return std::string(inAttribute ? kBareAmpersand : kBareAmpersandInText);
  const std::string_view reference = text.substr(0, length);
  // The name without '&' and ';'. length is at least 3 here, so name[0] exists.
  const std::string_view name = reference.substr(1, length - 2);
  if (name[0] != '#') {
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos" ||
        entitiesDeclarable) {
      return std::nullopt;
    }
    return "the entity \"" + std::string(reference) +
           "\" is not defined (XML defines &amp;, &lt;, &gt;, &quot; and &apos;)";
  }
  const bool hex = name.size() > 1 && name[1] == 'x';
  std::uint32_t value = 0;
  for (const char c : name.substr(hex ? 2 : 1)) {
    // referenceLength let through only digits of the chosen base, so (c | 0x20) folds 'A'-'F' onto
    // 'a'-'f'; "&#xE9;" gives 14*16+9 = 233.
    const std::uint32_t digit = c <= '9' ? static_cast<std::uint32_t>(c - '0')
                                         : static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
    // Beyond U+10FFFF the value only needs to stay there.
    value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
  }
  // Refused are only NUL, the surrogates U+D800 to U+DFFF and values capped at 0x110000; other
  // control characters pass.
  if (value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) return std::nullopt;
  return "\"" + std::string(reference) + "\" refers to a character no XML document can hold";
}

}  // namespace vantorel::xml
