#include "platform/text/code_page_decoder.hpp"

#include <errno.h>
#include <iconv.h>

#include "platform/text/code_page.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
const auto kNoIconv = reinterpret_cast<iconv_t>(-1);

// The bytes at the end that begin a UTF-8 character and are right so far, but too few: they wait
// for the next piece. Bytes that can never become a character are left to the decoder, which
// replaces them as it would in the whole text.
std::size_t unfinishedUtf8Tail(std::string_view bytes) {
  const std::size_t n = bytes.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto lead = static_cast<unsigned char>(bytes[n - back]);
    if ((lead & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    }
    if (length <= back) return 0;
    if (back >= 2) {
      const auto second = static_cast<unsigned char>(bytes[n - back + 1]);
      if (second < lo || second > hi) return 0;
    }
    return back;
  }
  return 0;
}

void appendUtf16Le(std::u16string& out, const char* bytes, std::size_t length) {
  for (std::size_t i = 0; i + 1 < length; i += 2) {
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
}

}  // namespace

CodePageDecoder::CodePageDecoder(int codePage) {
  switch (codePage) {
    case kCodePageUtf8:
      kind_ = Kind::Utf8;
      return;
    case kCodePageLatin1:
      kind_ = Kind::Latin1;
      return;
    case kCodePageAscii:
      kind_ = Kind::Ascii;
      return;
    case kCodePageWindows1252:
      return;
    default:
      break;
  }
  // A page iconv cannot open is read as Windows-1252, as decodeCodePage reads it.
  const std::string name = iconvName(codePage);
  if (name.empty()) return;
  const iconv_t handle = iconv_open("UTF-16LE", name.c_str());
  if (handle == kNoIconv) return;
  iconv_ = handle;
  kind_ = Kind::Iconv;
}

CodePageDecoder::~CodePageDecoder() {
  if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
}

void CodePageDecoder::decode(std::string_view bytes, bool last, std::u16string& out) {
  switch (kind_) {
    case Kind::Latin1:
      out += decodeCodePage(bytes, kCodePageLatin1);
      return;
    case Kind::Ascii:
      out += decodeCodePage(bytes, kCodePageAscii);
      return;
    case Kind::Windows1252:
      out += decodeCodePage(bytes, kCodePageWindows1252);
      return;
    case Kind::Iconv:
      decodeWithIconv(bytes, last, out);
      return;
    case Kind::Utf8:
      break;
  }
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(bytes);
    pending_.clear();
    bytes = joined;
  }
  const std::size_t tail = last ? 0 : unfinishedUtf8Tail(bytes);
  out += fromUtf8(bytes.substr(0, bytes.size() - tail));
  pending_.assign(bytes.substr(bytes.size() - tail));
}

// The loop of decodeCodePage's iconv path, but for a character cut off at the end of a piece
// that is not the last: its bytes wait for the next one.
void CodePageDecoder::decodeWithIconv(std::string_view bytes, bool last, std::u16string& out) {
  const auto cd = static_cast<iconv_t>(iconv_);
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_ + std::string(bytes);
    pending_.clear();
    bytes = joined;
  }
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    appendUtf16Le(out, buffer, static_cast<std::size_t>(dst - buffer));
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    if (errno == EINVAL) {
      if (!last) {
        pending_.assign(in, inLeft);
        return;
      }
      out.push_back(kReplacement);  // truncated sequence at the end
      break;
    }
    out.push_back(kReplacement);  // EILSEQ: skip the byte that cannot start a character
    ++in;
    --inLeft;
  }
  if (!last) return;
  // Stateful encodings may owe a final shift sequence.
  char* dst = buffer;
  std::size_t dstLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  appendUtf16Le(out, buffer, static_cast<std::size_t>(dst - buffer));
}

}  // namespace vantorel
