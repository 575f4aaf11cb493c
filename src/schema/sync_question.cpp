/*
 * Both questions go through AskKeepOrUpdate, which shows the keep-or-update question under the
 * product title and returns the button that closed it.
 */
#include "schema/sync_question.hpp"

#include "foundation/product.hpp"
#include "foundation/question.hpp"

namespace vantorel {

bool AskKeepOldDefinition(const std::u16string& question) {
  return keepsDefinition(AskKeepOrUpdate(question));
}

ui::Answer AskKeepOrUpdate(const std::u16string& question) {
  return askUser(ui::keepOrUpdateQuestion(question, productTitle())).button;
}

}  // namespace vantorel
