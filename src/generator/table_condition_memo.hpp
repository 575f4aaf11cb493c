#pragma once
// The answers of the table and report controls' conditions during one check pass. The walk over
// the tables asks each control's condition of each table, and the control lists the check
// rebuilds afterwards ask the same again; a condition is often a template script (whether the
// table has search fields), so the second asking is given the first answer. An answer is given
// back for the same control, table and condition text only, and only while the database's table
// numbering stays as it was when the answer was found: a script that moves or adds tables makes
// every condition asked afresh.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/automation/ref.hpp"

namespace vantorel {

class AGPControl;
class AGPTable;
class AGPTables;

class TableConditionMemo {
 public:
  TableConditionMemo();
  ~TableConditionMemo();
  TableConditionMemo(const TableConditionMemo&) = delete;
  TableConditionMemo& operator=(const TableConditionMemo&) = delete;

  // The answer kept for control and table, else evaluate()'s, which is kept when the numbering
  // of tables stood still while it ran.
  bool answer(AGPTables& tables, const Ref<AGPControl>& control, AGPTable& table,
              std::u16string_view cond, const std::function<bool()>& evaluate);

 private:
  struct Answer {
    Ref<AGPControl> control;  // held, so that no other control takes its address meanwhile
    Ref<AGPTable> table;
    std::u16string cond;
    bool holds = false;
  };
  // Forgets every answer kept under another table list or numbering.
  void follow(AGPTables& tables);

  Ref<AGPTables> tables_;
  std::uint64_t numbering_ = 0;
  std::map<std::pair<const AGPControl*, const AGPTable*>, Answer> answers_;
};

}  // namespace vantorel
