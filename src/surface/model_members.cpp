// The script members of tables, charts and trendlines, their lists, and the list of databases.
#include "database/custom_view_loader.hpp"
#include "database/mysql_fields.hpp"
#include "fields/fields.hpp"
#include "foundation/control_items.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/setting_members.hpp"
#include "model/chart.hpp"
#include "model/charts.hpp"
#include "model/database.hpp"
#include "model/databases.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "model/trend.hpp"
#include "model/trends.hpp"
#include "platform/automation/bind.hpp"
#include "surface/held_object.hpp"
#include "surface/install_table.hpp"
#include "surface/list_members.hpp"
#include "surface/setting_text.hpp"
#include "surface/surface_tables.hpp"

namespace vantorel::surface {

namespace {

std::u16string mySQLTagValues(AGPTable& /*table*/, const std::u16string& str) {
  return MySQLTagValues(str);
}

// Add empties LastErrorText, or leaves "support 1 db only!" there.
void addDatabase(AGPDatabases& databases, const std::u16string& name) {
  databases.session().lastErrorText =
      databases.add(name) ? std::u16string() : u"support 1 db only!";
}

// A table outside any database has no model or connection to read its query against.
void parseCustomSql(AGPTable& table) {
  if (AGPDatabase* db = table.database()) {
    const Ref<AGPDatabase> hold(db);
    ParseCustomSql(table, *db);
  }
}

// A table a script sets up takes the security of the database that holds it.
void loadTableDefault(AGPTable& table) {
  table.LoadTableDefault(newTableDefaultsOf(table));
}

}  // namespace

void installModelTables() noexcept {
  installTable<AGPTable>(u"AGPTable", [](ClassInfo& c) {
    using T = AGPTable;
    ClassBuilder<T> b(c);
    b.get<&heldObject<&T::properties>>(u"Properties")
        .method<&settingText<T>, &settingTextAtSite<T>>(u"GetV")
        .method<&T::SetV>(u"SetV")
        .get<&heldObject<&T::charts>>(u"Charts")
        .get<&heldObject<&T::fields>>(u"Fields")
        .get<&heldObject<&T::controlList>>(u"ControlList")
        .prop<&T::tblName, &T::setTblName>(u"Key")
        .settings<&T::properties>(tableCatalog())
        .prop<&T::tblGen, &T::setTblGen>(u"TblGen")
        // Of the loaders, those that take plain values: the others take DAO and ADO objects,
        // which scripts cannot make here.
        .method<&mySQLTagValues>(u"MySQLTagValues")
        .method<&parseCustomSql>(u"ParseCustomSql")
        .method<&loadTableDefault>(u"LoadTableDefault");
  });
  installTable<AGPTables>(u"AGPTables", [](ClassInfo& c) {
    using T = AGPTables;
    ClassBuilder<T> b(c);
    listHeadMembers<&T::remove, &T::tableExist>(b, u"TableExist")
        .method<&T::setItem>(u"SetItem")
        .method<&T::setSeq>(u"SetSeq")
        .method<&T::newEnum>(u"NewEnum_tbl")
        .enumerator<&T::newEnum>();
  });
  installTable<AGPChart>(u"AGPChart", [](ClassInfo& c) {
    using T = AGPChart;
    ClassBuilder<T> b(c);
    b.get<&heldObject<&T::properties>>(u"Properties")
        .method<&T::GetV>(u"GetV")
        .method<&T::SetV>(u"SetV")
        .get<&heldObject<&T::trendlines>>(u"Trendlines");
    // Key sits between ChartSeq and ChartName.
    c.define(u"ChartSeq");
    b.prop<&T::chartName, &T::setChartName>(u"Key");
    b.settings<&T::properties>(chartCatalog());
  });
  installTable<AGPCharts>(u"AGPCharts", [](ClassInfo& c) {
    using T = AGPCharts;
    ClassBuilder<T> b(c);
    listHeadMembers<&T::remove, &T::chartExist>(b, u"ChartExist")
        .method<&T::newEnum>(u"NewEnum_cht")
        .enumerator<&T::newEnum>();
  });
  installTable<AGPTrend>(u"AGPTrend", [](ClassInfo& c) {
    using T = AGPTrend;
    ClassBuilder<T> b(c);
    b.get<&heldObject<&T::properties>>(u"Properties");
    // Key sits between TrendSeq and TrendName.
    c.define(u"TrendSeq");
    b.prop<&T::trendName, &T::setTrendName>(u"Key");
    b.settings<&T::properties>(trendCatalog());
  });
  installTable<AGPTrends>(u"AGPTrends", [](ClassInfo& c) {
    using T = AGPTrends;
    ClassBuilder<T> b(c);
    listHeadMembers<&T::remove, &T::trendExist>(b, u"TrendExist")
        .method<&T::newEnum>(u"NewEnum_trend")
        .enumerator<&T::newEnum>();
  });
  installTable<AGPDatabases>(u"AGPDatabases", [](ClassInfo& c) {
    using T = AGPDatabases;
    ClassBuilder<T>(c)
        .get<&T::curName>(u"curName")
        .get<&T::curSeq>(u"curSeq")
        .method<&addDatabase>(u"Add")
        .method<&T::count>(u"Count")
        .method<&T::remove>(u"Delete")
        .method<&T::item>(u"Item")
        .method<&T::newEnum>(u"NewEnum_db")
        .enumerator<&T::newEnum>();
  });
}

}  // namespace vantorel::surface
