#pragma once
// The one place an entry's outcome reaches the project's LastErrorText: the member a script
// calls reports it once per call, at its end, into the session of the object it serves.
#include <utility>

#include "foundation/engine_session.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

// Sets LastErrorText to the failure's text, or empties it after success. The steps before it
// return their refusal instead of leaving a text.
template <class T>
void reportEntry(EngineSession& session, const Expected<T>& outcome) {
  session.lastErrorText = outcome ? std::u16string() : outcome.failure().text;
}

// Sets LastErrorText to a failure's text and leaves it as it was after success.
inline void reportFailureOnly(EngineSession& session, Expected<> outcome) {
  if (!outcome) session.lastErrorText = std::move(outcome).failure().text;
}

// reportEntry, then whether the entry succeeded: for the members that answer True or False.
inline bool reported(EngineSession& session, const Expected<>& outcome) {
  reportEntry(session, outcome);
  return outcome.ok();
}

// Runs the steps with LastErrorText empty, then reports a failure they returned; after success
// the text is what the steps left. What they return (an Expected) is handed back; what they
// raise passes through, the text left empty.
template <class Steps>
auto withEntryErrorText(EngineSession& session, Steps&& steps) {
  session.lastErrorText.clear();
  auto outcome = std::forward<Steps>(steps)();
  if (!outcome) reportEntry(session, outcome);
  return outcome;
}

}  // namespace vantorel
