/*
 * Chooses and builds the back-end a run talks to: detectEnvironment reads the terminal state and
 * VANTOREL_ANSWERS, and makeBackend turns those facts into a scripted, terminal or silent
 * back-end.
 */
#include "platform/ui/backend.hpp"

#include <unistd.h>

#include "platform/sys/environment.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/scripted_backend.hpp"
#include "platform/ui/terminal_backend.hpp"
#include "platform/ui/terminal_progress.hpp"

namespace vantorel::ui {

namespace {

// No one to ask and nowhere to draw.
class SilentBackend : public Backend {
 public:
  // Takes the question's default without reading anything.
  Expected<Reply> ask(const Question& question) override { return defaultReply(question); }
  bool unattended() const override { return true; }
};

}  // namespace

void Backend::say(std::u16string_view text) {
  writeAll(2, toUtf8(text) + "\n");
}

BackendEnvironment detectEnvironment() {
  BackendEnvironment env;
  env.progressTerminal = isatty(2) == 1;
  // Interactive needs both ends: a terminal on stdin alone, with stderr redirected, does not
  // count, as questions are printed on stderr.
  env.interactive = isatty(0) == 1 && env.progressTerminal;
  std::optional<std::u16string> answers = sys::environmentVariable(u"VANTOREL_ANSWERS");
  // An empty value counts as unset, so an empty VANTOREL_ANSWERS names no file.
  if (answers && !answers->empty()) env.answersFile = std::move(answers);
  return env;
}

std::unique_ptr<Backend> makeBackend(const BackendEnvironment& env) {
  // An answers file wins over a terminal: a named file makes the run scripted even with someone at
  // the keyboard.
  if (env.answersFile)
    return std::make_unique<ScriptedBackend>(*env.answersFile, env.progressTerminal);
  if (env.interactive) return std::make_unique<TerminalBackend>();
  return std::make_unique<SilentBackend>();
}

}  // namespace vantorel::ui
