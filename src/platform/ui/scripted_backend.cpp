/*
 * Answers questions from the loaded answers file and draws progress on stderr when asked to. A
 * load failure is kept and returned for every question.
 */
#include "platform/ui/scripted_backend.hpp"

namespace vantorel::ui {

ScriptedBackend::ScriptedBackend(std::u16string_view answersFile, bool drawProgress) {
  if (drawProgress) progress_ = std::make_unique<TerminalProgress>(2);
  Expected<AnswerScript> loaded = AnswerScript::load(answersFile);
  if (loaded) {
    script_ = std::move(*loaded);
  } else {
    error_ = std::move(loaded).failure();
  }
}

Expected<Reply> ScriptedBackend::ask(const Question& q) {
  if (error_) return AnswerScript::metByQuestion(*error_);
  // A lone button needs no answer and uses up no line; pick-one questions always go to the script.
  if (q.kind != QuestionKind::PickOne && q.buttons.size() <= 1) return defaultReply(q);
  Expected<std::optional<Reply>> r = script_->answer(q);
  if (!r) return std::move(r).failure();
  if (*r) return **r;
  // With the script used up, the question takes its default.
  return defaultReply(q);
}

void ScriptedBackend::say(std::u16string_view text) {
  // The progress line is cleared before the message and redrawn after, so the message does not
  // land inside it.
  if (progress_) progress_->hide();
  Backend::say(text);
  if (progress_) progress_->show();
}

}  // namespace vantorel::ui
