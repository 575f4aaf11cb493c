/*
 * Builds this layer's failures: the errno form takes strerror's text as its reason, and both keep
 * that reason apart from the full text, so reasonOf can give it alone.
 */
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
  // For example, action "lock", path "/a" and reason "busy" give the text "cannot lock /a: busy".
  return Failure{fromUtf8(text), error, fromUtf8(reason)};
}

std::u16string reasonOf(const Failure& failure) {
  // A failure with no reason kept falls back to its whole text.
  return failure.reason.empty() ? failure.text : failure.reason;
}

}  // namespace vantorel::fs
