#pragma once
// The table loaders go on past a failing step: a catalogue call or a query that fails leaves
// what it would have set as it was, and loading continues with the next step. A lost connection
// is no such step: every later answer would be missing too, so it ends the whole load.
#include <utility>

#include "platform/base/expected.hpp"
#include "platform/data/data_error.hpp"

namespace vantorel {

// Runs a step that returns its failure: true when it finished, false when it failed and was
// skipped; a lost connection is the failure, which the caller passes on.
template <typename Step>
Expected<bool> attemptStep(Step&& step) {
  auto done = std::forward<Step>(step)();
  if (done) return true;
  if (data::isConnectionLost(done.failure())) return std::move(done).failure();
  return false;
}

}  // namespace vantorel
