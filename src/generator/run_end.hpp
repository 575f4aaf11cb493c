#pragma once
// The two ways a generation or a check ends early. Both close the progress display and raise
// error -1 with the message, which reaches the caller of GenScript or GenCheck; the entry point
// puts the message into ProjErr.
#include <string>

#include "platform/automation/automation_error.hpp"

namespace vantorel {

class EngineSession;

// What both raise: error -1 with the message, and whether the user cancelled, so that the
// entry point can tell the two apart.
class GenerationStopped : public AutomationError {
 public:
  GenerationStopped(std::u16string message, bool cancelled);
  bool cancelled() const noexcept { return cancelled_; }

 private:
  bool cancelled_;
};

// The user cancelled: the message is "Generation cancelled by user!". Both close the progress
// display of session.
[[noreturn]] void RaiseCancelled(EngineSession& session);
// What RaiseCancelled raises, the progress display closed as it does, for a caller that keeps
// the message before raising it.
GenerationStopped cancelledStop(EngineSession& session);
// A fatal error with its message.
[[noreturn]] void RaiseGenError(EngineSession& session, std::u16string message);

}  // namespace vantorel
