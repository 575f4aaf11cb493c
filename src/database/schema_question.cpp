#include "database/schema_question.hpp"

#include <optional>
#include <vector>

#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/question.hpp"
#include "platform/automation/automation_error.hpp"

namespace vantorel {

// The user picks the Oracle schema among those owning tables, or types one; an unattended run,
// which has no one to ask, takes the first, since a load without a schema would read nothing.
Expected<std::u16string> askForOracleSchema(const std::vector<std::u16string>& choices) {
  const std::vector<std::u16string> listed(choices.begin() + (choices.empty() ? 0 : 1),
                                           choices.end());
  const ui::Question question = ui::pickQuestion(
      u"Please choose a schema for the Oracle ODBC Connection so that only a subset of "
      u"tables will be loaded.",
      productTitle(), listed, 0, true);
  std::optional<ui::Reply> reply;
  // The user interface raises what stopped its question; the load takes it as its failure.
  try {
    reply = askUser(question);
  } catch (const AutomationError& e) {
    return Failure{e.description(), e.number()};
  }
  const std::optional<std::u16string> chosen = ui::pickedName(*reply, listed);
  if (chosen) return *chosen;
  return listed.empty() ? std::u16string() : listed.front();
}

}  // namespace vantorel
