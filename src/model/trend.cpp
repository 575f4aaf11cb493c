/*
 * Builds each trendline's property bag from one shared catalog and reads and writes its sequence
 * number and name through that bag. The constructor loads the user's defaults from the
 * installation's trendline key into the bag. Each accessor goes through properties(), so the bag
 * exists before any setting is read or written.
 */
#include "model/trend.hpp"

#include "foundation/installation.hpp"
#include "foundation/registry_defaults.hpp"
#include "foundation/setting_members.hpp"
#include "model/model_items.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

const SettingCatalog& trendCatalog() {
  // The function-local static is built on the first call and shared after that. Entries are
  // indexed by the TrendSetting enumerators, so their order here must match the enum's order.
  static const SettingCatalog catalog{
      {u"TrendSeq", u"Integer", false, 0, false, false},
      {u"TrendName", u"String", false, 0, true, false},
      {u"TrendShow", u"Boolean", false, 0, true, true},
      // Declared with the number format although they hold floating-point values.
      {u"TrendStartValue", u"Double", true, 4, true, true},
      {u"TrendEndValue", u"Double", true, 4, true, true},
      {u"TrendColor", u"String", true, 1, true, true},
      {u"TrendDisplayValue", u"String", true, 1, true, true},
      {u"TrendThickness", u"Integer", true, 4, true, true},
      {u"TrendIsTrendZone", u"Boolean", true, 1, true, true},
      {u"TrendShowOnTop", u"Boolean", true, 1, true, true},
      {u"TrendAlpha", u"Integer", true, 4, true, true},
  };
  return catalog;
}
// Pins the enum at eleven slots, matching the eleven entries above, so a new enumerator trips this
// check until the count is updated.
static_assert(kTrendAlpha + 1 == 11);

AGPTrend::AGPTrend(EngineSession& session) {
  // properties() makes the bag here, so the defaults are loaded into a bag already declared from
  // the catalog.
  loadRegistryDefaults(session, properties(), installation().trendlineKey,
                       MissingDefault::TypedZero);
}

const ClassInfo& AGPTrend::classInfo() const noexcept {
  return MemberTable<AGPTrend>::get(u"AGPTrend");
}

AGProperties& AGPTrend::properties() {
  // The bag is made on first use, and later calls return that same bag.
  if (!properties_) properties_ = makeRef<AGProperties>(trendCatalog());
  return *properties_;
}

std::int16_t AGPTrend::trendSeq() {
  return storedSeq(properties().setting(kTrendSeq));
}

void AGPTrend::setTrendSeq(std::int16_t seq) {
  properties().setting(kTrendSeq) = Variant(seq);
}

std::u16string AGPTrend::trendName() {
  return storedText(properties().setting(kTrendName));
}

void AGPTrend::setTrendName(const std::u16string& name) {
  properties().setting(kTrendName) = Variant(name);
}

}  // namespace vantorel
