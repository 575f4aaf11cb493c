/*
 * Reads files as text and names a file's encoding from its opening bytes. readBytes turns a failed
 * read, or a path whose conversion throws, into nullopt. ReadTextFile chooses UTF-8, little-endian
 * UTF-16 or big-endian UTF-16 by the byte order mark and skips the mark; a file with no mark is
 * read as ANSI. ReadUtf8File always decodes UTF-8. DetectFileEncoding passes up to three leading
 * bytes through BytesToHex and matches the hex text.
 */
#include "foundation/text_files.hpp"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/safe_array.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/text/byte_order_mark.hpp"
#include "platform/text/code_page.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

std::optional<std::string> readBytes(const Variant& path) {
  try {
    Expected<std::string> bytes = fs::readFile(toString(path));
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
  } catch (const std::exception&) {
    return std::nullopt;  // a path that is no text
  }
}

// An odd last byte cannot be a code unit; it becomes U+FFFD so that its loss shows.
std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  out.reserve(bytes.size() / 2 + 1);
  // Each pair of bytes makes one code unit. For example, 41 00 gives U+0041 when little-endian and
  // U+4100 when big-endian.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  if (bytes.size() % 2 != 0) out.push_back(u'\xFFFD');
  return out;
}

}  // namespace

Variant ReadTextFile(const Variant& path) {
  const std::optional<std::string> bytes = readBytes(path);
  // An unreadable file and an empty file both give Empty.
  if (!bytes || bytes->empty()) return Variant();
  const ByteOrderMark mark = detectByteOrderMark(*bytes);
  const std::string_view body = std::string_view(*bytes).substr(byteOrderMarkLength(mark));
  switch (mark) {
    case ByteOrderMark::Utf8:
      return Variant(fromUtf8(body));
    // Read as ANSI, a UTF-16 file would come back as pairs of garbage characters.
    case ByteOrderMark::Utf16LittleEndian:
      return Variant(decodeUtf16(body, false));
    case ByteOrderMark::Utf16BigEndian:
      return Variant(decodeUtf16(body, true));
    case ByteOrderMark::None:
      break;
  }
  return Variant(fromAnsi(*bytes));
}

Variant ReadUtf8File(const Variant& path) {
  const std::optional<std::string> bytes = readBytes(path);
  if (!bytes) return Variant();
  std::string_view body(*bytes);
  // The UTF-8 mark is three bytes long. Unlike ReadTextFile, an empty file here gives a text
  // Variant, not Empty.
  if (detectByteOrderMark(body) == ByteOrderMark::Utf8) body.remove_prefix(3);
  return Variant(fromUtf8(body));
}

Variant DetectFileEncoding(const Variant& path) {
  try {
    const std::optional<std::string> bytes = readBytes(path);
    if (!bytes) return Variant(std::u16string());
    std::vector<Variant> head;
    // At most three bytes are read. For example, FF FE 41 gives "FFFE41", which starts with "FFFE"
    // and so is reported as "UNICODE".
    for (std::size_t i = 0; i < bytes->size() && i < 3; ++i) {
      head.emplace_back(static_cast<std::uint8_t>((*bytes)[i]));
    }
    const std::u16string hex =
        toString(BytesToHex(Variant(SafeArray::fromValues(std::move(head), VarType::Byte))));
    if (hex == u"EFBBBF") return Variant(std::u16string(u"UTF-8"));
    if (startsWith(hex, u"FEFF")) return Variant(std::u16string(u"UNICODE BIG"));
    if (startsWith(hex, u"FFFE")) return Variant(std::u16string(u"UNICODE"));
  } catch (const std::exception&) {
  }
  return Variant(std::u16string());
}

Variant BytesToHex(const Variant& bytes) {
  // Anything but an array raises a type mismatch, and each element is taken through toByte.
  if (!bytes.isArray()) raiseVbError(vberr::kTypeMismatch);
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  // Digit by digit rather than through a number, so that any length gives its exact value.
  std::u16string hex;
  for (const Variant& element : bytes.arrayValue().elements()) {
    const std::uint8_t b = toByte(element);
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0xF]);
  }
  // Leading zero digits are dropped. For example, bytes 0A FF give "0AFF" and then "AFF". An empty
  // array or an all-zero array gives "0".
  const std::size_t first = hex.find_first_not_of(u'0');
  if (first == std::u16string::npos) return Variant(std::u16string(u"0"));
  return Variant(hex.substr(first));
}

}  // namespace vantorel
