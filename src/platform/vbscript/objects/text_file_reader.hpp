#pragma once
// A text file read as a TextStream's calls ask for it: a buffer of bytes at a time, decoded into
// the characters not yet taken. Opening reads one small buffer, so a stream over a large file, a
// device or a pipe costs what its calls read, never the whole file.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"
#include "platform/text/code_page_decoder.hpp"

namespace vantorel::vbs {

class TextFileReader {
 public:
  // Unicode is UTF-16 LE, else the system code page; a file that starts with the UTF-16 LE
  // byte-order mark is Unicode either way, and its mark is no character. The failure when the
  // file cannot be opened or read.
  static Expected<std::unique_ptr<TextFileReader>> open(std::u16string_view path, bool unicode);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  bool unicode() const noexcept { return unicode_; }
  // The characters read and not yet taken: at least `count` of them unless the file ends first.
  Expected<std::u16string_view> ahead(std::size_t count);
  std::u16string_view ahead() const noexcept {
    return std::u16string_view(text_).substr(position_);
  }
  // Reads one more buffer; false once the file has ended (and all it held is decoded).
  Expected<bool> more();
  // Takes characters from the front of ahead().
  void take(std::size_t count) noexcept;

 private:
  TextFileReader(int fd, bool unicode, int codePage);
  // Reads up to one buffer of bytes; none at the end of the file, which sets ended_.
  Expected<std::string_view> readBytes();
  void decode(std::string_view bytes, bool last);

  int fd_;
  bool unicode_;
  bool ended_ = false;
  // The first read is small, so that a few characters cost little; each read after reads twice
  // as much, up to a limit, so that a whole file costs few reads.
  std::unique_ptr<char[]> buffer_;
  std::size_t readSize_;
  CodePageDecoder decoder_;  // for text in the code page
  std::string oddByte_;      // Unicode: the first byte of a unit whose second has not come
  std::u16string text_;
  std::size_t position_ = 0;
};

}  // namespace vantorel::vbs
