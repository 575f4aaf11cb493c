/*
 * Turns the text of a registry export file into a RegKey tree for one hive. parseRegText runs a
 * Parser over the text. The Parser drops a UTF-8 byte order mark, cuts the text into lines and
 * checks every line for NUL, stray carriage returns and invalid UTF-8 before it reads the header
 * and then the [key] and value lines in order. Each step returns false once fail() has stored a
 * parseFailure with its line and character column, and run() returns that failure. Keys are made
 * with ensureChild and values stored with setValue, so a name that a store cannot hold becomes a
 * parse fault.
 */
#include "platform/registry/reg_text_parser.hpp"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/registry/reg_error.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::reg {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Returns -1 for anything but a hex digit; callers test for >= 0.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view prefix) {
  // Only s is lowered, so prefix must be given in lower case. An at equal to s.size() leaves no
  // room and fails for any non-empty prefix.
  if (s.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (asciiLower(s[at + i]) != prefix[i]) return false;
  }
  return true;
}

// Length of the valid UTF-8 sequence at s[i], 0 when it is not one (overlong forms, surrogates
// and code points above U+10FFFF are refused).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;
  // Lead bytes C0 and C1 could start only overlong two-byte forms, and F5 and above would go past
  // U+10FFFF, so they fall to the else and give 0, as do stray continuation bytes 80–BF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    // A second byte from A0 refuses overlong three-byte forms after E0, and stopping at 9F after
    // ED refuses the surrogates U+D800–U+DFFF.
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    // A second byte from 90 refuses overlong four-byte forms after F0, and stopping at 8F after F4
    // caps code points at U+10FFFF.
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the line is invalid, so nothing is read past the line.
  if (s.size() - i < length) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

// Stops at the first fault: fail() records it with its place and returns false, and every step
// returns at once when the step it called did not succeed.
class Parser {
 public:
  Parser(std::string_view text, std::u16string_view rootName, std::string_view fileName)
      : text_(text), rootName_(rootName), file_(fileName) {}

  Expected<RegKey> run() {
    // The byte order mark is dropped before lines are cut, so it neither breaks the header match
    // nor shifts columns on the first line.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    splitLines();
    RegKey root;
    // Every false return comes after fail(), so failure_ is set whenever it is dereferenced here.
    if (!checkEncoding() || !parseLines(root)) return std::move(*failure_);
    return root;
  }

 private:
  bool parseLines(RegKey& root) {
    std::size_t n = 0;
    while (n < lines_.size() && isBlankLine(lines_[n])) ++n;
    if (n == lines_.size()) return true;
    std::string_view first = trimmed(lines_[n]);
    // The header must match exactly apart from surrounding blanks, and its case matters.
    if (first != kHeader) {
      return fail(n, firstNonBlank(lines_[n]),
                  "expected the header line '" + std::string(kHeader) + "'");
    }
    RegKey* current = nullptr;
    for (++n; n < lines_.size(); ++n) {
      std::string_view line = lines_[n];
      std::size_t i = firstNonBlank(line);
      // A line is a comment only when its first non-blank character is ';'.
      if (i == line.size() || line[i] == ';') continue;
      if (line[i] == '[') {
        current = parseSection(root, n, i);
        if (!current) return false;
      } else if (line[i] == '"' || line[i] == '@') {
        if (!current) return fail(n, i, "a value must follow a [key] line");
        // parseValue may move n to the last line of a multi-line value, so the loop goes on from
        // there.
        if (!parseValue(*current, n, i)) return false;
      } else {
        return fail(n, i, "expected a [key] line, a value, or a ';' comment");
      }
    }
    return true;
  }

  bool fail(std::size_t lineIndex, std::size_t byteOffset, const std::string& reason) {
    std::string_view line = lines_[lineIndex];
    std::size_t column = 1;
    // Columns count characters: each byte before the offset that is not a UTF-8 continuation byte
    // (10xxxxxx) adds one. For the line "éx", offset 2 (the x) is column 2. The size guard covers
    // offsets at the line's end.
    for (std::size_t k = 0; k < byteOffset && k < line.size(); ++k) {
      if ((static_cast<unsigned char>(line[k]) & 0xC0) != 0x80) ++column;
    }
    failure_ = parseFailure(std::string(file_), lineIndex + 1, column, reason);
    return false;
  }

  void splitLines() {
    std::size_t start = 0;
    // Looping while start <= size gives text that ends in a newline a last empty line, and gives
    // empty text one empty line. "a\r\nb" becomes "a" and "b" because one '\r' before each cut is
    // dropped.
    while (start <= text_.size()) {
      std::size_t end = text_.find('\n', start);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back(line);
      start = end + 1;
    }
  }

  bool checkEncoding() {
    for (std::size_t n = 0; n < lines_.size(); ++n) {
      std::string_view line = lines_[n];
      for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '\0') return fail(n, i, "NUL character");
        // splitLines removed only the single '\r' that ends a line, so any other one is a fault.
        if (line[i] == '\r') return fail(n, i, "carriage return inside a line");
        std::size_t length = utf8SequenceLength(line, i);
        if (length == 0) return fail(n, i, "invalid UTF-8");
        i += length;
      }
    }
    return true;
  }

  static bool isBlankLine(std::string_view line) { return firstNonBlank(line) == line.size(); }

  static std::size_t firstNonBlank(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    return i;
  }

  static std::string_view trimmed(std::string_view line) {
    std::size_t i = firstNonBlank(line);
    std::size_t end = line.size();
    while (end > i && isBlank(line[end - 1])) --end;
    return line.substr(i, end - i);
  }

  bool expectLineEnd(std::size_t n, std::size_t i) {
    std::string_view line = lines_[n];
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i < line.size()) return fail(n, i, "unexpected text after the value");
    return true;
  }

  bool rootMatches(std::u16string_view name) const {
    // rootName_ always matches, whatever its case. An abbreviation matches only the hive it stands
    // for: with HKEY_CURRENT_USER as the root, "hkcu" is taken but "HKLM" is not.
    if (equalsNoCase(name, rootName_)) return true;
    static constexpr std::pair<std::u16string_view, std::u16string_view> kShort[] = {
        {u"HKEY_CLASSES_ROOT", u"HKCR"},
        {u"HKEY_CURRENT_USER", u"HKCU"},
        {u"HKEY_LOCAL_MACHINE", u"HKLM"},
        {u"HKEY_USERS", u"HKU"},
        {u"HKEY_CURRENT_CONFIG", u"HKCC"}};
    for (const auto& [full, abbreviation] : kShort) {
      if (equalsNoCase(full, rootName_) && equalsNoCase(abbreviation, name)) return true;
    }
    return false;
  }

  // The key the [section] line names, made when missing; nullptr after a fault.
  RegKey* parseSection(RegKey& root, std::size_t n, std::size_t open) {
    std::string_view line = lines_[n];
    // The last ']' on the line closes the section, so a key name may hold ']' as long as only
    // blanks follow the last one.
    std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || close < open) {
      fail(n, line.size(), "missing ']'");
      return nullptr;
    }
    for (std::size_t k = close + 1; k < line.size(); ++k) {
      if (!isBlank(line[k])) {
        fail(n, k, "unexpected text after ']'");
        return nullptr;
      }
    }
    std::size_t start = open + 1;
    if (start < close && line[start] == '-') {
      fail(n, start, "a store cannot hold key deletions ('[-')");
      return nullptr;
    }
    std::string_view path = line.substr(start, close - start);
    std::size_t slash = path.find('\\');
    // The text up to the first backslash is the hive. With no backslash the whole path is the
    // hive, and the section names the root itself.
    std::string_view hive = path.substr(0, slash);
    if (!rootMatches(fromUtf8(hive))) {
      fail(n, start, "the key lies outside " + toUtf8(rootName_));
      return nullptr;
    }
    RegKey* key = &root;
    while (slash != std::string_view::npos) {
      std::size_t partStart = slash + 1;
      slash = path.find('\\', partStart);
      std::string_view part = path.substr(
          partStart, slash == std::string_view::npos ? std::string_view::npos : slash - partStart);
      // Doubled or trailing backslashes give an empty part, which is refused here, whereas
      // splitKeyPath would skip it.
      if (part.empty()) {
        fail(n, start + partStart, "empty key name");
        return nullptr;
      }
      Expected<RegKey*> child = key->ensureChild(fromUtf8(part));
      if (!child) {
        // The name check's own message is reported at the column where the bad element starts.
        fail(n, start + partStart, toUtf8(child.failure().text));
        return nullptr;
      }
      key = *child;
    }
    return key;
  }

  // The text between quotes at line[i] == '"'; i ends after the closing quote. Nothing after a
  // fault.
  std::optional<std::string> parseQuoted(std::size_t n, std::size_t& i) {
    std::string_view line = lines_[n];
    std::string out;
    ++i;
    for (;;) {
      if (i >= line.size()) {
        fail(n, i, "missing closing '\"'");
        return std::nullopt;
      }
      char c = line[i];
      if (c == '"') {
        ++i;
        return out;
      }
      if (c == '\\') {
        if (i + 1 >= line.size() || (line[i + 1] != '\\' && line[i + 1] != '"')) {
          fail(n, i, "unknown escape; only \\\\ and \\\" are allowed");
          return std::nullopt;
        }
        out.push_back(line[i + 1]);
        i += 2;
        continue;
      }
      out.push_back(c);
      ++i;
    }
  }

  // Reads hex digits at line[i] (at most maxDigits); i ends after them. Nothing after a fault.
  std::optional<std::uint32_t> parseHexNumber(std::size_t n, std::size_t& i, std::size_t maxDigits,
                                              const char* what) {
    std::string_view line = lines_[n];
    std::uint32_t value = 0;
    std::size_t digits = 0;
    while (i < line.size() && hexDigit(line[i]) >= 0) {
      // The digit limit keeps value*16 within 32 bits: 8 digits for a dword or a type, and 2 for a
      // byte, which stays within 0xFF. Leading zeros count, so dword:000000001 fails.
      if (++digits > maxDigits) {
        fail(n, i, std::string("too many digits in ") + what);
        return std::nullopt;
      }
      value = value * 16 + static_cast<std::uint32_t>(hexDigit(line[i]));
      ++i;
    }
    if (digits == 0) {
      fail(n, i, std::string("expected hex digits for ") + what);
      return std::nullopt;
    }
    return value;
  }

  bool continuesOnNextLine(std::string_view line, std::size_t i) const {
    // A continuation is a backslash followed by nothing but blanks.
    if (i >= line.size() || line[i] != '\\') return false;
    for (std::size_t k = i + 1; k < line.size(); ++k) {
      if (!isBlank(line[k])) return false;
    }
    return true;
  }

  // The byte list from line[i]; n ends on the value's last line. Nothing after a fault.
  std::optional<std::vector<std::uint8_t>> parseBytes(std::size_t& n, std::size_t i) {
    enum class State { Start, AfterByte, AfterComma } state = State::Start;
    std::vector<std::uint8_t> bytes;
    for (;;) {
      std::string_view line = lines_[n];
      while (i < line.size() && isBlank(line[i])) ++i;
      // The end of the line ends the list unless a comma is still waiting for its byte, so hex:
      // alone gives empty data.
      if (i == line.size()) {
        if (state == State::AfterComma) {
          fail(n, i, "expected a hex byte after ','");
          return std::nullopt;
        }
        return bytes;
      }
      // A continuation is taken only before the first byte or after a comma, so "01 \" is refused
      // as a missing ','.
      if (state != State::AfterByte && continuesOnNextLine(line, i)) {
        if (n + 1 >= lines_.size()) {
          fail(n, i, "the value continues past the end of the file");
          return std::nullopt;
        }
        ++n;
        // Continuation lines are read from their start, and the blanks at the top of the loop are
        // skipped.
        i = 0;
        continue;
      }
      if (state == State::AfterByte) {
        if (line[i] != ',') {
          fail(n, i, "expected ',' between bytes");
          return std::nullopt;
        }
        state = State::AfterComma;
        ++i;
        continue;
      }
      // A byte has at most two digits, so the cast loses nothing.
      const std::optional<std::uint32_t> byte = parseHexNumber(n, i, 2, "a byte");
      if (!byte) return std::nullopt;
      bytes.push_back(static_cast<std::uint8_t>(*byte));
      state = State::AfterByte;
    }
  }

  // The value's data after '=' at line[i]; n ends on the value's last line.
  bool parseData(RegValue& value, std::size_t& n, std::size_t i) {
    std::string_view line = lines_[n];
    if (i < line.size() && line[i] == '"') {
      const std::optional<std::string> text = parseQuoted(n, i);
      if (!text) return false;
      value.type = kRegSz;
      value.data = stringData(fromUtf8(*text));
      // A quoted string or a dword must end its line. Byte lists need no such check, because
      // parseBytes reads on to the end of the line.
      return expectLineEnd(n, i);
    }
    // Prefixes match without regard to case, so DWORD: and HEX: are read too. For example,
    // dword:0000002a stores 42.
    if (startsWithNoCase(line, i, "dword:")) {
      i += 6;
      const std::optional<std::uint32_t> number = parseHexNumber(n, i, 8, "a dword");
      if (!number) return false;
      value.type = kRegDword;
      value.data = dwordData(*number);
      return expectLineEnd(n, i);
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    if (startsWithNoCase(line, i, "hex:")) {
      value.type = kRegBinary;
      bytes = parseBytes(n, i + 4);
    } else if (startsWithNoCase(line, i, "hex(")) {
      i += 4;
      const std::optional<std::uint32_t> type = parseHexNumber(n, i, 8, "a value type");
      if (!type) return false;
      // The type number itself is not checked: hex(2a): gives type 42, with the bytes kept as they
      // stand.
      if (i + 1 >= line.size() || line[i] != ')' || line[i + 1] != ':') {
        return fail(n, i, "expected '):' after the value type");
      }
      value.type = *type;
      bytes = parseBytes(n, i + 2);
    } else if (i < line.size() && line[i] == '-') {
      return fail(n, i, "a store cannot hold value deletions ('=-')");
    } else {
      return fail(n, i, "expected a quoted string, dword: or hex: after '='");
    }
    if (!bytes) return false;
    value.data = std::move(*bytes);
    return true;
  }

  bool parseValue(RegKey& key, std::size_t& n, std::size_t i) {
    std::string_view line = lines_[n];
    const std::size_t nameLine = n;
    const std::size_t nameStart = i;
    RegValue value;
    // '@' is the default value, whose name stays empty.
    if (line[i] == '@') {
      ++i;
    } else {
      const std::optional<std::string> name = parseQuoted(n, i);
      if (!name) return false;
      value.name = fromUtf8(*name);
    }
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size() || line[i] != '=') return fail(n, i, "expected '=' after the value name");
    ++i;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (!parseData(value, n, i)) return false;
    // A second value with the same name in the same key, in any case, replaces the first through
    // setValue. A name that setValue refuses is reported at the name's start, which nameLine and
    // nameStart keep because n may have moved past a multi-line value.
    const Expected<bool> stored = key.setValue(std::move(value));
    if (!stored) return fail(nameLine, nameStart, toUtf8(stored.failure().text));
    return true;
  }

  // lines_ are views into text_, and text_, rootName_ and file_ are views into the caller's
  // arguments, so a Parser must not outlive them; parseRegText uses one only within its call.
  std::string_view text_;
  std::u16string_view rootName_;
  std::string_view file_;
  std::vector<std::string_view> lines_;
  std::optional<Failure> failure_;
};

}  // namespace

Expected<RegKey> parseRegText(std::string_view text, std::u16string_view rootName,
                              std::string_view fileName) {
  return Parser(text, rootName, fileName).run();
}

}  // namespace vantorel::reg
