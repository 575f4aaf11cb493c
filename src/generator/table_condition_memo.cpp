/*
 * Keeps condition answers keyed by control and table address, and drops all of them when the table
 * list object or its numbering-change count differs from the last one seen.
 */
#include "generator/table_condition_memo.hpp"

#include "model/table.hpp"
#include "model/tables.hpp"
#include "templates/control.hpp"

namespace vantorel {

TableConditionMemo::TableConditionMemo() = default;
TableConditionMemo::~TableConditionMemo() = default;

void TableConditionMemo::follow(AGPTables& tables) {
  // With the same list and no numbering change since the last call, the kept answers stand.
  if (tables_.get() == &tables && numbering_ == tables.numberingChanges()) return;
  answers_.clear();
  tables_ = Ref<AGPTables>(&tables);
  numbering_ = tables.numberingChanges();
}

bool TableConditionMemo::answer(AGPTables& tables, const Ref<AGPControl>& control, AGPTable& table,
                                std::u16string_view cond, const std::function<bool()>& evaluate) {
  follow(tables);
  const std::pair<const AGPControl*, const AGPTable*> key(control.get(), &table);
  // A kept answer counts only for the same condition text; a changed text is evaluated again and
  // its answer replaces the old one.
  if (const auto kept = answers_.find(key); kept != answers_.end() && kept->second.cond == cond) {
    return kept->second.holds;
  }
  const bool holds = evaluate();
  // An answer found while a script moved tables is not one to give again.
  if (tables_.get() == &tables && numbering_ == tables.numberingChanges()) {
    answers_.insert_or_assign(key,
                              Answer{control, Ref<AGPTable>(&table), std::u16string(cond), holds});
  }
  return holds;
}

}  // namespace vantorel
