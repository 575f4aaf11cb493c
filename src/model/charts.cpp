/*
 * Holds one table's charts on top of NamedCollection and fills in its generic add, rename and
 * delete steps with chart-specific callbacks. add and change hand addNamed and changeNamed lambdas
 * that make charts in the session, set their name, variable, number and caption, and carry a
 * rename to extensions, menus and phrases. Deletion closes the ChartSeq gap and runs each cascade
 * step under ignoringErrors before removing the chart. item and named make the chart they find
 * current through foundItem, which updates curName and curSeq.
 */
#include "model/charts.hpp"

#include "foundation/captions.hpp"
#include "model/model_items.hpp"
#include "model/name_links.hpp"
#include "platform/automation/class_info.hpp"
#include "project/extension_cascade.hpp"
#include "project/language.hpp"

namespace vantorel {

AGPCharts::AGPCharts() : AGPCharts(*makeRef<EngineSession>()) {}

AGPCharts::AGPCharts(EngineSession& session) : session_(&session) {}

const ClassInfo& AGPCharts::classInfo() const noexcept {
  return MemberTable<AGPCharts>::get(u"AGPCharts");
}

std::u16string AGPCharts::curSeq() const {
  return seqText(curSeq_);
}

bool AGPCharts::add(const std::u16string& tblName, const std::u16string& name) {
  // A chart renamed through its own ChartName answers to that name.
  return addNamed(
      name, kChartName, HeldName::MadeCurrent,
      [&](const std::u16string& stored) { return change(tblName, stored, name); },
      [&] { return makeRef<AGPChart>(*session_); },
      [&](AGPChart& chart) {
        chart.setChartName(name);
        chart.setChartVar(itemVarName(*session_, name));
      },
      [&](AGPChart& chart, std::int16_t number) {
        chart.setChartSeq(number);
        chart.setChartCaption(NameToCaption(name));
      },
      &AGPChart::chartSeq);
}

bool AGPCharts::change(const std::u16string& tblName, const std::u16string& oldName,
                       const std::u16string& newName) {
  // Menus, phrases and extensions know the chart by the name it carries, which the caller may
  // have spelt in another case.
  std::u16string stored;
  // Clash::Refused makes a NewName held by another chart change nothing.
  return changeNamed(
      oldName, newName, Clash::Refused,
      [&](AGPChart& chart) {
        // The old spelling is captured before the key changes, because the cascade in the second
        // callback needs the name that menus, phrases and extensions still carry.
        stored = chart.chartName();
        items().changeKey(oldName, newName);
        chart.setChartVar(itemVarName(*session_, newName));
        return chart.chartSeq();
      },
      [&](AGPChart&) {
        ExtRenameChart(*session_, tblName, stored, newName);
        renameChartMenus(*session_, tblName, stored, newName);
        // The user's captions and texts for the chart must survive its new name.
        renameChartPhrases(*session_, tblName, stored, newName);
      });
}

void AGPCharts::deleteChart(std::u16string_view tblName, AGPChart& doomed) {
  // The extra reference keeps the chart alive through the cascade and its own removal.
  Ref<AGPChart> chart(&doomed);
  const std::u16string name = chart->chartName();
  // closeSeqGap starts from this chart's number and gives each chart it visits the number lowerSeq
  // makes, each under ignoringErrors.
  closeSeqGap(chart->chartSeq(), &AGPChart::chartSeq, [](AGPChart& c, std::int16_t s) {
    ignoringErrors([&] { c.setChartSeq(lowerSeq(s)); });
  });
  ignoringErrors([&] { ExtDeleteChart(*session_, tblName, name); });
  ignoringErrors([&] { deleteChartMenus(*session_, tblName, name); });
  ignoringErrors(
      [&] { SharedLanguage(*session_).DeleteChartPhrase(std::u16string(tblName), name); });
  // Found again: a cascade step may have moved it.
  removeItem(*chart);
}

bool AGPCharts::remove(const std::u16string& tblName, const Variant& index) {
  AGPChart* chart = find(indexText(index));
  if (!chart) return false;
  deleteChart(tblName, *chart);
  return true;
}

void AGPCharts::deleteAll(std::u16string_view tblName) {
  for (const Ref<AGPChart>& chart :
       highestSeqFirst(&AGPChart::chartSeq, EqualSeqs::InPositionOrder)) {
    // The order is taken once up front. positionOf skips any chart that an earlier deletion's
    // cascade has already taken out of the list.
    if (positionOf(*chart)) deleteChart(tblName, *chart);
  }
}

Ref<AGPChart> AGPCharts::item(const Variant& index) {
  return foundItem(lookup(index));
}

Ref<AGPChart> AGPCharts::named(std::u16string_view name) {
  return foundItem(find(name));
}

Ref<AGPChart> AGPCharts::foundItem(AGPChart* chart) {
  // A miss returns nullptr and leaves curName and curSeq as they were.
  if (!chart) return nullptr;
  curName_ = chart->chartName();
  curSeq_ = chart->chartSeq();
  return Ref<AGPChart>(chart);
}

Ref<AGPChart> AGPCharts::seq(std::int16_t index) const {
  // Looks a chart up by number only; unlike item and named, it does not change the current chart.
  return Ref<AGPChart>(firstWithSeq(index, &AGPChart::chartSeq));
}

}  // namespace vantorel
