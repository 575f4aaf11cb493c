/*
 * Implements the script's TextStream in one of three directions. A reading stream pulls text
 * through a TextFileReader and counts Line and Column as characters are taken. A writing stream
 * gathers text in text_, encodes it, and either replaces the file or appends to it when Close,
 * terminate or closeOpenTextStreams calls flush. Writing streams are kept in a list guarded by
 * openWritersMutex from creation until forget(), so that a host ending the process can still flush
 * them.
 */
#include "platform/vbscript/objects/text_stream.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/bind.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/code_page.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::vbs {

namespace {

// Low byte first for each unit, so u'A' (0x0041) becomes the bytes 41 00.
std::string encodeUtf16Le(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// Written before Unicode text in a replaced file, or in an appended file that is still empty.
constexpr std::string_view kUtf16LeMark("\xFF\xFE", 2);

bool isLineEnd(char16_t c) {
  return c == u'\r' || c == u'\n';
}

// Appends in place: a log written line by line stays linear, and nothing already in the file
// is rewritten. An empty Unicode file gets its byte-order mark first.
Expected<> appendToFile(const std::u16string& path, std::string_view bytes, bool unicode) {
  const auto cannotAppend = [](int error) {
    return Failure{fromUtf8(std::string("cannot append to the file: ") + std::strerror(error)),
                   error};
  };
  // With O_APPEND each write lands at the current end of the file; O_CREAT makes a missing file,
  // with 0666 reduced by the umask.
  const int fd =
      ::open(fs::toNative(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return cannotAppend(errno);
  struct stat st {};
  std::string data;
  // If fstat fails, no mark is written.
  if (unicode && ::fstat(fd, &st) == 0 && st.st_size == 0) data.append(kUtf16LeMark);
  data.append(bytes);
  std::size_t done = 0;
  // Loops because write may take only part of the data; errno is saved before close, which may
  // change it.
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return cannotAppend(error);
    }
    done += static_cast<std::size_t>(n);
  }
  // A failing close is reported too, since written data may not have reached the file.
  if (::close(fd) != 0) return Failure{u"cannot append to the file", errno};
  return {};
}

// Streams open for writing, so that their text survives a process that ends at once.
std::mutex openWritersMutex;
std::vector<TextStream*>& openWriters() {
  static std::vector<TextStream*> writers;
  return writers;
}

}  // namespace

TextStream::~TextStream() {
  forget();
}

void TextStream::forget() noexcept {
  // Reading streams are never added to the list, so there is nothing to remove and no lock is
  // taken.
  if (direction_ == Direction::Read) return;
  std::lock_guard lock(openWritersMutex);
  auto& writers = openWriters();
  writers.erase(std::remove(writers.begin(), writers.end(), this), writers.end());
}

void closeOpenTextStreams() noexcept {
  std::vector<TextStream*> writers;
  {
    std::lock_guard lock(openWritersMutex);
    // Swapping under the lock empties the list, so a later forget() finds nothing, and each flush
    // runs without the lock held.
    writers.swap(openWriters());
  }
  for (TextStream* stream : writers) {
    try {
      static_cast<void>(stream->flush());
    } catch (...) {
      // The process is ending; what could not be written is lost either way.
    }
    // Marked closed so that a later Close or terminate returns without writing the text a second
    // time.
    stream->closed_ = true;
  }
}

Ref<TextStream> TextStream::forReading(std::u16string path,
                                       std::unique_ptr<TextFileReader> reader) {
  // Follows the reader, which may have switched to Unicode on seeing a byte-order mark.
  const Encoding encoding = reader->unicode() ? Encoding::Unicode : Encoding::Ansi;
  Ref<TextStream> stream(new TextStream(std::move(path), Direction::Read, encoding));
  stream->reader_ = std::move(reader);
  return stream;
}

Ref<TextStream> TextStream::forWriting(std::u16string path, bool append, Encoding encoding) {
  Ref<TextStream> stream(
      new TextStream(std::move(path), append ? Direction::Append : Direction::Write, encoding));
  std::lock_guard lock(openWritersMutex);
  openWriters().push_back(stream.get());
  return stream;
}

const ClassInfo& TextStream::classInfo() const noexcept {
  static const ClassInfo& info = describeClass(u"TextStream", [](ClassInfo& c) {
    ClassBuilder<TextStream>(c)
        .get<&TextStream::AtEndOfLine>(u"AtEndOfLine")
        .get<&TextStream::AtEndOfStream>(u"AtEndOfStream")
        .get<&TextStream::Column>(u"Column")
        .get<&TextStream::Line>(u"Line")
        .method<&TextStream::Read>(u"Read")
        .method<&TextStream::ReadAll>(u"ReadAll")
        .method<&TextStream::ReadLine>(u"ReadLine")
        .method<&TextStream::Skip>(u"Skip")
        .method<&TextStream::SkipLine>(u"SkipLine")
        .method<&TextStream::Write>(u"Write")
        .method<&TextStream::WriteLine>(u"WriteLine")
        .method<&TextStream::WriteBlankLines>(u"WriteBlankLines")
        .method<&TextStream::Close>(u"Close");
  });
  return info;
}

void TextStream::requireReading() {
  // Closed is checked first, so a closed stream of either direction raises the same error.
  if (closed_) raiseVbError(vberr::kBadFileNameOrNumber);
  if (direction_ != Direction::Read) raiseVbError(vberr::kBadFileMode);
}

void TextStream::requireWriting() {
  if (closed_) raiseVbError(vberr::kBadFileNameOrNumber);
  if (direction_ == Direction::Read) raiseVbError(vberr::kBadFileMode);
}

// CR, LF and CR LF each end one line; the LF of a CR LF pair starts no new one.
void TextStream::track(std::u16string_view text) {
  for (char16_t c : text) {
    if (c == u'\r') {
      ++line_;
      column_ = 1;
      afterCarriageReturn_ = true;
      continue;
    }
    if (c == u'\n') {
      if (!afterCarriageReturn_) ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    afterCarriageReturn_ = false;
  }
}

std::u16string_view TextStream::ahead(std::size_t count) {
  Expected<std::u16string_view> text = reader_->ahead(count);
  if (!text) raiseVbError(vberr::kDeviceIoError);
  return *text;
}

// A buffer at a time, so that a long Skip holds no more of the file than a short one.
void TextStream::advance(std::size_t count) {
  while (count > 0) {
    // ahead(1) returns all text held, so as much as count allows is taken at once before more is
    // read.
    const std::u16string_view text = ahead(1);
    if (text.empty()) return;
    const std::size_t taken = std::min(count, text.size());
    track(text.substr(0, taken));
    reader_->take(taken);
    count -= taken;
  }
}

bool TextStream::AtEndOfLine() {
  requireReading();
  const std::u16string_view text = ahead(1);
  // The end of the stream counts as an end of line.
  return text.empty() || isLineEnd(text[0]);
}

bool TextStream::AtEndOfStream() {
  requireReading();
  return atEnd();
}

std::u16string TextStream::Read(std::int32_t count) {
  requireReading();
  if (count < 0) raiseVbError(vberr::kInvalidProcedureCall);
  // Read(0) at the end returns an empty string with no error.
  if (count > 0 && atEnd()) raiseVbError(vberr::kInputPastEndOfFile);
  const std::u16string_view text = ahead(static_cast<std::size_t>(count));
  // Near the end ahead may hold fewer than count characters, so the result is shorter rather than
  // an error.
  std::u16string read(text.substr(0, static_cast<std::size_t>(count)));
  advance(read.size());
  return read;
}

std::u16string TextStream::ReadAll() {
  requireReading();
  if (atEnd()) raiseVbError(vberr::kInputPastEndOfFile);
  for (;;) {
    Expected<bool> more = reader_->more();
    if (!more) raiseVbError(vberr::kDeviceIoError);
    if (!*more) break;
  }
  std::u16string read(reader_->ahead());
  advance(read.size());
  return read;
}

std::u16string TextStream::ReadLine() {
  requireReading();
  if (atEnd()) raiseVbError(vberr::kInputPastEndOfFile);
  // The line's end may lie beyond what is read so far; and a CR at the end of what is read
  // needs one character more to tell whether an LF follows.
  std::size_t end = 0;
  // end carries over between passes, so text already scanned is not scanned again after more()
  // adds to it.
  for (;;) {
    const std::u16string_view text = reader_->ahead();
    while (end < text.size() && !isLineEnd(text[end])) ++end;
    if (end < text.size()) break;
    Expected<bool> more = reader_->more();
    if (!more) raiseVbError(vberr::kDeviceIoError);
    // A false from more() may still have added final text, so the loop only stops once nothing new
    // arrived; otherwise it scans the rest.
    if (!*more && reader_->ahead().size() == end) break;
  }
  std::u16string_view text = ahead(end + 2);
  std::u16string line(text.substr(0, end));
  std::size_t consumed = end;
  if (end < text.size()) {
    // Example: in "ab\r\nc", end is 2 and 4 characters are consumed; in "ab\rc" or "ab\nc", 3 are
    // consumed; both return "ab".
    consumed += (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1;
  }
  advance(consumed);
  return line;
}

void TextStream::Skip(std::int32_t count) {
  requireReading();
  if (count < 0) raiseVbError(vberr::kInvalidProcedureCall);
  if (count > 0 && atEnd()) raiseVbError(vberr::kInputPastEndOfFile);
  advance(static_cast<std::size_t>(count));
}

void TextStream::SkipLine() {
  // Raises the same errors as ReadLine, including past the end.
  ReadLine();
}

void TextStream::Write(const std::u16string& text) {
  requireWriting();
  // An ANSI file cannot hold a character its code page lacks; refused, as Windows does,
  // rather than written as '?'.
  if (encoding_ == Encoding::Ansi && fromAnsi(toAnsi(text)) != text) {
    raiseVbError(vberr::kInvalidProcedureCall);
  }
  // Nothing reaches the file until flush; only Line and Column change now.
  text_ += text;
  track(text);
}

void TextStream::WriteLine(std::optional<std::u16string> text) {
  // With no argument, only the line break is written.
  Write(text.value_or(std::u16string()) + u"\r\n");
}

void TextStream::WriteBlankLines(std::int32_t count) {
  requireWriting();
  if (count < 0) raiseVbError(vberr::kInvalidProcedureCall);
  std::u16string lines;
  for (std::int32_t i = 0; i < count; ++i) lines += u"\r\n";
  // Passes through Write so that the state checks and line tracking apply, even for a count of
  // zero.
  Write(lines);
}

Expected<> TextStream::flush() {
  // Closed and reading streams have nothing waiting, so this reports success.
  if (closed_ || direction_ == Direction::Read) return {};
  std::string bytes;
  if (encoding_ == Encoding::Unicode) {
    bytes = encodeUtf16Le(text_);
  } else {
    bytes = toAnsi(text_);
  }
  if (direction_ == Direction::Append) {
    return appendToFile(path_, bytes, encoding_ == Encoding::Unicode);
  }
  // Write mode replaces the whole file with the mark and text through fs::writeFileAtomic.
  if (encoding_ == Encoding::Unicode) bytes.insert(0, kUtf16LeMark);
  return fs::writeFileAtomic(path_, bytes);
}

void TextStream::Close() {
  if (closed_) return;
  // Raises before closed_ is set, so on failure the text and the stream's place in the list are
  // kept.
  if (!flush()) raiseVbError(vberr::kPermissionDenied);
  closed_ = true;
  text_.clear();
  reader_.reset();
  forget();
}

void TextStream::terminate() noexcept {
  try {
    // Errors are dropped here, and closed_ is set whether or not the write succeeded.
    static_cast<void>(flush());
  } catch (...) {
    // Nobody is left to tell; a script that wants to know calls Close.
  }
  closed_ = true;
  reader_.reset();
  forget();
}

}  // namespace vantorel::vbs
