#include "foundation/question.hpp"

#include "foundation/installed.hpp"

namespace vantorel {

ui::Reply askUser(const ui::Question& question) {
  if (QuestionAsker* asker = Installed<QuestionAsker>::get()) return asker->ask(question);
  return ui::defaultReply(question);
}

}  // namespace vantorel
