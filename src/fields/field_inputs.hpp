#pragma once
// A field's import and defaults read the settings they work from before they write anything.
// Those are settings a script may have set to anything, read by VBScript's conversions, which
// raise what they refuse: here that refusal becomes the call's failure, the field untouched.
#include <utility>

#include "platform/automation/automation_error.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

// Runs `read`, the conversions of a call's inputs; what they refuse is the failure, with the
// conversion's number and text.
template <typename Read>
Expected<> readFieldInputs(Read&& read) {
  try {
    std::forward<Read>(read)();
    return {};
  } catch (const AutomationError& e) {
    return Failure{e.description(), e.number()};
  }
}

}  // namespace vantorel
