/*
 * Tests the .reg text format as a pair: parseRegText turns text into a RegKey tree or into a
 * refusal naming file, line and column, and formatRegText turns a tree back into text. A table
 * with one line per value type checks both directions against regedit's exact spelling. Further
 * cases round-trip a whole tree, check layout tolerance, check where each error is placed, and
 * require that random damage yields either a tree that round-trips or a located refusal.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/registry/reg_error.hpp"
#include "platform/registry/reg_text_parser.hpp"
#include "platform/registry/reg_text_writer.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::reg {
namespace {

// Every parse and write here uses the current user hive; key lines naming another hive are
// refused.
constexpr std::u16string_view kHkcu = u"HKEY_CURRENT_USER";

// The refusal's text; "" when the text parsed.
std::string refusalOf(std::string_view text) {
  // "test.reg" only labels the refusal text, so expected messages begin "test.reg:LINE:COLUMN:".
  const Expected<RegKey> parsed = parseRegText(text, kHkcu, "test.reg");
  return parsed ? "" : toUtf8(parsed.failure().text);
}

RegKey parse(std::string_view text) {
  Expected<RegKey> parsed = parseRegText(text, kHkcu, "test.reg");
  if (parsed) return std::move(*parsed);
  ADD_FAILURE() << toUtf8(parsed.failure().text);
  return RegKey();
}

// Takes the key straight out of the Expected; it is used only where ensurePath is certain to
// succeed.
RegKey& made(Expected<RegKey*> key) {
  return *key.value();
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

// One table row: the value's line without the header and key line, and the tree value it must
// parse to.
struct TypedCase {
  const char* line;  // as it stands in the file, below [HKEY_CURRENT_USER\K]
  RegValue value;
};

// Each value type as regedit writes it, and the value it stands for.
const std::vector<TypedCase>& typedCases() {
  // String data containing CR and LF, which a quoted string cannot carry, is spelled as hex(1)
  // bytes. Raw bytes are kept exactly as given: "Unterminated" stays two bytes without a
  // terminator, a two-byte dword stays two bytes, and the unknown type 0xFFFF0000 keeps both its
  // number and its bytes.
  static const std::vector<TypedCase> cases = {
      {R"("Text"="a \"quoted\" \\ path")", {u"Text", kRegSz, stringData(u"a \"quoted\" \\ path")}},
      {R"(@="default")", {u"", kRegSz, stringData(u"default")}},
      {R"("Empty"="")", {u"Empty", kRegSz, stringData(u"")}},
      {"\"Ünï\"=\"日本語 \xF0\x9F\x98\x80\"", {u"Ünï", kRegSz, stringData(u"日本語 😀")}},
      {"\"Lines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00", {u"Lines", kRegSz, stringData(u"a\r\nb")}},
      {"\"NoBytes\"=hex(1):", {u"NoBytes", kRegSz, {}}},
      {"\"Unterminated\"=hex(1):61,00", {u"Unterminated", kRegSz, bytes({0x61, 0})}},
      {"\"Number\"=dword:0000001f", {u"Number", kRegDword, dwordData(31)}},
      {"\"Max\"=dword:ffffffff", {u"Max", kRegDword, dwordData(0xFFFFFFFFu)}},
      {"\"ShortDword\"=hex(4):01,02", {u"ShortDword", kRegDword, bytes({1, 2})}},
      {"\"Expand\"=hex(2):25,00,50,00,25,00,00,00", {u"Expand", kRegExpandSz, stringData(u"%P%")}},
      {"\"Binary\"=hex:01,02,ff", {u"Binary", kRegBinary, bytes({1, 2, 0xFF})}},
      {"\"NoBinary\"=hex:", {u"NoBinary", kRegBinary, {}}},
      {"\"Big\"=hex(5):00,00,01,02", {u"Big", kRegDwordBigEndian, bytes({0, 0, 1, 2})}},
      {"\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00",
       {u"Multi", kRegMultiSz, multiStringData({u"a", u"b"})}},
      {"\"Qword\"=hex(b):01,00,00,00,00,00,00,00",
       {u"Qword", kRegQword, bytes({1, 0, 0, 0, 0, 0, 0, 0})}},
      {"\"None\"=hex(0):", {u"None", kRegNone, {}}},
      {"\"Odd\"=hex(ffff0000):7f", {u"Odd", 0xFFFF0000u, bytes({0x7F})}},
  };
  return cases;
}

TEST(RegText, EveryValueTypeReadsAndWritesAsRegeditDoes) {
  for (const auto& c : typedCases()) {
    SCOPED_TRACE(c.line);
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n" +
                       std::string(c.line) + "\n";
    RegKey root = parse(text);
    const RegKey* key = root.findPath(u"K");
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->values().size(), 1u);
    EXPECT_EQ(key->values()[0], c.value);
    // Writing the parsed tree reproduces the input, with one blank line after the key's values.
    EXPECT_EQ(formatRegText(root, kHkcu), text + "\n");
  }
}

TEST(RegText, WholeTreeRoundTripsExactly) {
  RegKey root;
  // One call creates all three nested keys.
  RegKey& key = made(root.ensurePath(u"Software\\Vantorel\\4.0"));
  for (const auto& c : typedCases()) EXPECT_TRUE(key.setValue(c.value).ok());
  std::vector<std::uint8_t> big(300);
  // i * 7 wraps at 256 (for example, i = 40 gives 280, stored as 24), so the value spreads over
  // many byte values.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  EXPECT_TRUE(key.setValue({u"Long binary", kRegBinary, big}).ok());
  made(root.ensurePath(u"Software\\Empty key"));
  EXPECT_TRUE(root.setValue({u"AtRoot", kRegDword, dwordData(1)}).ok());

  std::string text = formatRegText(root, kHkcu);
  RegKey back = parse(text);
  // The parsed tree equals the original, and writing it again gives the same text.
  EXPECT_TRUE(back == root);
  EXPECT_EQ(formatRegText(back, kHkcu), text);
  // Every written line is at most 80 characters, so 300 bytes of hex must wrap onto continuation
  // lines.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
  }
}

TEST(RegText, AcceptsWhatRegeditWritesAndToleratesLayout) {
  // Input covers a BOM, CRLF endings, a comment, the short HKCU name, spaces around '=', a hex
  // value continued with a backslash, a lowercase hive name and trailing spaces after ']'.
  RegKey root = parse(
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; a comment\r\n"
      "[HKCU\\A\\B]\r\n"
      "  \"x\" = hex:01,02,\\\r\n"
      "    03,04\r\n"
      "\"X\"=dword:5\r\n"  // same name in another case replaces, keeping the first spelling
      "[hkey_current_user\\a\\c]   \r\n");
  const RegKey* b = root.findPath(u"a\\b");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->values().size(), 1u);
  // The dword named "X" replaced the hex value named "x" and kept the name "x".
  EXPECT_EQ(b->values()[0], (RegValue{u"x", kRegDword, dwordData(5)}));
  ASSERT_NE(root.findPath(u"A\\C"), nullptr);
  EXPECT_EQ(root.findPath(u"A")->child(0).name(), u"B");
  // Empty and whitespace-only text parse to an empty tree, with no header required.
  EXPECT_EQ(parse("").childCount(), 0u);
  EXPECT_EQ(parse(" \n\n").childCount(), 0u);
}

struct BadCase {
  std::string text;  // after the header line
  std::size_t line, column;
  const char* reason;
};

TEST(RegText, ErrorsNameLineAndColumn) {
  // For example, "x"=dword: takes ten characters, so column 19 is the ninth digit, one more than a
  // dword allows.
  const std::vector<BadCase> cases = {
      {"\"a\"=\"b\"", 2, 1, "must follow a [key]"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\"=dword:123456789", 3, 19, "too many digits"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\"=\"abc", 3, 9, "missing closing"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\"=hex:01,zz", 3, 12, "expected hex digits"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\"=hex:01,\\", 3, 12, "past the end"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\"=hex:01,\n", 3, 12, "after ','"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\"=hex:01 02", 3, 12, "expected ','"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\"=hex(2:00", 3, 10, "'):'"},
      {"[HKEY_LOCAL_MACHINE\\K]", 2, 2, "outside HKEY_CURRENT_USER"},
      {"[HKEY_CURRENT_USER\\A\\\\B]", 2, 22, "empty key name"},
      {"[HKEY_CURRENT_USER\\A", 2, 21, "missing ']'"},
      {"[HKEY_CURRENT_USER\\A] x", 2, 23, "after ']'"},
      {"[-HKEY_CURRENT_USER\\A]", 2, 2, "deletions"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\"=-", 3, 5, "deletions"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\"=\"a\\n\"", 3, 7, "unknown escape"},
      {"[HKEY_CURRENT_USER\\K]\n\"日本\"=x", 3, 6, "expected a quoted string"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\" \"y\"", 3, 5, "expected '='"},
      {"[HKEY_CURRENT_USER\\K]\n\"x\"=\"y\" z", 3, 9, "after the value"},
      {"[HKEY_CURRENT_USER\\K]\n\"ok\"=\"\xC3\xA9\xFF\"", 3, 8, "invalid UTF-8"},
      {"[HKEY_CURRENT_USER\\K]\nnonsense", 3, 1, "expected a [key] line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string refusal = refusalOf("Windows Registry Editor Version 5.00\n" + c.text);
    const std::string place = "test.reg:" + std::to_string(c.line) + ":" +
                              std::to_string(c.column) + ": the registry store cannot be read: ";
    EXPECT_TRUE(refusal.starts_with(place)) << refusal;
    // The reason only has to appear after the place prefix, not match the whole message.
    EXPECT_NE(refusal.find(c.reason, place.size()), std::string::npos) << refusal;
  }
  // The older REGEDIT4 header is refused at 1:1.
  EXPECT_EQ(refusalOf("REGEDIT4\n"),
            "test.reg:1:1: the registry store cannot be read: expected the header "
            "line 'Windows Registry Editor Version 5.00'");
}

// Random damage to a valid store and random text over the format's own characters: every input
// either parses, and then writes back to text that parses to the same tree, or is refused with
// a parse error.
TEST(RegText, FuzzedInputGivesCleanErrorOrTree) {
  RegKey sample;
  // The sample holds every typed case plus 90 bytes of binary data, which wraps over several
  // lines.
  RegKey& key = made(sample.ensurePath(u"Software\\V\\Sub"));
  for (const auto& c : typedCases()) EXPECT_TRUE(key.setValue(c.value).ok());
  EXPECT_TRUE(key.setValue({u"Long", kRegBinary, std::vector<std::uint8_t>(90, 0xAB)}).ok());
  const std::string base = formatRegText(sample, kHkcu);
  // The format's own characters plus é and a 0xFF byte, which is never valid UTF-8.
  const std::string alphabet =
      "[]\\\"@=,:;()-hexdword0123456789abcdefHKEY_CURRENT_USER \t\n\r\xC3\xA9\xFF";

  // A fixed seed makes every run produce the same inputs, so a failure repeats.
  std::mt19937 random(20240601);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  int parsed = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Every fourth round is random text after a valid header. The other rounds apply 1 to 4 edits
    // to valid text: replace a character, insert one, erase 1 to 8 characters, or truncate.
    if (round % 4 == 3) {
      text = "Windows Registry Editor Version 5.00\n";
      for (std::size_t n = pick(200); n > 0; --n) text.push_back(alphabet[pick(alphabet.size())]);
    } else {
      text = base;
      for (std::size_t edits = 1 + pick(4); edits > 0; --edits) {
        std::size_t at = pick(text.size());
        switch (pick(4)) {
          case 0:
            text[at] = alphabet[pick(alphabet.size())];
            break;
          case 1:
            text.insert(at, 1, alphabet[pick(alphabet.size())]);
            break;
          case 2:
            text.erase(at, 1 + pick(8));
            break;
          default:
            text.resize(at);
            break;
        }
        // pick(0) would ask for the range 0 to n - 1 with n = 0, so editing stops once the text is
        // empty.
        if (text.empty()) break;
      }
    }
    const Expected<RegKey> root = parseRegText(text, kHkcu, "test.reg");
    if (root) {
      // Accepted text must write back to text that parses to the same tree.
      RegKey again = parse(formatRegText(*root, kHkcu));
      ASSERT_TRUE(again == *root) << text;
      ++parsed;
    } else {
      // A refusal must carry a positive line, a positive column and some reason text.
      ASSERT_TRUE(std::regex_search(toUtf8(root.failure().text),
                                    std::regex("^test\\.reg:[1-9][0-9]*:[1-9][0-9]*: "
                                               "the registry store cannot be read: .")))
          << toUtf8(root.failure().text);
      ++refused;
    }
  }
  // Both outcomes must occur often, so both paths of the check were exercised.
  EXPECT_GT(parsed, 50);
  EXPECT_GT(refused, 50);
}

}  // namespace
}  // namespace vantorel::reg
