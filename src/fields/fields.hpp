#pragma once
// AGPFields: the fields of one table in the order they were added, keyed by name without
// regard to case, each numbered by its FldSeq (kept 1 to Count). Renames and deletions carry
// over to the field's phrases and extension settings, addressed by the owning table's name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fields/field.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/named_collection.hpp"
#include "platform/automation/variant.hpp"

namespace vantorel {

class AGPFields final : public NamedCollection<AGPField> {
 public:
  // Transitional: a list made without a session is in the calling thread's.
  AGPFields();
  // A table's list, or one a script made: its fields are made in the session, and the phrases
  // its renames and deletions reach are the session's.
  explicit AGPFields(EngineSession& session);

  const ClassInfo& classInfo() const noexcept override;

  // The field last added, renamed or looked up.
  const std::u16string& curName() const noexcept { return curName_; }
  std::int16_t curSeq() const noexcept { return curSeq_; }

  // False, adding nothing, for an empty name or one held in any case. A new field reads the
  // user's defaults, and a store that cannot be read raises.
  bool add(const std::u16string& TblName, const std::u16string& Name);
  // The same for a load, whose new field takes the defaults the load read: what would raise (no
  // number left for one more field) is the failure instead.
  Expected<bool> addWithDefaults(const std::u16string& TblName, const std::u16string& Name,
                                 const RegistryDefaults& defaults);
  // Whether add of Name makes a new field.
  bool addMakesNew(const std::u16string& Name) const { return addAppends(Name, kFldName); }
  // Renames OldName (any case) to NewName, keeping position and FldSeq; the field's phrases and
  // extension settings follow. False, changing nothing, when refused.
  bool change(const std::u16string& TblName, const std::u16string& OldName,
              const std::u16string& NewName);
  // Deletes the field whose name is the text of Index (a number is a name, never a position),
  // closes the gap in the FldSeq numbers and removes its phrases and extension settings.
  bool remove(const std::u16string& TblName, const Variant& Index);
  // Deletes every field with its phrases and extension settings, highest FldSeq first; what the
  // owning table does when it is released. Holes or duplicates in FldSeq skip nothing.
  void removeAll(const std::u16string& TblName);
  bool fieldExist(const Variant& Index) const { return holdsKey(Index); }
  // By position (a number, from 1) or name (a text, any case); the found field becomes current.
  // Nothing when there is none; the current field then stays.
  Ref<AGPField> item(const Variant& Index);
  // Item for a name: the field under that key (any case), made current; nullptr for a missing
  // name or "", the current field then staying.
  Ref<AGPField> named(std::u16string_view name);
  // The first field in position order whose FldSeq is Index; the current field stays.
  Ref<AGPField> seq(std::int16_t Index) const;
  void setItem(const Variant& Index);
  void setSeq(std::int16_t Index);
  // Moves the field to the 0-based position, those between shifting by one, and numbers every
  // field's FldSeq by its position again. Nothing for a position outside the fields.
  void moveTo(AGPField& field, std::size_t position);

  // The table the list belongs to, which each field it holds and adds knows too (see
  // AGPField::owningTable); nullptr when the table is gone or for a list made on its own.
  void setTable(Object* table) noexcept;

 private:
  // What item and named give for what they found: the field, made current, or nullptr.
  Ref<AGPField> foundItem(AGPField* field);
  void makeCurrent(AGPField& field);
  // Add with the new field made by `make`.
  template <class Make>
  bool addMade(const std::u16string& TblName, const std::u16string& Name, Make make);

  Ref<EngineSession> session_;
  Object* table_ = nullptr;
};

}  // namespace vantorel
