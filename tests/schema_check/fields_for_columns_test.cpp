// Which stored field each live column is matched with: exact names first, then a name that
// differs in letter case only and that no column names exactly; a field serves one column.
#include <gtest/gtest.h>

#include "platform/text/unicode.hpp"
#include "schema/model_values.hpp"
#include "schema_check/schema_model.hpp"

namespace vantorel {
namespace {

class FieldsForColumns : public test::SchemaModelTest {};

TEST_F(FieldsForColumns, ExactNamesFirstThenLetterCaseOnly) {
  const struct {
    const char* what;
    std::vector<std::u16string> fields;
    std::vector<std::u16string> columns;
    std::vector<std::u16string> matched;  // the field of each column, "" for none
  } cases[] = {
      {"same names in another order", {u"a", u"b", u"c"}, {u"c", u"a", u"b"}, {u"c", u"a", u"b"}},
      {"renamed in letter case only", {u"id", u"name"}, {u"id", u"Name"}, {u"id", u"name"}},
      {"a field another column names exactly is not taken in another case",
       {u"name"},
       {u"Name", u"name"},
       {u"", u"name"}},
      {"a column named twice takes the field once", {u"a"}, {u"a", u"a"}, {u"a", u""}},
      {"a new column and a gone field", {u"old"}, {u"new"}, {u""}},
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    test::TableShape shape{u"t"};
    for (const std::u16string& name : c.fields) shape.columns.push_back({name});
    AGPTable& table = addTable(shape);
    const std::vector<AGPField*> found = fieldsForColumns(table.fields(), c.columns);
    ASSERT_EQ(found.size(), c.columns.size()) << c.what;
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i] ? found[i]->FldName() : u"", c.matched[i])
          << c.what << ", column " << toUtf8(c.columns[i]);
    }
  }
}

}  // namespace
}  // namespace vantorel
