#include "platform/xml/references.hpp"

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

// Past the end of the construct that starts at from and ends with close; the text's end when
// it does not.
std::size_t past(std::string_view text, std::string_view close, std::size_t from) noexcept {
  const std::size_t end = text.find(close, from);
  return end == std::string_view::npos ? text.size() : end + close.size();
}

// Past "<!DOCTYPE ...>", whose internal subset may hold '>' in quoted strings and comments.
std::size_t pastDoctype(std::string_view text, std::size_t i) noexcept {
  int brackets = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = past(text, std::string_view(&c, 1), i + 1);
    } else if (text.substr(i, 4) == "<!--") {
      i = past(text, "-->", i + 4);
    } else if (c == '[') {
      ++brackets;
      ++i;
    } else if (c == ']') {
      --brackets;
      ++i;
    } else if (c == '>' && brackets <= 0) {
      return i + 1;
    } else {
      ++i;
    }
  }
  return i;
}

}  // namespace

std::size_t referenceLength(std::string_view text) noexcept {
  if (text.size() < 3 || text[0] != '&') return 0;
  std::size_t i = 1;
  if (text[i] == '#') {
    ++i;
    const bool hex = i < text.size() && text[i] == 'x';
    if (hex) ++i;
    const std::size_t digits = i;
    while (i < text.size() && (hex ? hexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9'))) ++i;
    if (i == digits) return 0;
  } else {
    if (!nameStart(text[i])) return 0;
    while (i < text.size() && nameChar(text[i])) ++i;
  }
  return i < text.size() && text[i] == ';' ? i + 1 : 0;
}

std::size_t firstBareAmpersandInAttribute(std::string_view text) noexcept {
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("<!--")) {
      i = past(text, "-->", i + 4);
    } else if (rest.starts_with("<![CDATA[")) {
      i = past(text, "]]>", i + 9);
    } else if (rest.starts_with("<?")) {
      i = past(text, "?>", i + 2);
    } else if (rest.starts_with("<!")) {
      i = pastDoctype(text, i + 2);
    } else if (rest.starts_with("</")) {
      i = past(text, ">", i + 2);
    } else {
      // A start tag: its values are the quoted runs before its '>'.
      for (++i; i < text.size() && text[i] != '>'; ++i) {
        if (text[i] != '"' && text[i] != '\'') continue;
        const std::size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos) return std::string_view::npos;
        for (std::size_t amp = text.find('&', i + 1); amp < close; amp = text.find('&', amp + 1)) {
          if (referenceLength(text.substr(amp)) == 0) return amp;
        }
        i = close;
      }
    }
  }
  return std::string_view::npos;
}

}  // namespace vantorel::xml
