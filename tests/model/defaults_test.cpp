// New objects take their RegSave settings from the current user's registry store, converted by
// the row's type; rows without RegSave ignore the store.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "model/databases.hpp"
#include "model/model_test_support.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {
namespace {

// Builds chart c for table t with one trendline T1 and answers that trendline. newChart and
// newTable below answer the first item of a fresh collection in the same way.
Ref<Object> newTrend(EngineSession& session) {
  auto charts = makeRef<AGPCharts>(session);
  charts->add(u"t", u"c");
  charts->at(0).trendlines().add(u"T1");
  return Ref<Object>(&charts->at(0).trendlines().at(0));
}
Ref<Object> newChart(EngineSession& session) {
  auto charts = makeRef<AGPCharts>(session);
  charts->add(u"t", u"c");
  return Ref<Object>(&charts->at(0));
}
Ref<Object> newTable(EngineSession& session) {
  auto tables = makeRef<AGPTables>(session);
  tables->add(u"t");
  return Ref<Object>(&tables->at(0));
}

TEST(DefaultsTest, RegSaveRowsReadTheUsersKeyByType) {
  struct Case {
    // Selects which of the installation's registry key paths the class reads, so one list of cases
    // covers four classes.
    std::u16string Installation::*key;
    std::function<Ref<Object>(EngineSession&)> make;
    const char16_t* name;
    std::int32_t regType;  // 0: no value stored
    Variant stored;
    VarType type;
    const char16_t* expected;
  };
  const auto newDatabase = [](EngineSession& s) { return Ref<Object>(makeRef<AGPDatabase>(s)); };
  // Stored text is converted to the row's type, so "20" into an Integer gives 20. Text that won't
  // convert gives zero ("wide" gives 0), and no stored value gives the default. TblGen,
  // ChartCaption and TrendShow ignore what is stored, so the caption stays the chart's name c.
  const std::vector<Case> cases = {
      {&Installation::tableKey, newTable, u"TblRecPerPage", 4, Variant(20), VarType::Integer,
       u"20"},
      {&Installation::tableKey, newTable, u"TblRecPerPage", 1, Variant(u"20"), VarType::Integer,
       u"20"},
      {&Installation::tableKey, newTable, u"TblRecPerPage", 0, Variant(), VarType::Integer, u"0"},
      {&Installation::tableKey, newTable, u"TblExportCsv", 1, Variant(u"True"), VarType::Boolean,
       u"True"},
      {&Installation::tableKey, newTable, u"TblExportType", 1, Variant(u"csv"), VarType::String,
       u"csv"},
      {&Installation::tableKey, newTable, u"TblGen", 1, Variant(u"True"), VarType::Boolean,
       u"False"},
      {&Installation::chartKey, newChart, u"ChartWidth", 1, Variant(u"wide"), VarType::Integer,
       u"0"},
      {&Installation::chartKey, newChart, u"ChartYAxisMaxValue", 4, Variant(70000), VarType::Long,
       u"70000"},
      {&Installation::chartKey, newChart, u"ShowChart", 1, Variant(u"True"), VarType::Boolean,
       u"True"},
      {&Installation::chartKey, newChart, u"ChartCaption", 1, Variant(u"x"), VarType::String,
       u"c"},
      {&Installation::trendlineKey, newTrend, u"TrendStartValue", 1, Variant(u"2.5"),
       VarType::Double, u"2.5"},
      {&Installation::trendlineKey, newTrend, u"TrendAlpha", 4, Variant(40), VarType::Integer,
       u"40"},
      {&Installation::trendlineKey, newTrend, u"TrendShow", 1, Variant(u"True"), VarType::Boolean,
       u"False"},
      {&Installation::databaseKey, newDatabase, u"MaxUploadSize", 4, Variant(2048), VarType::Long,
       u"2048"},
      {&Installation::databaseKey, newDatabase, u"MaxUploadSize", 0, Variant(), VarType::Long, u"0"},
  };
  // One session serves every case, so the key is cleared before and after each one. A value left
  // behind would leak into the next case and into other tests that read the same key.
  const Ref<EngineSession> session = makeRef<EngineSession>();
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.name) + " " + std::to_string(c.regType));
    test::clearUserKey(*session, installation().*c.key);
    if (c.regType != 0) {
      // Writes the stored value into the current user's hive under the class's key, using the
      // row's name as the value name.
      SetRegValue(*session, Variant(u"HKCU"), Variant(installation().*c.key), Variant(c.name),
                  c.regType, c.stored);
    }
    // Read from an object made after the write, because new objects take the stored setting when
    // they are created.
    const Variant v = c.make(*session)->get(c.name);
    EXPECT_EQ(v.type(), c.type);
    EXPECT_EQ(toString(v), c.expected);
    test::clearUserKey(*session, installation().*c.key);
  }
}

}  // namespace
}  // namespace vantorel
