#include "platform/xml/streamed_text.hpp"

#include "platform/fs/files.hpp"
#include "platform/xml/xml_text.hpp"

namespace vantorel::xml {

namespace {

// Checked this far ahead of the reader.
constexpr std::size_t kWindow = std::size_t{4} << 20;

}  // namespace

Expected<> StreamedText::open(std::u16string_view path) {
  // Read, not mapped: a mapped file that another program shortens while it is read would end
  // the process with SIGBUS instead of a refused load.
  Expected<std::string> read = fs::readFile(path);
  if (!read) return Failure{.text = u"the file cannot be read", .number = kUnreadableText};
  read_ = std::move(*read);
  Expected<std::string_view> text = viewAsUtf8(read_, converted_);
  if (!text) return std::move(text).failure();
  text_ = *text;
  if (text_.data() == converted_.data()) std::string().swap(read_);  // only the text is read on
  checked_ = 0;
  return {};
}

Expected<> StreamedText::advance(std::size_t readTo) {
  if (checked_ < readTo + kWindow / 2 && checked_ < text_.size()) {
    return checkXmlCharacters(text_, checked_, readTo + kWindow);
  }
  return {};
}

}  // namespace vantorel::xml
