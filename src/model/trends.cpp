/*
 * Keeps a chart's trendlines in a named collection. Add, rename and delete hand trendline-specific
 * steps to the base collection's helpers as lambdas and member pointers. Lookups by index or name
 * go through foundItem, which records the found trendline's name and number as current. A deletion
 * renumbers the trendlines that follow.
 */
#include "model/trends.hpp"

#include "model/model_items.hpp"
#include "platform/automation/class_info.hpp"

namespace vantorel {

const ClassInfo& AGPTrends::classInfo() const noexcept {
  return MemberTable<AGPTrends>::get(u"AGPTrends");
}

std::u16string AGPTrends::curSeq() const {
  return seqText(curSeq_);
}

bool AGPTrends::add(const std::u16string& name) {
  // For a key already held, the first lambda gets the stored spelling and passes it to change
  // together with name. A new trendline is made in this list's session, given name, and numbered
  // through the member pointers.
  return addNamed(
      name, kTrendName, HeldName::MadeCurrent,
      [&](const std::u16string& stored) { return change(stored, name); },
      [&] { return makeRef<AGPTrend>(*session_); },
      [&](AGPTrend& trend) { trend.setTrendName(name); }, &AGPTrend::setTrendSeq,
      &AGPTrend::trendSeq);
}

bool AGPTrends::change(const std::u16string& oldName, const std::u16string& newName) {
  return changeNamed(
      oldName, newName, Clash::Raised,
      [&](AGPTrend& trend) {
        // Only the collection key is renamed here; the second step is empty, so TrendName is left
        // as it was.
        items().changeKey(oldName, newName);
        return trend.trendSeq();
      },
      [](AGPTrend&) {});
}

bool AGPTrends::remove(const Variant& index) {
  const std::u16string key = indexText(index);
  AGPTrend* trend = find(key);
  if (!trend) return false;
  // The trendlines behind the deleted one are renumbered while it is still found by key. Its entry
  // is removed only after that.
  closeSeqGap(trend->trendSeq(), &AGPTrend::trendSeq,
              [](AGPTrend& t, std::int16_t s) { t.setTrendSeq(lowerSeq(s)); });
  items().remove(Variant(key));
  return true;
}

Ref<AGPTrend> AGPTrends::item(const Variant& index) {
  return foundItem(lookup(index));
}

Ref<AGPTrend> AGPTrends::named(std::u16string_view name) {
  return foundItem(find(name));
}

Ref<AGPTrend> AGPTrends::foundItem(AGPTrend* trend) {
  if (!trend) return nullptr;
  curName_ = trend->trendName();
  curSeq_ = trend->trendSeq();
  return Ref<AGPTrend>(trend);
}

Ref<AGPTrend> AGPTrends::seq(std::int16_t index) const {
  return Ref<AGPTrend>(firstWithSeq(index, &AGPTrend::trendSeq));
}

}  // namespace vantorel
