#include "model/tables.hpp"

#include "model/model_items.hpp"
#include "model/name_links.hpp"
#include "platform/automation/class_info.hpp"
#include "project/extension_cascade.hpp"
#include "project/language.hpp"

namespace vantorel {

AGPTables::AGPTables() : AGPTables(*makeRef<EngineSession>()) {}

AGPTables::AGPTables(EngineSession& session) : session_(&session) {}

AGPTables::~AGPTables() {
  // A script may hold a table longer than its list.
  for (std::size_t i = 0, n = static_cast<std::size_t>(count()); i < n; ++i) {
    at(i).properties().setWatch(nullptr);
  }
}

const ClassInfo& AGPTables::classInfo() const noexcept {
  return MemberTable<AGPTables>::get(u"AGPTables");
}

void AGPTables::makeCurrent(AGPTable& table) {
  curName_ = table.tblName();
  curSeq_ = table.tblSeq();
}

template <class Make>
bool AGPTables::addMade(const std::u16string& name, Make make) {
  // A table renamed through its own TblName answers to that name.
  const bool added = addNamed(
      name, kTblName, HeldName::Refused,
      [&](const std::u16string& stored) { return change(stored, name); }, make,
      [&](AGPTable& table) {
        table.setTblName(name);
        table.setDatabase(database_);
        table.properties().setWatch(&seqWatch_);
      },
      &AGPTable::setTblSeq, &AGPTable::tblSeq);
  noteNumberingChange();
  return added;
}

bool AGPTables::add(const std::u16string& name) {
  return addMade(name, [&] { return makeRef<AGPTable>(*session_); });
}

Expected<bool> AGPTables::addWithDefaults(const std::u16string& name,
                                          const RegistryDefaults& defaults) {
  if (Expected<> left = numberLeftFor(name, kTblName); !left) return std::move(left).failure();
  return addMade(name, [&] { return makeRef<AGPTable>(*session_, defaults); });
}

bool AGPTables::change(const std::u16string& oldName, const std::u16string& newName) {
  // Menus, phrases, extensions and custom scripts know the table by the name it carries, which
  // the caller may have spelt in another case.
  std::u16string stored;
  return changeNamed(
      oldName, newName, Clash::Refused,
      [&](AGPTable& table) {
        stored = table.tblName();
        items().changeKey(oldName, newName);
        table.setTblVar(itemVarName(*session_, newName));
        return table.tblSeq();
      },
      [&](AGPTable&) {
        ExtRenameTable(*session_, stored, newName);
        renameTableMenus(*session_, stored, newName);
        CustomScriptsChange(*session_, stored, newName);
        // The user's captions and texts for the table, its charts and its fields must survive
        // the new name.
        renameTablePhrases(*session_, stored, newName);
      });
}

void AGPTables::deleteTable(AGPTable& doomed) {
  Ref<AGPTable> table(&doomed);
  table->setDatabase(nullptr);
  table->properties().setWatch(nullptr);
  noteNumberingChange();
  // Every name-keyed cascade uses the name the table carries, so that a caller's other spelling
  // of it leaves nothing behind.
  const std::u16string name = table->tblName();
  ignoringErrors([&] { SharedLanguage(*session_).DeleteTablePhrase(name); });
  ignoringErrors([&] { table->charts().deleteAll(name); });
  closeSeqGap(table->tblSeq(), &AGPTable::tblSeq, [](AGPTable& t, std::int16_t s) {
    ignoringErrors([&] { t.setTblSeq(lowerSeq(s)); });
  });
  ignoringErrors([&] { ExtDeleteTable(*session_, name); });
  ignoringErrors([&] { deleteTableMenus(*session_, name); });
  // The fields go now rather than when the last reference to the table is let go: a script may
  // hold the table long after a table of the same name was loaded again.
  ignoringErrors([&] { table->fields().removeAll(name); });
  removeItem(*table);
  noteNumberingChange();
}

bool AGPTables::remove(const std::u16string& index) {
  AGPTable* table = find(index);
  if (!table) return false;
  deleteTable(*table);
  return true;
}

void AGPTables::removeAll(const std::function<void(AGPTable&)>& before,
                          const std::function<void()>& after) {
  // Equal numbers from the back, so that the usual case deletes the last table every time and
  // nothing is renumbered.
  for (const Ref<AGPTable>& table : highestSeqFirst(&AGPTable::tblSeq, EqualSeqs::LastFirst)) {
    if (!positionOf(*table)) continue;
    before(*table);
    deleteTable(*table);
    after();
  }
}

Ref<AGPTable> AGPTables::item(const Variant& index) {
  return foundItem(lookup(index));
}

Ref<AGPTable> AGPTables::named(std::u16string_view name) {
  return foundItem(find(name));
}

Ref<AGPTable> AGPTables::foundItem(AGPTable* table) {
  if (!table) return nullptr;
  makeCurrent(*table);
  return Ref<AGPTable>(table);
}

void AGPTables::indexNumbers() const {
  const auto n = static_cast<std::size_t>(count());
  bySeqAt_ = seqWatch_.changes;
  bySeqBuilt_ = true;
  bySeqTrusted_ = false;
  bySeq_.assign(n + 1, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    AGPTable& table = at(i);
    const AGProperties& bag = table.properties();
    // Only plain values are read ahead of the look-up: reading a deleted row declares it
    // again, and an object's default value may change with nothing written to the table.
    if (!bag.holdsRow(kTblSeq) || bag.setting(kTblSeq).isObject()) return;
    const std::int16_t s = table.tblSeq();
    if (s >= 1 && static_cast<std::size_t>(s) <= n && !bySeq_[static_cast<std::size_t>(s)]) {
      bySeq_[static_cast<std::size_t>(s)] = &table;
    }
  }
  bySeqTrusted_ = true;
}

Ref<AGPTable> AGPTables::seq(std::int16_t index) const {
  // A number outside 1..Count is looked for as it always was: a table may carry one.
  if (index >= 1 && index <= count()) {
    if (!bySeqBuilt_ || bySeqAt_ != seqWatch_.changes) indexNumbers();
    if (bySeqTrusted_) return Ref<AGPTable>(bySeq_[static_cast<std::size_t>(index)]);
  }
  return Ref<AGPTable>(firstWithSeq(index, &AGPTable::tblSeq));
}

void AGPTables::setDatabase(AGPDatabase* database) noexcept {
  database_ = database;
  for (std::size_t i = 0, n = static_cast<std::size_t>(count()); i < n; ++i) {
    at(i).setDatabase(database);
  }
}

void AGPTables::setItem(const Variant& index) {
  if (AGPTable* table = find(indexText(index))) makeCurrent(*table);
}

void AGPTables::setSeq(std::int16_t index) {
  if (Ref<AGPTable> table = seq(index)) makeCurrent(*table);
}

void AGPTables::moveTo(AGPTable& table, std::size_t position) {
  const auto n = static_cast<std::size_t>(count());
  if (position >= n || &at(position) == &table) return;
  items().moveItem(Variant(table.tblName()), Variant(at(position).tblName()));
  noteNumberingChange();
  for (std::size_t i = 0; i < n; ++i) at(i).setTblSeq(static_cast<std::int16_t>(i + 1));
}

}  // namespace vantorel
