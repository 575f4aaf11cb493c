#pragma once
// How a generation or a check ends, for the entry point that reports it.
#include <type_traits>

#include "generator/generation_run.hpp"
#include "generator/run_end.hpp"
#include "platform/base/expected.hpp"
#include "platform/ui/interrupt.hpp"

namespace vantorel {

// Runs the steps of one call on run and leaves in outcome the message the run stopped with,
// else the failure it went on after, else success. The outcome is set on every path, a raised
// stop included, because the entry point reports it however the call ends. What the steps
// return or raise passes through.
// Ctrl-C stops a running script where it stands, with an error of its own (a page error, a
// failed condition): the run then ends as one the user cancelled, with that one message.
template <class Steps>
auto runWithOutcome(GenerationRun& run, Expected<>& outcome, Steps&& steps)
    -> std::invoke_result_t<Steps&> {
  outcome = Expected<>();
  const auto settle = [&run, &outcome] {
    if (run.failure && ui::interruptRequested()) RaiseCancelled(run.session());
    outcome = run.failure ? Expected<>(*run.failure) : Expected<>();
  };
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Steps&>>) {
      steps();
      settle();
    } else {
      auto result = steps();
      settle();
      return result;
    }
  } catch (const GenerationStopped& stop) {
    if (!stop.cancelled() && ui::interruptRequested()) {
      run.generationCancelled = true;
      const GenerationStopped cancelled = cancelledStop(run.session());
      outcome = Failure{cancelled.description(), cancelled.number()};
      throw cancelled;
    }
    (stop.cancelled() ? run.generationCancelled : run.generationFailed) = true;
    outcome = Failure{stop.description(), stop.number()};
    throw;
  } catch (...) {
    settle();
    throw;
  }
}

}  // namespace vantorel
