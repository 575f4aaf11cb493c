#pragma once
// The table loaders go on past a failing step: a catalogue call or a query that fails leaves
// what it would have set as it was, and loading continues with the next step. A lost connection
// is no such step: every later answer would be missing too, so it ends the whole load.
#include <type_traits>
#include <utility>

#include "platform/automation/automation_error.hpp"
#include "platform/base/expected.hpp"
#include "platform/data/data_error.hpp"

namespace vantorel {

// Runs the step: true when it finished, false when it failed and was skipped; a lost connection
// is the failure, which the caller passes on. A step returns its failure (Expected), or is one of
// the model's that raises it.
template <typename Step>
Expected<bool> attemptStep(Step&& step) {
  using Result = std::invoke_result_t<Step>;
  if constexpr (std::is_void_v<Result>) {
    try {
      std::forward<Step>(step)();
      return true;
    } catch (const AutomationError&) {
      return false;
    }
  } else {
    Result done = std::forward<Step>(step)();
    if (done) return true;
    if (data::isConnectionLost(done.failure())) return std::move(done).failure();
    return false;
  }
}

}  // namespace vantorel
