// Every class whose members the automation surface describes answers with its whole table
// once the engine is set up, the same table for each of its objects; a class left out would
// give scripts an object without members.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extensions/code_base.hpp"
#include "extensions/custom_scripts.hpp"
#include "extensions/ext_entries.hpp"
#include "extensions/extensions.hpp"
#include "fields/field.hpp"
#include "fields/fields.hpp"
#include "foundation/collection_keys.hpp"
#include "foundation/control_items.hpp"
#include "foundation/custom_settings.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/keyword_list.hpp"
#include "foundation/properties.hpp"
#include "foundation/status.hpp"
#include "foundation/string_builder.hpp"
#include "foundation/super_collection.hpp"
#include "generator/unzip_component.hpp"
#include "model/chart.hpp"
#include "model/charts.hpp"
#include "model/databases.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "model/trend.hpp"
#include "model/trends.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/object.hpp"
#include "platform/text/unicode.hpp"
#include "project/advanced_filter.hpp"
#include "project/language.hpp"
#include "project/master_detail.hpp"
#include "project/master_details.hpp"
#include "project/menu.hpp"
#include "project/menus.hpp"
#include "schema/schema_record_objects.hpp"
#include "schema/schema_snapshot.hpp"
#include "templates/control.hpp"
#include "templates/control_session.hpp"
#include "templates/control_sessions.hpp"
#include "templates/controls.hpp"
#include "templates/empty_model_list.hpp"
#include "templates/file_cache.hpp"
#include "templates/output_builder.hpp"
#include "templates/script_host.hpp"
#include "templates/stamp_cache.hpp"
#include "templates/template_parser.hpp"
#include "templates/user_script.hpp"

namespace vantorel {
namespace {

// One row of the class table: the class name the surface reports, the member expected first in its
// table, and a factory for one object of that class.
struct SurfaceClass {
  std::u16string name;
  // This must be the first entry of the class's member list, not just any member, since the test
  // compares it with members().front().
  std::u16string firstMember;
  // Made in the session given, where the class takes one.
  std::function<Ref<Object>(EngineSession&)> make;
};

// Each class the surface describes needs a row here, or its table goes unchecked. The row's name
// must match what classInfo().name() returns, which need not be the C++ type's name: the
// AGSchemaTable row is made from AGSchemaTableRecord, StringBuilder from TemplateOutputBuilder,
// and EmptyModelList from an object given u"AGPExtensions". Factories that take no session ignore
// the one passed in.
const std::vector<SurfaceClass>& surfaceClasses() {
  // The static local is built once, on the first call, and C++ makes that initialization
  // thread-safe; later calls return the same vector.
  static const std::vector<SurfaceClass> classes{
      {u"cKey", u"Name", [](EngineSession&) { return Ref<Object>(makeRef<cKey>(u"key", 1)); }},
      {u"CKeys", u"Count",
       [](EngineSession&) { return Ref<Object>(makeRef<CSuperCollection>()->keys()); }},
      {u"AGControlItem", u"Key",
       [](EngineSession&) { return Ref<Object>(makeRef<AGControlItem>()); }},
      {u"AGControlItems", u"Add",
       [](EngineSession&) { return Ref<Object>(makeRef<AGControlItems>()); }},
      {u"CSuperCollection", u"CompareMode",
       [](EngineSession&) { return Ref<Object>(makeRef<CSuperCollection>()); }},
      {u"AGPStringBuilder", u"Clear",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPStringBuilder>()); }},
      {u"AGPStatus", u"DispStatus",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPStatus>()); }},
      {u"AGProperty", u"Key", [](EngineSession&) { return Ref<Object>(makeRef<AGProperty>()); }},
      {u"AGProperties", u"Add",
       [](EngineSession&) { return Ref<Object>(makeRef<AGProperties>()); }},
      {u"AGPSettings", u"LoadSettings",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPSettings>(&s)); }},
      {u"AGPKeyword", u"curIndex",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPKeyword>()); }},
      {u"AGPMenu", u"MenuAttExist", [](EngineSession&) { return Ref<Object>(makeRef<AGPMenu>()); }},
      {u"AGPMenus", u"curIndex",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPMenus>(&s)); }},
      {u"AGPMasterDetail", u"Seq",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPMasterDetail>()); }},
      {u"AGPMasterDetails", u"curMasterTable",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPMasterDetails>()); }},
      {u"AGPFilter", u"GroupCount",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPFilter>(&s)); }},
      {u"AGPLanguage", u"GetFileId",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPLanguage>()); }},
      {u"AGPField", u"Properties", [](EngineSession& s) { return Ref<Object>(makeRef<AGPField>(s)); }},
      {u"AGPFields", u"curName",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPFields>(s)); }},
      {u"AGPTable", u"Properties", [](EngineSession&) { return Ref<Object>(makeRef<AGPTable>()); }},
      {u"AGPTables", u"curName",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPTables>(s)); }},
      {u"AGPChart", u"Properties", [](EngineSession& s) { return Ref<Object>(makeRef<AGPChart>(s)); }},
      {u"AGPCharts", u"curName",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPCharts>(s)); }},
      {u"AGPTrend", u"Properties", [](EngineSession& s) { return Ref<Object>(makeRef<AGPTrend>(s)); }},
      {u"AGPTrends", u"curName", [](EngineSession& s) { return Ref<Object>(makeRef<AGPTrends>(s)); }},
      {u"AGPDatabases", u"curName",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPDatabases>(s)); }},
      {u"AGPSchema", u"tblcnt",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPSchema>(s)); }},
      {u"AGSchemaTable", u"TblSync",
       [](EngineSession&) { return Ref<Object>(makeRef<AGSchemaTableRecord>(AGSchemaTable{})); }},
      {u"AGSchemaField", u"FldSync",
       [](EngineSession&) { return Ref<Object>(makeRef<AGSchemaFieldRecord>(AGSchemaField{})); }},
      {u"AGPControl", u"Sessions",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPControl>()); }},
      {u"AGPControls", u"curIndex",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPControls>()); }},
      {u"AGPSession", u"SessType",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPSession>()); }},
      {u"AGPSessions", u"Load", [](EngineSession&) { return Ref<Object>(makeRef<AGPSessions>()); }},
      {u"AGParser", u"BlockType",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGParser>(Ref<EngineSession>(&s))); }},
      {u"AGPFileCache", u"Clear",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPFileCache>(Ref<EngineSession>(&s))); }},
      {u"AGPCache", u"AddCache",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPCache>(Ref<EngineSession>(&s))); }},
      {u"StringBuilder", u"Append",
       [](EngineSession&) { return Ref<Object>(makeRef<TemplateOutputBuilder>()); }},
      {u"AGUserScript", u"AddUserModule",
       [](EngineSession&) { return Ref<Object>(makeRef<AGUserScript>()); }},
      {u"AGScript", u"Initialize",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGScript>(Ref<EngineSession>(&s))); }},
      {u"EmptyModelList", u"Count",
       [](EngineSession&) { return Ref<Object>(makeRef<EmptyModelList>(u"AGPExtensions")); }},
      {u"UnzipComponent", u"ZipFile",
       [](EngineSession&) { return Ref<Object>(makeRef<UnzipComponent>()); }},
      {u"AGPExtDb", u"Properties", [](EngineSession&) { return Ref<Object>(makeRef<AGPExtDb>()); }},
      {u"AGPExtDbs", u"curName",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPExtDbs>(&s)); }},
      {u"AGPExtProj", u"DB", [](EngineSession& s) { return Ref<Object>(makeRef<AGPExtProj>(&s)); }},
      {u"AGPExtension", u"Properties",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPExtension>(&s)); }},
      {u"AGPExtensions", u"curName",
       [](EngineSession& s) { return Ref<Object>(makeRef<AGPExtensions>(&s)); }},
      {u"AGPExtChart", u"Properties",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPExtChart>()); }},
      {u"AGPExtField", u"Properties",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPExtField>()); }},
      {u"AGPExtTable", u"Properties",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPExtTable>()); }},
      {u"AGPExtTables", u"curName",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPExtTables>()); }},
      {u"AGPExtCharts", u"curName",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPExtCharts>()); }},
      {u"AGPExtFields", u"curName",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPExtFields>()); }},
      {u"AGPCustomScript", u"Properties",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPCustomScript>()); }},
      {u"AGPCustomScripts", u"curName",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPCustomScripts>()); }},
      {u"AGPCodeBase", u"curIndex",
       [](EngineSession&) { return Ref<Object>(makeRef<AGPCodeBase>()); }},
  };
  return classes;
}

// The test checks each class for four things: the name of its table, a non-empty member list, the
// first member, and that two objects of one class share the same table object.
TEST(MemberTablesTest, EveryClassHasItsInstalledTable) {
  // One session serves every factory, so classes made from a session all see the same one.
  const Ref<EngineSession> session = makeRef<EngineSession>();
  for (const SurfaceClass& c : surfaceClasses()) {
    // Every failure inside this iteration carries the class name, so a failing class can be told
    // apart in the loop.
    SCOPED_TRACE(toUtf8(c.name));
    const Ref<Object> one = c.make(*session);
    // A second object of the same class is made only to compare its table's address with the first
    // one's.
    const Ref<Object> other = c.make(*session);
    // The reference is kept so that the address comparison below tests identity, not equal
    // contents.
    const ClassInfo& table = one->classInfo();
    // A factory that builds an object of some other class, or a table installed under the wrong
    // name, fails here.
    EXPECT_EQ(table.name(), c.name);
    // ASSERT stops the whole test, because front() below would read an empty list; any classes
    // after this one are then not checked.
    ASSERT_FALSE(table.members().empty());
    // The order of the members matters: the named member has to come first in the table.
    EXPECT_EQ(table.members().front().name, c.firstMember);
    // Looking a member up by name has to give a real dispatch id, not only list it among the
    // members.
    EXPECT_NE(table.find(c.firstMember), kDispIdUnknown);
    // Equal addresses mean each class has one installed table shared by all its objects, not a
    // copy made per object.
    EXPECT_EQ(&other->classInfo(), &table);
  }
}

}  // namespace
}  // namespace vantorel
