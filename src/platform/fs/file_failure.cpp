#include "platform/fs/file_failure.hpp"

#include <cstring>
#include <string>

#include "platform/fs/files.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::fs {

Failure fileFailure(std::string_view action, std::u16string_view path, int error) {
  return fileFailure(action, path, std::strerror(error), error);
}

Failure fileFailure(std::string_view action, std::u16string_view path, std::string_view reason,
                    int error) {
  std::string text = "cannot ";
  text += action;
  text += ' ';
  text += toUtf8(path);
  text += ": ";
  text += reason;
  return Failure{fromUtf8(text), error};
}

namespace {

// Whether rest, the end of a failure's text, is a whole reason as this layer gives it.
bool isReason(std::u16string_view rest, std::int32_t number) {
  if (number != 0) {
    const std::u16string system = fromUtf8(std::strerror(number));
    if (rest == system) return true;
    return rest.starts_with(fromUtf8(kFolderOnTheWay)) &&
           rest.ends_with(fromUtf8(kFolderNotMade) + system);
  }
  const std::u16string link = fromUtf8(kLinkRefused);
  if (rest.size() > link.size() + 1 && rest.front() == u'"' && rest.ends_with(link)) return true;
  for (const std::string_view opening : {kNotBelowRoot, kClimbsOut}) {
    const std::u16string start = fromUtf8(opening);
    if (rest.size() > start.size() && rest.starts_with(start) && rest.back() == u'"') return true;
  }
  return false;
}

}  // namespace

// The reason starts after the path, which may hold ": " itself: it is the first end of the text
// that reads as a whole reason.
std::u16string reasonOf(const Failure& failure) {
  const std::u16string_view text = failure.text;
  for (std::size_t at = text.find(u": "); at != std::u16string_view::npos;
       at = text.find(u": ", at + 1)) {
    const std::u16string_view rest = text.substr(at + 2);
    if (isReason(rest, failure.number)) return std::u16string(rest);
  }
  return failure.text;
}

}  // namespace vantorel::fs
