#include "schema/sync_question.hpp"

#include "foundation/product.hpp"
#include "foundation/project_context.hpp"
#include "foundation/question.hpp"

namespace vantorel {

bool AskKeepOldDefinition(const std::u16string& question) {
  AskKeepOrUpdate(question);
  return projectContext().syncKeepAnswer;
}

ui::Answer AskKeepOrUpdate(const std::u16string& question) {
  ProjectContext& context = projectContext();
  context.syncQuestion = question;
  const ui::Answer answer = askUser(ui::keepOrUpdateQuestion(question, productTitle())).button;
  context.syncKeepAnswer = answer != ui::Answer::Update;
  return answer;
}

}  // namespace vantorel
