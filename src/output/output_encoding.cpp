/*
 * Turns generated text into file bytes: either UTF-8 after a byte-order mark, or the system code
 * page. It also reads the user's UTF8Project setting that picks between the two. For the code
 * page, it looks for the first character that does not survive an encode-then-decode round trip.
 * When one is found, it fails with a message quoting the line around it and its code point, and no
 * bytes are returned.
 */
#include "output/output_encoding.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/value_conversion.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/code_page.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

bool isHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Where the first character the code page cannot hold starts, and its length in units.
std::optional<std::pair<std::size_t, std::size_t>> firstUnheld(std::u16string_view text,
                                                               int codePage) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Units below 0x80 are skipped without the round trip.
    if (text[i] < 0x80) continue;
    // A high surrogate followed by a low one is tested as one two-unit character. A lone surrogate
    // is tested on its own.
    const std::size_t length =
        isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]) ? 2 : 1;
    const std::u16string_view character = text.substr(i, length);
    if (decodeCodePage(encodeCodePage(character, codePage), codePage) != character) {
      return std::pair{i, length};
    }
    // Steps over the second unit of a pair; the loop's ++i adds the rest.
    i += length - 1;
  }
  return std::nullopt;
}

// The line around position `at`, without its surrounding blanks and cut to a readable length.
std::u16string lineAround(std::u16string_view text, std::size_t at) {
  constexpr std::size_t kReach = 40;
  std::size_t start = text.find_last_of(u"\r\n", at);
  start = start == std::u16string_view::npos ? 0 : start + 1;
  std::size_t end = text.find_first_of(u"\r\n", at);
  if (end == std::u16string_view::npos) end = text.size();
  // Keeps at most 40 units on each side of at. For example, at = 100 inside a 300-unit line gives
  // the span 60 to 140.
  start = std::max(start, at > kReach ? at - kReach : 0);
  end = std::min(end, at + kReach);
  while (start < at && (text[start] == u' ' || text[start] == u'\t')) ++start;
  while (end > at + 1 && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
  return std::u16string(text.substr(start, end - start));
}

std::u16string codePointText(std::u16string_view character) {
  char32_t point = character[0];
  if (character.size() == 2) {
    // Joins the surrogate pair into one code point; for example, D83D DE00 gives 0x1F600.
    point = 0x10000 + ((char32_t(character[0]) - 0xD800) << 10) + (character[1] - 0xDC00);
  }
  char digits[16];
  // Prints at least four hex digits, so é shows as U+00E9. The 16-byte buffer holds up to
  // U+10FFFF.
  std::snprintf(digits, sizeof digits, "U+%04X", static_cast<unsigned>(point));
  return fromUtf8(digits);
}

}  // namespace

std::string utf8WithMark(std::u16string_view text) {
  std::string bytes(kUtf8Mark);
  bytes += toUtf8(text);
  return bytes;
}

bool utf8OutputChosen(EngineSession& session) {
  const Variant value =
      ConvertSetting(GetRegValue(session, Variant(u"HKCU"), Variant(installation().generalKey),
                                 Variant(u"UTF8Project")),
                     Variant(u"Boolean"));
  const Expected<bool> chosen = tryToBool(value);
  // A value that converts to no Boolean counts as off.
  return chosen && *chosen;
}

int outputCodePage(EngineSession& session) {
  return utf8OutputChosen(session) ? kCodePageUtf8 : systemCodePage();
}

Expected<std::string> outputBytes(std::u16string_view text, bool utf8) {
  if (utf8) return utf8WithMark(text);
  const int codePage = systemCodePage();
  if (const auto unheld = firstUnheld(text, codePage)) {
    const auto [at, length] = *unheld;
    const std::u16string_view character = text.substr(at, length);
    return Failure{u"the text \"" + lineAround(text, at) + u"\" holds \"" +
                   std::u16string(character) + u"\" (" + codePointText(character) +
                   u"), which code page " + fromUtf8(std::to_string(codePage)) +
                   u" cannot hold; turn the user's setting \"UTF8Project\" on to write the site "
                   u"in UTF-8"};
  }
  return toAnsi(text);
}

}  // namespace vantorel
