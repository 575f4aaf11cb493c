/*
 * Hands a question to the installed asker, or without one returns its default reply; askUser
 * unwraps the result through value().
 */
#include "foundation/question.hpp"

#include "foundation/installed.hpp"

namespace vantorel {

Expected<ui::Reply> tryAskUser(const ui::Question& question) {
  if (QuestionAsker* asker = Installed<QuestionAsker>::get()) return asker->ask(question);
  return ui::defaultReply(question);
}

ui::Reply askUser(const ui::Question& question) {
  return tryAskUser(question).value();
}

}  // namespace vantorel
