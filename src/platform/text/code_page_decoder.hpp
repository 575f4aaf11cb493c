#pragma once
// A code page's bytes decoded piece by piece, for a reader that takes a file a buffer at a time:
// the text is the same as decodeCodePage gives for the whole, also where a character's bytes
// are split between two pieces.
#include <cstddef>
#include <string>
#include <string_view>

namespace vantorel {

class CodePageDecoder {
 public:
  explicit CodePageDecoder(int codePage);
  ~CodePageDecoder();
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;

  // Appends the text of the bytes to out. The bytes of a character not yet whole wait for the
  // next piece; `last` says there is none, and they are decoded as a truncated character.
  void decode(std::string_view bytes, bool last, std::u16string& out);

 private:
  enum class Kind { Utf8, Latin1, Ascii, Windows1252, Iconv };
  void decodeWithIconv(std::string_view bytes, bool last, std::u16string& out);

  Kind kind_ = Kind::Windows1252;
  void* iconv_ = nullptr;  // iconv_t, for the pages iconv decodes
  std::string pending_;    // the start of a character whose other bytes have not come yet
};

}  // namespace vantorel
