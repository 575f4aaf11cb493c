/*
 * Checks the project settings catalogue against a tab-separated data file, row by row, in order.
 * The file gives each row's number, name, data type and save and sync flags. It then checks
 * applyProjectFixedValues, which overwrites chosen settings in a property bag, and
 * dateFormatSetting, which reads the date-format setting as a small integer.
 */
#include "project/project_catalogue.hpp"
#include "foundation/engine_session.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/locale_charset.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {
namespace {

std::vector<std::vector<std::string>> readTsv(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  // Discards the header line, so rows[slot] matches catalogue slot slot.
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream cellStream(line);
    std::string cell;
    while (std::getline(cellStream, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

std::string yn(bool b) {
  return b ? "Y" : "N";
}

TEST(ProjectCatalogueTest, RowsInOrderWithTypesAndFlags) {
  const auto rows = readTsv(std::string(VANTOREL_TEST_DATA) + "/project_catalogue.tsv");
  const SettingCatalog& catalog = projectCatalog();
  // Both counts are asserted first, so the loop below never reads past the end of rows.
  ASSERT_EQ(rows.size(), 137u);
  ASSERT_EQ(catalog.size(), 137u);
  for (SettingSlot slot = 0; slot < catalog.size(); ++slot) {
    const std::vector<std::string>& row = rows[slot];
    // std::getline with a tab separator yields no cell after a trailing tab, so a row with an
    // empty last column would fail this size check.
    ASSERT_EQ(row.size(), 7u) << "row " << slot;
    const SettingRecord& r = catalog[slot];
    // The file numbers rows from 1, while slots start at 0.
    EXPECT_EQ(row[0], std::to_string(slot + 1));
    EXPECT_EQ(toUtf8(r.name), row[1]) << "row " << slot;
    EXPECT_EQ(toUtf8(r.dataType), row[2]) << row[1];
    EXPECT_EQ(yn(r.regSave), row[3]) << row[1];
    EXPECT_EQ(std::to_string(r.regFormat), row[4]) << row[1];
    EXPECT_EQ(yn(r.fileSave), row[5]) << row[1];
    EXPECT_EQ(yn(r.sync), row[6]) << row[1];
    // Names are found without regard to case, and the slot constants follow the rows.
    EXPECT_EQ(catalog.find(toLower(r.name)), slot);
  }
  EXPECT_EQ(catalog[kProjName].name, u"ProjName");
  EXPECT_EQ(catalog[kProjDefaultDateFormat].name, u"defaultDateFormat");
  EXPECT_EQ(catalog[kProjChartMenuItems].name, u"ChartMenuItems");
}

TEST(ProjectCatalogueTest, FixedValuesOverrideWhateverWasThere) {
  const Ref<EngineSession> session = makeRef<EngineSession>();
  // Fills the session's systemCharset, which the expected encoding in the cases below reads.
  InitLocaleCharset(*session);
  struct Case {
    Variant encodingBefore;
    std::u16string encodingAfter;
  };
  const std::vector<Case> cases = {
      {Variant(), session->systemCharset},
      {Variant(u""), session->systemCharset},
      {Variant(u"utf-8"), u"utf-8"},
  };
  for (const Case& c : cases) {
    auto bag = makeRef<AGProperties>(projectCatalog());
    // Every slot is first set to "x", so any slot the function leaves alone still reads "x", as
    // kProjSecEmailFld and kProjSQLQuote do.
    for (SettingSlot s = 0; s < kProjSettingCount; ++s) bag->setting(s) = Variant(u"x");
    bag->setting(kProjPagerStyle) = Variant(std::int16_t{9});
    // An unset or empty encoding is replaced by the system charset, while "utf-8" is kept.
    bag->setting(kProjXMLEncoding) = c.encodingBefore;
    applyProjectFixedValues(*session, *bag);
    const std::vector<std::pair<SettingSlot, std::u16string>> texts = {
        {kProjIncFiles, u""},      {kProjIncVirtuals, u""},  {kProjSecType, u"None"},
        {kProjSecLoginID, u""},    {kProjSecPasswd, u""},    {kProjSecTbl, u""},
        {kProjSecLoginIDFld, u""}, {kProjSecPasswdFld, u""}, {kProjXMLEncoding, c.encodingAfter},
        {kProjSecEmailFld, u"x"},  {kProjSQLQuote, u"x"},
    };
    for (const auto& [slot, text] : texts) {
      EXPECT_EQ(toString(bag->setting(slot)), text) << toUtf8(projectCatalog()[slot].name);
    }
    const std::vector<std::pair<SettingSlot, bool>> flags = {
        {kProjAutoSync, true}, {kProjAutoBrowse, false}, {kProjCreateVDir, false},
        {kProjOtherGen, true}, {kProjLinkOnLeft, false}, {kProjMultiDelete, false},
    };
    for (const auto& [slot, flag] : flags) {
      EXPECT_EQ(bag->setting(slot).type(), VarType::Boolean);
      EXPECT_EQ(toBool(bag->setting(slot)), flag) << toUtf8(projectCatalog()[slot].name);
    }
    // The pager style 9 is replaced by an Integer 2, not merely converted.
    EXPECT_EQ(bag->setting(kProjPagerStyle).type(), VarType::Integer);
    EXPECT_EQ(toInteger(bag->setting(kProjPagerStyle)), 2);
  }
}

TEST(ProjectCatalogueTest, DateFormatInForceIsTheSettingWhenNumeric) {
  const std::vector<std::pair<Variant, std::int16_t>> cases = {
      {Variant(std::int16_t{9}), 9},
      {Variant(u"11"), 11},
      {Variant(std::int32_t{70000}), 0},
      {Variant(u"x"), 0},
      {Variant(), 0},
  };
  auto bag = makeRef<AGProperties>(projectCatalog());
  for (const auto& [value, format] : cases) {
    bag->setting(kProjDefaultDateFormat) = value;
    // Numeric values within the 16-bit range, whether held as numbers or as text, are returned as
    // they are. The 32-bit 70000, non-numeric text and an empty variant all give 0.
    EXPECT_EQ(dateFormatSetting(*bag), format) << toUtf8(toString(value));
  }
}

}  // namespace
}  // namespace vantorel
