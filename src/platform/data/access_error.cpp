/*
 * Builds a Failure numbered by its AccessFailure, with libmdb's trimmed messages on a new line and
 * their line breaks turned to CRLF like the description's.
 */
#include "platform/data/access_error.hpp"

#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::data::access {

Failure accessFailure(AccessFailure failure, std::u16string description,
                      std::string_view libraryMessages) {
  const std::u16string messages(trimBlanks(fromUtf8(libraryMessages)));
  // Empty or all-blank library output leaves the description exactly as given.
  if (!messages.empty()) description += u"\r\n" + replaceAll(messages, u"\n", u"\r\n");
  return Failure{std::move(description), static_cast<std::int32_t>(failure)};
}

}  // namespace vantorel::data::access
