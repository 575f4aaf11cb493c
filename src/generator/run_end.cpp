/*
 * Ends a run early by throwing GenerationStopped, first closing the session's progress display so
 * that it does not stay open while the stack unwinds.
 */
#include "generator/run_end.hpp"

#include <utility>

#include "foundation/status.hpp"

namespace vantorel {

namespace {

// Every early end carries this number, whether cancelled or failed; only the cancelled flag tells
// them apart.
constexpr std::int32_t kGenerationEnded = -1;

}  // namespace

GenerationStopped::GenerationStopped(std::u16string message, bool cancelled)
    : AutomationError(kGenerationEnded, std::move(message)), cancelled_(cancelled) {}

void RaiseCancelled(EngineSession& session) {
  throw cancelledStop(session);
}

GenerationStopped cancelledStop(EngineSession& session) {
  Status(session).CloseStatus();
  return {u"Generation cancelled by user!", true};
}

void RaiseGenError(EngineSession& session, std::u16string message) {
  Status(session).CloseStatus();
  throw GenerationStopped(std::move(message), false);
}

}  // namespace vantorel
