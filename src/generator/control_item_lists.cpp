/*
 * Builds the lists of items that can be generated: one list for the project and one for each
 * listed table. ClearControlItems empties these lists. UpdateControlItems refills them from the
 * template controls and then reapplies the saved on/off choices through ApplyOtherGenList.
 * SaveOtherGenList writes the choices back as "id=1,id=0" text. CountGenItems counts the items
 * that are switched on and whose control conditions hold. Control conditions read
 * run.currentControl and run.currentTable, so both are set around each evaluation and cleared
 * afterwards.
 */
#include "generator/control_item_lists.hpp"

#include <limits>

#include "agp/agp.hpp"
#include "foundation/control_items.hpp"
#include "generator/control_conditions.hpp"
#include "generator/generation_run.hpp"
#include "generator/output_naming.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "templates/control.hpp"
#include "templates/controls.hpp"
#include "templates/script_host.hpp"

namespace vantorel {

namespace {

// Gives empty text for Empty, for Null, and for any value whose conversion throws.
std::u16string textOf(const Variant& value) {
  if (value.isEmpty() || value.isNull()) return {};
  try {
    return toString(value);
  } catch (const std::exception&) {
    return {};
  }
}

std::u16string tableText(AGPTable& table, TableSetting row) {
  return textOf(table.properties().setting(row));
}

// The tables of the database in TblSeq order; none without a database.
template <class Fn>
void forEachTable(AGP& proj, Fn&& fn) {
  // Walks the sequence numbers from 1 to the count and skips any number that has no table.
  const Ref<AGPDatabase> db = proj.DB();
  if (!db) return;
  AGPTables& tables = db->tables();
  const std::int32_t count = tables.count();
  for (std::int32_t i = 1; i <= count; ++i) {
    if (const Ref<AGPTable> table = tables.seq(static_cast<std::int16_t>(i))) fn(*table);
  }
}

void clearList(AGControlItems& list) {
  // The walk goes from the last position down, so a deletion can only shift items that have
  // already been visited.
  for (std::int32_t i = list.Count(); i >= 1; --i) {
    if (const Ref<AGControlItem> item = list.Item(Variant(i))) list.Delete(Variant(item->ItemId()));
  }
}

// Blank text gives no entries. For example, "A=1,B=0" gives "A=1" and "B=0".
std::vector<std::u16string> savedEntries(const Variant& setting) {
  const std::u16string saved(trimBlanks(textOf(setting)));
  if (saved.empty()) return {};
  return split(saved, u",");
}

void applyEntries(AGControlItems& list, const std::vector<std::u16string>& entries) {
  for (std::int32_t i = 1; i <= list.Count(); ++i) {
    if (const Ref<AGControlItem> item = list.Item(Variant(i))) SetItemGenFromList(*item, entries);
  }
}

// For example, item A switched on and item B switched off give "A=1,B=0", the same form that
// SetItemGenFromList reads.
std::u16string choicesOf(AGControlItems& list) {
  std::u16string joined;
  for (std::int32_t i = 1; i <= list.Count(); ++i) {
    const Ref<AGControlItem> item = list.Item(Variant(i));
    if (!item) continue;
    if (!joined.empty()) joined += u',';
    joined += item->ItemId() + u"=" + (item->ItemGen() ? u"1" : u"0");
  }
  return joined;
}

// Every switched-on item once per control of its id whose condition holds.
std::int32_t countItems(GenerationRun& run, AGControlItems& list) {
  AGPControls& controls = *run.templateControls;
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= list.Count(); ++i) {
    const Ref<AGControlItem> item = list.Item(Variant(i));
    if (!item || !item->ItemGen()) continue;
    for (std::int32_t c = 1; c <= controls.Count(); ++c) {
      const Ref<AGPControl> control = controls.Item(Variant(static_cast<std::int16_t>(c)));
      if (!control || control->CtrlID() != item->ItemId()) continue;
      // The scope makes this control current for its condition and restores the previous one at
      // the end of each pass.
      CurrentControlScope scope(run, control);
      if (EvalCtrlCond(run, control->CtrlCond())) ++count;
    }
  }
  return count;
}

}  // namespace

bool IsListedTable(AGPTable& table) {
  return table.tblGen() || !tableText(table, kTblSysGenUnits).empty();
}

bool IsCtrlForTable(GenerationRun& run, AGPTable& table, std::u16string_view ctrlId,
                    std::u16string_view ctrlType, std::u16string_view cond) {
  bool applies = table.tblGen();
  if (!applies) {
    const std::u16string units = tableText(table, kTblSysGenUnits);
    if (!units.empty()) {
      // A table that is not generated as a whole still applies when its units list names ctrlId
      // exactly. For example, "Form,Grid" matches "Grid"; the comparison is case-sensitive.
      for (const std::u16string& unit : split(units, u",")) applies |= unit == ctrlId;
    }
  }
  if (!applies) return false;
  const std::u16string type = table.tblType();
  // A "table" control takes TABLE, VIEW and CUSTOMVIEW tables, a "report" control takes REPORT
  // tables, and any other control type never applies.
  if (equalsNoCase(ctrlType, u"table")) {
    applies = equalsNoCase(type, u"TABLE") || equalsNoCase(type, u"VIEW") ||
              equalsNoCase(type, u"CUSTOMVIEW");
  } else if (equalsNoCase(ctrlType, u"report")) {
    applies = equalsNoCase(type, u"REPORT");
  } else {
    applies = false;
  }
  if (!applies) return false;
  const Ref<AGPDatabase> db = run.proj().DB();
  // The table is set by name in the tables collection before its condition is evaluated, the same
  // step CountGenItems takes.
  if (db) db->tables().setItem(Variant(table.tblName()));
  // Without a tableConditions store, a database or a current control, the condition is evaluated
  // directly. Otherwise it goes to answer together with a callback that evaluates it.
  if (!run.tableConditions || !db || !run.currentControl) return EvalCtrlCond(run, cond);
  return run.tableConditions->answer(db->tables(), run.currentControl, table, cond,
                                     [&] { return EvalCtrlCond(run, cond); });
}

void ClearControlItems(GenerationRun& run) {
  AGP& proj = run.proj();
  clearList(proj.controlList());
  forEachTable(proj, [](AGPTable& table) {
    if (IsListedTable(table)) clearList(table.controlList());
  });
  // Only listed tables have their lists cleared.
  run.currentTable = nullptr;
}

void UpdateControlItems(GenerationRun& run) {
  AGP& proj = run.proj();
  AGPControls& controls = *run.templateControls;
  for (std::int32_t i = 1; i <= controls.Count(); ++i) {
    const Ref<AGPControl> control = controls.Item(Variant(static_cast<std::int16_t>(i)));
    if (!control) continue;
    CurrentControlScope scope(run, control);
    const AGControlFields& c = control->fields();
    std::u16string remark = c.CtrlRemark;
    // For example, remark "Main" with extension "aspx" gives "Main (aspx)", and an empty remark
    // gives "(aspx)".
    if (!c.CtrlExt.empty()) remark += (remark.empty() ? u"(" : u" (") + c.CtrlExt + u")";

    const std::u16string type = toLower(c.CtrlType);
    // Function, folder and field controls add no item.
    if (type == u"function" || type == u"folder" || type == u"field") continue;
    if (type == u"table" || type == u"report") {
      forEachTable(proj, [&](AGPTable& table) {
        // This table is current while its eligibility is tested and its output file is named, and
        // is cleared again for the next table.
        run.currentTable = Ref<AGPTable>(&table);
        if (IsListedTable(table) && IsCtrlForTable(run, table, c.CtrlID, c.CtrlType, c.CtrlCond)) {
          const std::u16string name =
              GetOutputFileName(proj, *control, tableText(table, kTblVar), u"");
          table.controlList().Add(c.CtrlID, name, true, remark);
        }
        run.currentTable = nullptr;
      });
      continue;
    }
    // Any other control type adds one project-level item when its condition holds.
    if (EvalCtrlCond(run, c.CtrlCond)) {
      proj.controlList().Add(c.CtrlID, GetOutputFileName(proj, *control, u"", u""), true, remark);
    }
  }
  // The saved choices are applied only after every item has been added switched on, so each item
  // ends with its saved state.
  ApplyOtherGenList(proj);
}

void ApplyOtherGenList(AGP& proj) {
  const Variant* saved = proj.properties().findValue(u"OtherGenList");
  // A missing OtherGenList gives no entries, and SetItemGenFromList then leaves every item as it
  // was added.
  applyEntries(proj.controlList(), saved ? savedEntries(*saved) : std::vector<std::u16string>{});
  forEachTable(proj, [](AGPTable& table) {
    const std::vector<std::u16string> entries =
        savedEntries(table.properties().setting(kTblGenList));
    if (!entries.empty()) applyEntries(table.controlList(), entries);
  });
}

void SetItemGenFromList(AGControlItem& item, const std::vector<std::u16string>& entries) {
  if (entries.empty()) return;
  // The "=" keeps "Grid" from matching "GridX=1". The first entry with the key decides: "Grid=1"
  // switches the item on, while "Grid=0" or "Grid=" switches it off. If no entry matches, the item
  // is unchanged.
  const std::u16string key = item.ItemId() + u"=";
  for (const std::u16string& entry : entries) {
    if (!startsWith(entry, key)) continue;
    item.setItemGen(entry.size() > key.size() && entry[key.size()] == u'1');
    return;
  }
}

void SaveOtherGenList(AGP& proj) {
  AGProperties& bag = proj.properties();
  // The project setting is declared before it is set, and only listed tables have their setting
  // written.
  bag.setValue(*bag.declare(u"OtherGenList"), Variant(choicesOf(proj.controlList())));
  forEachTable(proj, [](AGPTable& table) {
    if (IsListedTable(table)) {
      table.properties().setting(kTblGenList) = Variant(choicesOf(table.controlList()));
    }
  });
}

Variant CountGenItems(GenerationRun& run) {
  AGP& proj = run.proj();
  // The project list is counted with no current table, and a "table" term holds when there is no
  // current table.
  run.currentTable = nullptr;
  std::int32_t count = countItems(run, proj.controlList());
  forEachTable(proj, [&](AGPTable& table) {
    run.currentTable = Ref<AGPTable>(&table);
    if (const Ref<AGPDatabase> db = proj.DB()) db->tables().setItem(Variant(table.tblName()));
    count += countItems(run, table.controlList());
  });
  run.currentTable = nullptr;
  // A site larger than the 16-bit range still gets its full progress total.
  if (count > std::numeric_limits<std::int16_t>::max()) return Variant(count);
  // For example, 120 comes back as a 16-bit value and 40000 as a 32-bit one.
  return Variant(static_cast<std::int16_t>(count));
}

}  // namespace vantorel
