/*
 * Declares the 37 chart settings and gives AGPChart its lazily made setting bag and trendlines.
 * The constructor builds the bag from chartCatalog, then fills it with registry defaults read
 * under installation().chartKey. GetV and SetV reach any setting by name through the
 * setting_access helpers. The typed accessors reach the engine's own rows by ChartSetting slot.
 * The slot numbers match the rows' positions in the catalog: ChartCaption is the seventeenth row,
 * slot 16.
 */
#include "model/chart.hpp"

#include "foundation/installation.hpp"
#include "foundation/registry_defaults.hpp"
#include "foundation/setting_access.hpp"
#include "foundation/setting_members.hpp"
#include "model/model_items.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

// A function-local static is built once, on the first call, and then shared by every chart. Keep
// the row order in step with the slot numbers in ChartSetting.
const SettingCatalog& chartCatalog() {
  static const SettingCatalog catalog{
      {u"ChartSeq", u"Integer", false, 0, false, false},
      {u"ChartName", u"String", false, 0, true, false},
      {u"ChartVar", u"String", false, 0, false, false},
      {u"ShowChart", u"Boolean", true, 1, true, true},
      {u"ChartXFldName", u"String", false, 0, true, true},
      {u"ChartYFldName", u"String", false, 0, true, true},
      {u"ChartSeriesYAxis", u"String", false, 0, true, true},
      {u"ChartNameFldName", u"String", false, 0, true, true},
      {u"ChartSeriesFldName", u"String", false, 0, true, true},
      {u"ChartSeriesFldOrder", u"String", false, 0, true, true},
      {u"ChartSummaryType", u"String", false, 0, true, true},
      {u"ChartType", u"Integer", true, 4, true, true},
      {u"ChartSeriesType", u"Integer", true, 4, true, true},
      {u"ChartWidth", u"Integer", true, 4, true, true},
      {u"ChartHeight", u"Integer", true, 4, true, true},
      {u"ChartBgColor", u"String", true, 1, true, true},
      {u"ChartCaption", u"String", false, 0, true, true},
      {u"ChartChartBgColor", u"String", true, 1, true, true},
      {u"ChartChartBorderColor", u"String", true, 1, true, true},
      {u"ChartNumGridLines", u"Integer", true, 4, true, true},
      {u"ChartGridColor", u"String", true, 1, true, true},
      {u"ChartXAxisName", u"String", false, 0, true, true},
      {u"ChartXAxisNameRotated", u"Boolean", true, 1, true, true},
      {u"ChartYAxisName", u"String", false, 0, true, true},
      {u"ChartPYAxisName", u"String", false, 0, true, true},
      {u"ChartSYAxisName", u"String", false, 0, true, true},
      {u"ChartYAxisNameRotated", u"Boolean", true, 1, true, true},
      {u"ChartYAxisMinValue", u"Long", true, 4, true, true},
      {u"ChartYAxisMaxValue", u"Long", true, 4, true, true},
      {u"ChartShowNames", u"Boolean", true, 1, true, true},
      {u"ChartShowValues", u"Boolean", true, 1, true, true},
      {u"ChartShowHover", u"Boolean", true, 1, true, true},
      {u"ChartAlpha", u"Integer", true, 4, true, true},
      {u"ChartColorPalette", u"String", true, 1, true, true},
      {u"ChartSortType", u"Integer", true, 4, true, true},
      {u"ChartSortSeq", u"String", true, 1, true, true},
      {u"ChartPosition", u"Integer", true, 4, true, true},
  };
  return catalog;
}

AGPChart::AGPChart(EngineSession& session) : session_(&session) {
  // Calling properties() here creates the bag before the defaults are loaded into it. TypedZero is
  // passed for defaults the store lacks.
  loadRegistryDefaults(session, properties(), installation().chartKey, MissingDefault::TypedZero);
}

const ClassInfo& AGPChart::classInfo() const noexcept {
  return MemberTable<AGPChart>::get(u"AGPChart");
}

AGProperties& AGPChart::properties() {
  // The bag is made on first use from the catalog, so every path through properties() sees the
  // declared rows.
  if (!properties_) properties_ = makeRef<AGProperties>(chartCatalog());
  return *properties_;
}

std::u16string AGPChart::GetV(const std::u16string& name) {
  return toString(getSettingText(properties(), name));
}

Variant AGPChart::SetV(const std::u16string& name, const std::u16string& value) {
  // The converted value is stored in the bag; the return is always an empty Variant.
  setSettingConverted(properties(), name, Variant(value));
  return Variant();
}

AGPTrends& AGPChart::trendlines() {
  // Trendlines are made on first use in the chart's own session.
  if (!trendlines_) trendlines_ = makeRef<AGPTrends>(*session_);
  return *trendlines_;
}

std::int16_t AGPChart::chartSeq() {
  // ChartSeq and ChartName are read through storedSeq and storedText. ChartVar and ChartCaption
  // are read through plain toString.
  return storedSeq(properties().setting(kChartSeq));
}

void AGPChart::setChartSeq(std::int16_t seq) {
  properties().setting(kChartSeq) = Variant(seq);
}

std::u16string AGPChart::chartName() {
  return storedText(properties().setting(kChartName));
}

void AGPChart::setChartName(const std::u16string& name) {
  properties().setting(kChartName) = Variant(name);
}

std::u16string AGPChart::chartVar() {
  return toString(properties().setting(kChartVar));
}

void AGPChart::setChartVar(const std::u16string& name) {
  properties().setting(kChartVar) = Variant(name);
}

std::u16string AGPChart::chartCaption() {
  return toString(properties().setting(kChartCaption));
}

void AGPChart::setChartCaption(const std::u16string& caption) {
  properties().setting(kChartCaption) = Variant(caption);
}

}  // namespace vantorel
