#pragma once
// AGPTables: a database's tables, views, custom views and reports, keyed by name without regard
// to case and numbered 1 to Count in their TblSeq, with a current table for template loops. A
// rename or deletion is carried to the table's variable name, menu entries, charts, phrases,
// extension settings and custom scripts.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/named_collection.hpp"
#include "model/table.hpp"

namespace vantorel {

class AGPTables final : public NamedCollection<AGPTable> {
 public:
  // Transitional: a list made without a session is in the calling thread's.
  AGPTables();
  // A database's list, or one a script made: the tables it adds, and what their renames and
  // deletions carry to the menus and phrases, are in that session.
  explicit AGPTables(EngineSession& session);
  ~AGPTables() override;
  AGPTables(const AGPTables&) = delete;
  AGPTables& operator=(const AGPTables&) = delete;

  const ClassInfo& classInfo() const noexcept override;

  EngineSession& session() const noexcept { return *session_; }

  // Grows whenever a table's TblSeq may have changed (written in any way, its row deleted or
  // declared) and whenever a table is added, deleted or moved: an answer that depends on the
  // numbering holds while this stays the same.
  std::uint64_t numberingChanges() const noexcept { return seqWatch_.changes; }

  const std::u16string& curName() const noexcept { return curName_; }
  std::int16_t curSeq() const noexcept { return curSeq_; }

  // False, changing nothing, for "" or a name held in any case. A new table reads the user's
  // defaults, and a store that cannot be read raises.
  bool add(const std::u16string& name);
  // The same for a load, whose new table takes the defaults the load read: what would raise
  // (no number left for one more table) is the failure instead.
  Expected<bool> addWithDefaults(const std::u16string& name, const RegistryDefaults& defaults);
  // Whether add(name) makes a new table.
  bool addMakesNew(const std::u16string& name) const { return addAppends(name, kTblName); }
  // True for two equal names; False, changing nothing, for a missing OldName or a NewName that
  // another table holds.
  bool change(const std::u16string& oldName, const std::u16string& newName);
  bool remove(const std::u16string& index);
  // The index as text, looked up as a key; a number is a name, never a position.
  bool tableExist(const Variant& index) const { return holdsKey(index); }
  Ref<AGPTable> item(const Variant& index);
  // Item for a name: the table under that key (any case), made current; nullptr for a missing
  // name or "", the current table then staying.
  Ref<AGPTable> named(std::u16string_view name);
  Ref<AGPTable> seq(std::int16_t index) const;
  void setItem(const Variant& index);
  void setSeq(std::int16_t index);
  // Moves the table to the 0-based position, those between shifting by one, and numbers every
  // table's TblSeq by its position again. Nothing for a position outside the tables.
  void moveTo(AGPTable& table, std::size_t position);

  // The database the list belongs to, which each table it holds and adds knows too (see
  // AGPTable::database); nullptr when the database is gone or for a list made on its own.
  void setDatabase(AGPDatabase* database) noexcept;

  // Deletes every table with its cascade, highest TblSeq first, whatever numbers they carry;
  // before(table) and after() run around each deletion (the database's progress display).
  void removeAll(const std::function<void(AGPTable&)>& before, const std::function<void()>& after);

 private:
  // What item and named give for what they found: the table, made current, or nullptr.
  Ref<AGPTable> foundItem(AGPTable* table);
  // Add with the new table made by `make`.
  template <class Make>
  bool addMade(const std::u16string& name, Make make);
  // The deletion with its cascade; every step runs even when one before failed.
  void deleteTable(AGPTable& table);
  void makeCurrent(AGPTable& table);
  void noteNumberingChange() noexcept { ++seqWatch_.changes; }

  Ref<EngineSession> session_;
  AGPDatabase* database_ = nullptr;
  // Every held table's bag reports to it.
  SettingWatch seqWatch_{kTblSeq, 0};
  // The first table in position order of each number 1..Count, as the numbering stood when
  // bySeqAt_ was read (template walks ask for every number in turn); not trusted while a table
  // holds an object as its number.
  void indexNumbers() const;
  mutable std::vector<AGPTable*> bySeq_;
  mutable std::uint64_t bySeqAt_ = 0;
  mutable bool bySeqBuilt_ = false;
  mutable bool bySeqTrusted_ = false;
};

}  // namespace vantorel
