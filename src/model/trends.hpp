#pragma once
// AGPTrends: a chart's trendlines in the order they were added, keyed by name without regard
// to case, numbered 1 to Count in their TrendSeq.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/engine_session.hpp"
#include "foundation/named_collection.hpp"
#include "model/trend.hpp"

namespace vantorel {

class AGPTrends final : public NamedCollection<AGPTrend> {
 public:
  // A chart's list, or one a script made: its trendlines are made in that session.
  explicit AGPTrends(EngineSession& session) : session_(&session) {}

  const ClassInfo& classInfo() const noexcept override;

  const std::u16string& curName() const noexcept { return curName_; }
  std::u16string curSeq() const;

  // False for "". An existing key becomes current (curName as passed) and gives True.
  bool add(const std::u16string& name);
  // False for an empty name or a missing OldName; a NewName held by another trendline raises
  // the collection's duplicate-key error and changes nothing.
  bool change(const std::u16string& oldName, const std::u16string& newName);
  // By key only; renumbers the trendlines behind the deleted one.
  bool remove(const Variant& index);
  // The index as text, looked up as a key.
  bool trendExist(const Variant& index) const { return holdsKey(index); }
  Ref<AGPTrend> item(const Variant& index);
  // Item for a name: the trendline under that key (any case), made current; nullptr for a
  // missing name or "", the current trendline then staying.
  Ref<AGPTrend> named(std::u16string_view name);
  Ref<AGPTrend> seq(std::int16_t index) const;

 private:
  // What item and named give for what they found: the trend, made current, or nullptr.
  Ref<AGPTrend> foundItem(AGPTrend* trend);
  Ref<EngineSession> session_;
};

}  // namespace vantorel
