// A TextStream reads its file as the calls ask: each call returns what it returns on the whole
// text wherever the reads happen to cut the bytes, and a device without end or a large file is
// read no further than the calls go.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/class_factory.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"
#include "platform/vbscript/objects/file_objects.hpp"
#include "support/raised_error.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::vbs {
namespace {

// Characters beyond printable ASCII as {hex}, so that a result shows every unit it holds.
std::string shown(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) {
    if (c == u'\r') {
      out += "\\r";
    } else if (c == u'\n') {
      out += "\\n";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "{%X}", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

// Runs calls written as "L R3 A S2 K E N #" (ReadLine, Read 3, ReadAll, Skip 2, SkipLine,
// AtEndOfStream, AtEndOfLine, Line:Column) and tells what each gave, "X!62" for an error.
std::string runCalls(Object& stream, const std::string& calls) {
  std::istringstream words(calls);
  std::string word;
  std::string out;
  while (words >> word) {
    const char op = word[0];
    const std::int32_t count = word.size() > 1 ? std::stoi(word.substr(1)) : 0;
    std::string result;
    const std::int32_t error = test::errorOf([&] {
      switch (op) {
        case 'L':
          result = "=" + shown(toString(stream.call(u"ReadLine")));
          break;
        case 'R':
          result = "=" + shown(toString(stream.call(u"Read", {count})));
          break;
        case 'A':
          result = "=" + shown(toString(stream.call(u"ReadAll")));
          break;
        case 'S':
          stream.call(u"Skip", {count});
          break;
        case 'K':
          stream.call(u"SkipLine");
          break;
        case 'E':
          result = toBool(stream.get(u"AtEndOfStream")) ? "=1" : "=0";
          break;
        case 'N':
          result = toBool(stream.get(u"AtEndOfLine")) ? "=1" : "=0";
          break;
        default:
          result = std::to_string(toLong(stream.get(u"Line"))) + ":" +
                   std::to_string(toLong(stream.get(u"Column")));
      }
    });
    if (!out.empty()) out += ' ';
    out += op;
    out += error != 0 ? "!" + std::to_string(error) : result;
  }
  return out;
}

struct Case {
  const char* what;
  std::string bytes;
  int format;            // OpenTextFile's: 0 ANSI, -1 Unicode, -2 the default
  const char* codePage;  // the system code page, for ANSI text
  const char* calls;
  const char* expected;
};

std::string utf16(std::u16string_view text, bool mark) {
  std::string bytes = mark ? "\xFF\xFE" : "";
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"line ends of each kind, places and the end, in Windows-1252", "caf\xE9\r\ntwo\rthree\nend",
       0, "1252", "N L # R2 # N S1 N K # L A E L",
       "N=0 L=caf{E9} #2:1 R=tw #2:3 N=0 S N=1 K #3:1 L=three A=end E=1 L!62"},
      {"units of a surrogate pair read one at a time, with the byte-order mark",
       utf16(u"a\U0001F600b\r\nz", true), -1, "1252", "R2 # R1 L # A E",
       "R=a{D83D} #1:3 R={DE00} L=b #2:1 A=z E=1"},
      {"Unicode without a mark; the odd last byte is no unit", utf16(u"hi\n", false) + "x", -1,
       "1252", "L E R1", "L=hi E=1 R!62"},
      {"the default format finds the mark", utf16(u"ok\r\n!", true), -2, "1252", "L A", "L=ok A=!"},
      {"the default format without a mark is ANSI", "ok\x80\x81", -2, "1252", "A E",
       "A=ok{20AC}{81} E=1"},
      {"ANSI asked, the UTF-16 mark wins", utf16(u"o\r", true), 0, "1252", "L E #", "L=o E=1 #2:1"},
      {"Unicode asked of a UTF-8 file with its mark",
       "\xEF\xBB\xBF"
       "ab",
       -1, "1252", "A", "A={BBEF}{61BF}"},
      {"a UTF-8 mark stays three characters of ANSI text", "\xEF\xBB\xBFok", 0, "1252", "R4 A",
       "R={EF}{BB}{BF}o A=k"},
      {"an empty file", "", 0, "1252", "E N R0 S0 A L R1 S1 #",
       "E=1 N=1 R= S A!62 L!62 R!62 S!62 #1:1"},
      {"blank lines and a CR LF split by nothing but the calls", "\r\n\r\n\n\rx", 0, "1252",
       "L # R1 N # L # L # L # E", "L= #2:1 R=\\r N=1 #3:1 L= #3:1 L= #4:1 L= #5:1 E=0"},
      {"Skip and Read past the end take what is there", "abc\r\nde", 0, "1252", "S4 # N R100 # E",
       "S #2:1 N=1 R=\\nde #2:3 E=1"},
      {"a negative count is refused", "abc", 0, "1252", "R-1 S-1 R3", "R!5 S!5 R=abc"},
      {"UTF-8 as the system code page, a truncated character at the end",
       "\xC3\xA9t\xE2\x82\xAC\r\n\xF0\x9F\x98\x80\xE2\x82", 0, "65001", "R1 L R2 # A",
       "R={E9} L=t{20AC} R={D83D}{DE00} #2:3 A={FFFD}"},
      {"UTF-8 bytes that are no character", "a\x80\xE2\x28\xC3", 0, "65001", "A",
       "A=a{FFFD}{FFFD}({FFFD}"},
      {"Shift-JIS as the system code page, a lead byte alone at the end",
       "\x82\xA0\x82\xA2\r\nA\x82", 0, "932", "L N A", "L={3042}{3044} N=0 A=A{FFFD}"},
  };
  return all;
}

class TextStreamReading : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerFileObjects(ClassFactory::instance()); }

  std::u16string at(const std::string& name) const {
    return fromUtf8((dir_.path() / name).string());
  }
  Ref<Object> open(const std::string& name, int format) {
    return Ref<Object>(fso_->call(u"OpenTextFile", {at(name), 1, false, format}).objectValue());
  }
  std::string readFile(const Case& c) {
    test::writeFile(dir_.path() / "whole.txt", c.bytes);
    return runCalls(*open("whole.txt", c.format), c.calls);
  }
  // The same calls on a pipe whose writer hands over each piece only once the one before has
  // been read, so that every read of the stream ends where a piece does.
  std::string readPieces(const Case& c, const std::vector<std::size_t>& cuts);

  test::TempDir dir_;
  Ref<Object> fso_ = ClassFactory::instance().create(u"Scripting.FileSystemObject");
};

std::string TextStreamReading::readPieces(const Case& c, const std::vector<std::size_t>& cuts) {
  const std::filesystem::path pipe = dir_.path() / "pipe";
  std::filesystem::remove(pipe);
  EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::atomic<bool> readerGone = false;
  std::thread writer([&] {
    // A reader that stops early closes its end: the write then fails instead of ending the test.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    // Opened without waiting, so that a reader that never opens its end leaves no writer behind.
    int fd = -1;
    while (fd < 0 && !readerGone) {
      fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) ::poll(nullptr, 0, 1);
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, 0);
    std::size_t from = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
      const std::size_t to = i < cuts.size() ? cuts[i] : c.bytes.size();
      if (to > from && ::write(fd, c.bytes.data() + from, to - from) < 0) break;
      from = to;
      // Until the reader has taken the piece, or has gone.
      for (;;) {
        int waiting = 0;
        if (::ioctl(fd, FIONREAD, &waiting) != 0 || waiting == 0) break;
        pollfd end{fd, 0, 0};
        if (::poll(&end, 1, 1) > 0 && (end.revents & POLLERR) != 0) break;
      }
    }
    ::close(fd);
  });
  struct Joined {
    std::atomic<bool>& gone;
    std::thread& thread;
    ~Joined() {
      gone = true;
      thread.join();
    }
  } joined{readerGone, writer};
  Ref<Object> stream = open("pipe", c.format);
  std::string result = runCalls(*stream, c.calls);
  stream->call(u"Close");
  return result;
}

TEST_F(TextStreamReading, EachCallGivesWhatItGivesOnTheWholeText) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    test::ScopedEnv codePage("VANTOREL_CODEPAGE", c.codePage);
    EXPECT_EQ(readFile(c), c.expected);
  }
}

// A CR LF, the two bytes of a UTF-16 unit, a surrogate pair or the bytes of a character of the
// code page split between two reads: cut at every byte, and in one-byte pieces.
TEST_F(TextStreamReading, ReadsCutAnywhereGiveTheSameResults) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    test::ScopedEnv codePage("VANTOREL_CODEPAGE", c.codePage);
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      EXPECT_EQ(readPieces(c, {cut}), c.expected) << "cut at " << cut;
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) everyByte.push_back(cut);
    EXPECT_EQ(readPieces(c, everyByte), c.expected) << "one byte a piece";
  }
}

// The same across the reads a file is read by (4 KiB, then twice as much each time up to 64 KiB):
// a line end, then characters of several bytes, placed at each offset around where they end.
TEST_F(TextStreamReading, LinesAcrossTheReadBufferOfAFile) {
  const std::u16string tail = u"\u00E9\u20AC\U0001F600";
  struct Layout {
    const char* codePage;
    int format;
    std::size_t unitBytes;
  } layouts[] = {{"65001", 0, 1}, {"1252", -1, 2}, {"1252", -2, 2}};
  for (const Layout& layout : layouts) {
    test::ScopedEnv codePage("VANTOREL_CODEPAGE", layout.codePage);
    for (const std::size_t around : {4096, 12288, 28672, 61440, 126976}) {
      for (std::size_t bytes = around - 8; bytes <= around + 4; ++bytes) {
        const std::size_t padding = bytes / layout.unitBytes;
        const std::u16string first(padding, u'a');
        const std::u16string text = first + u"\r\n" + tail + u"\r\nend";
        test::writeFile(dir_.path() / "long.txt",
                        layout.unitBytes == 1 ? toUtf8(text) : utf16(text, layout.format == -2));
        SCOPED_TRACE(std::string(layout.codePage) + " " + std::to_string(bytes));
        Ref<Object> stream = open("long.txt", layout.format);
        EXPECT_EQ(toString(stream->call(u"ReadLine")), first);
        EXPECT_FALSE(toBool(stream->get(u"AtEndOfLine")));
        EXPECT_EQ(toString(stream->call(u"Read", {2})), tail.substr(0, 2));
        EXPECT_EQ(toString(stream->call(u"ReadLine")), tail.substr(2));
        EXPECT_EQ(toLong(stream->get(u"Line")), 3);
        EXPECT_EQ(toString(stream->call(u"ReadAll")), u"end");
      }
    }
  }
}

// A device without end gives what is asked of it.
TEST_F(TextStreamReading, AFileWithoutEndIsReadAsFarAsAsked) {
  for (const int format : {0, -1, -2}) {
    Ref<Object> zeros(fso_->call(u"OpenTextFile", {std::u16string(u"/dev/zero"), 1, false, format})
                          .objectValue());
    EXPECT_EQ(toString(zeros->call(u"Read", {10})), std::u16string(10, u'\0'));
    EXPECT_FALSE(toBool(zeros->get(u"AtEndOfStream")));
    zeros->call(u"Skip", {1000000});
    EXPECT_EQ(toLong(zeros->get(u"Column")), 1000011);
    zeros->call(u"Close");
  }
}

// Ten characters of a 300 MB file (sparse, so it takes no room) are ten characters read.
TEST_F(TextStreamReading, TheStartOfALargeFile) {
  const std::filesystem::path large = dir_.path() / "large.txt";
  test::writeFile(large, "first\r\n");
  std::filesystem::resize_file(large, std::uintmax_t{300} << 20);
  Ref<Object> stream = open("large.txt", 0);
  EXPECT_EQ(toString(stream->call(u"Read", {10})), std::u16string(u"first\r\n\0\0\0", 10));
  EXPECT_EQ(toLong(stream->get(u"Line")), 2);
  EXPECT_EQ(toLong(stream->get(u"Column")), 4);
  stream->call(u"Close");
}

}  // namespace
}  // namespace vantorel::vbs
