#pragma once
// AGPCharts: the charts of one table, keyed by name without regard to case and numbered 1 to
// Count in their ChartSeq. A rename or deletion is carried to the chart's menu entries, phrases
// and extension entries; the collection does not know its table, so callers pass its name.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/engine_session.hpp"
#include "foundation/named_collection.hpp"
#include "model/chart.hpp"

namespace vantorel {

class AGPCharts final : public NamedCollection<AGPChart> {
 public:
  // Transitional: a list made without a session is in the calling thread's.
  AGPCharts();
  // A table's list, or one a script made: its charts are made in the session, and the menus and
  // phrases its renames and deletions reach are the session's.
  explicit AGPCharts(EngineSession& session);

  const ClassInfo& classInfo() const noexcept override;

  const std::u16string& curName() const noexcept { return curName_; }
  std::u16string curSeq() const;

  // False for "". An existing key becomes current (curName as passed) and gives True; nothing
  // is created then.
  bool add(const std::u16string& tblName, const std::u16string& name);
  // True for two equal names; False, changing nothing, for a missing OldName or a NewName that
  // another chart holds.
  bool change(const std::u16string& tblName, const std::u16string& oldName,
              const std::u16string& newName);
  bool remove(const std::u16string& tblName, const Variant& index);
  bool chartExist(const Variant& index) const { return holdsKey(index); }
  Ref<AGPChart> item(const Variant& index);
  // Item for a name: the chart under that key (any case), made current; nullptr for a missing
  // name or "", the current chart then staying.
  Ref<AGPChart> named(std::u16string_view name);
  Ref<AGPChart> seq(std::int16_t index) const;

  // Deletes every chart, highest ChartSeq first, each with its cascade. Unlike a walk of Seq 1
  // to Count it reaches every chart whatever numbers they carry.
  void deleteAll(std::u16string_view tblName);

 private:
  // What item and named give for what they found: the chart, made current, or nullptr.
  Ref<AGPChart> foundItem(AGPChart* chart);
  // The deletion with its cascade; every step runs even when one before failed.
  void deleteChart(std::u16string_view tblName, AGPChart& chart);

  Ref<EngineSession> session_;
};

}  // namespace vantorel
