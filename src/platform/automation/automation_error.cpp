/*
 * Builds the exceptions that carry script error numbers, and throws them.
 */
#include "platform/automation/automation_error.hpp"

#include "platform/base/expected.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

AutomationError::AutomationError(std::int32_t number, std::u16string source,
                                 std::u16string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {
  // Number 5 with description "x" gives "error 5: x"; an empty description leaves "error 5".
  what_ = "error " + std::to_string(number_);
  if (!description_.empty()) what_ += ": " + toUtf8(description_);
}

void raiseVbError(std::int32_t number) {
  // The one-argument form takes its text from vbErrorDescription for that number.
  throw AutomationError(number, vbErrorDescription(number));
}

void raiseVbError(std::int32_t number, std::u16string description) {
  throw AutomationError(number, std::move(description));
}

void Failure::raise() const {
  throw AutomationError(number, source, text);
}

}  // namespace vantorel
