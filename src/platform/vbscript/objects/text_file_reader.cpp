/*
 * Reads a file through a descriptor in growing chunks and decodes its bytes into UTF-16 text held
 * in text_, where position_ marks how much has been taken. open reads until it holds two bytes or
 * the file ends, switches to Unicode and drops the mark if it finds a UTF-16 LE byte-order mark,
 * then decodes what it read. Later, more() reads and decodes one chunk, ahead(count) calls more()
 * until enough text is held, and take() moves position_ and trims what was taken.
 */
#include "platform/vbscript/objects/text_file_reader.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/fs/path.hpp"
#include "platform/text/byte_order_mark.hpp"
#include "platform/text/code_page.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::vbs {

namespace {

// Reads grow 4, 8, 16, 32, 64, 64… KiB as readSize_ doubles, and buffer_ is allocated once at the
// largest size.
constexpr std::size_t kFirstRead = 4 * 1024;
constexpr std::size_t kLargestRead = 64 * 1024;

Failure cannotRead(int error) {
  return Failure{fromUtf8(std::string("cannot read the file: ") + std::strerror(error)), error};
}

}  // namespace

Expected<std::unique_ptr<TextFileReader>> TextFileReader::open(std::u16string_view path,
                                                               bool unicode) {
  int fd;
  do {
    // Retried while a signal interrupts the call; O_CLOEXEC keeps a child started with exec from
    // inheriting the descriptor.
    fd = ::open(fs::toNative(path).c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return cannotRead(errno);
  std::unique_ptr<TextFileReader> reader(new TextFileReader(fd, unicode, systemCodePage()));
  // Enough of the start to see a byte-order mark, which a short read may have split.
  std::string start;
  while (start.size() < 2 && !reader->ended_) {
    Expected<std::string_view> read = reader->readBytes();
    if (!read) return std::move(read).failure();
    // Copied, because readBytes returns a view into buffer_, which the next read overwrites.
    start += *read;
  }
  std::string_view bytes = start;
  if (detectByteOrderMark(bytes) == ByteOrderMark::Utf16LittleEndian) {
    reader->unicode_ = true;
    bytes.remove_prefix(2);
  }
  reader->decode(bytes, reader->ended_);
  return reader;
}

TextFileReader::TextFileReader(int fd, bool unicode, int codePage)
    : fd_(fd),
      unicode_(unicode),
      buffer_(std::make_unique_for_overwrite<char[]>(kLargestRead)),
      readSize_(kFirstRead),
      decoder_(codePage) {}

TextFileReader::~TextFileReader() {
  ::close(fd_);
}

Expected<std::string_view> TextFileReader::readBytes() {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.get(), readSize_);
    if (n >= 0) {
      // Only a read of zero bytes marks the end; a short read does not.
      ended_ = n == 0;
      readSize_ = std::min(readSize_ * 2, kLargestRead);
      return std::string_view(buffer_.get(), static_cast<std::size_t>(n));
    }
    if (errno != EINTR) return cannotRead(errno);
  }
}

// A unit split between two buffers waits for its second byte; a file of an odd length loses its
// last byte, which is no whole unit.
void TextFileReader::decode(std::string_view bytes, bool last) {
  if (!unicode_) {
    decoder_.decode(bytes, last, text_);
    return;
  }
  std::size_t i = 0;
  // Example: a 5-byte chunk leaves byte 4 in oddByte_ as a low byte; the next chunk's byte 0
  // becomes its high byte, and decoding resumes at index 1.
  if (!oddByte_.empty() && !bytes.empty()) {
    text_.push_back(static_cast<char16_t>(static_cast<unsigned char>(oddByte_[0]) |
                                          (static_cast<unsigned char>(bytes[0]) << 8)));
    oddByte_.clear();
    i = 1;
  }
  const std::size_t units = (bytes.size() - i) / 2;
  const std::size_t at = text_.size();
  text_.resize(at + units);
  for (std::size_t u = 0; u < units; ++u, i += 2) {
    text_[at + u] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  if (i < bytes.size()) oddByte_.assign(1, bytes[i]);
  if (last) oddByte_.clear();
}

Expected<bool> TextFileReader::more() {
  if (ended_) return false;
  Expected<std::string_view> read = readBytes();
  if (!read) return std::move(read).failure();
  decode(*read, ended_);
  // The read that finds the end returns no bytes but still calls decode with last set, so any
  // carried byte is dropped before false is returned.
  return !ended_;
}

Expected<std::u16string_view> TextFileReader::ahead(std::size_t count) {
  // Cannot underflow, because take() caps position_ at text_.size().
  while (text_.size() - position_ < count) {
    Expected<bool> read = more();
    if (!read) return std::move(read).failure();
    if (!*read) break;
  }
  return ahead();
}

void TextFileReader::take(std::size_t count) noexcept {
  position_ += std::min(count, text_.size() - position_);
  // What was taken is dropped once it is most of what is held.
  if (position_ == text_.size()) {
    text_.clear();
    position_ = 0;
  } else if (position_ >= kLargestRead && position_ * 2 >= text_.size()) {
    text_.erase(0, position_);
    position_ = 0;
  }
}

}  // namespace vantorel::vbs
