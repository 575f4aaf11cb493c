// A table's members that take plain values, as a script run by the host program calls them on a
// MariaDB database: the value list of an enum or set column's type text, and a custom view's
// sources read again, where a qualifier names the connection's database or another one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/unicode.hpp"
#include "support/schema_script.hpp"
#include "support/site_pages.hpp"
#include "support/temp_home.hpp"

namespace vantorel::test {
namespace {

class TableMembers : public DatabaseTest {};

std::string databaseOf(const std::u16string& connectionString) {
  const std::size_t at = connectionString.find(u"Database=") + 9;
  return toUtf8(connectionString.substr(at, connectionString.find(u';', at) - at));
}

TEST_F(TableMembers, TagValuesAndCustomViewSourcesOnMariaDb) {
  const std::u16string mine = freshDatabase(databases(), Dbms::MariaDb);
  const std::u16string other = freshDatabase(databases(), Dbms::MariaDb);
  run(mine, {u"CREATE TABLE tagged (id INT PRIMARY KEY, yn ENUM('N','Y'), "
             u"kind ENUM('say \"hi\"','a,b','it''s'), opts SET('x','y'))"});
  run(other, {u"CREATE TABLE tagged (id INT PRIMARY KEY)"});

  TempDir dir;
  const std::filesystem::path script = dir.path() / "members.vbs";
  std::ofstream(script)
      << "Set p = CreateObject(\"vantorel4.AGP\")\n"
         "p.AddProj \"Tags\"\n"
         "p.LoadDB \"\", \"ADO\", \"\", \"\", False, \"\", \"\", WScript.Arguments(0), \"\"\n"
         "If p.ProjErr <> \"\" Then WScript.Echo p.ProjErr: WScript.Quit 1\n"
         "Set t = p.DB.Tables.Item(\"tagged\")\n"
         "For Each f In t.Fields\n"
         "  ty = f.FldTypeName\n"
         "  If LCase(Left(ty, 4)) = \"enum\" Then w = t.MySQLTagValues(Mid(ty, 5))\n"
         "  If LCase(Left(ty, 3)) = \"set\" Then w = t.MySQLTagValues(Mid(ty, 4))\n"
         "  If w <> \"\" Then WScript.Echo f.FldName & \" \" & (w = f.FldTagValues) & \" \" & "
         "Replace(w, vbCrLf, \"|\")\n"
         "  w = \"\"\n"
         "Next\n"
         "p.LoadCustomView \"cv\", \"SELECT a.yn, b.id FROM \" & WScript.Arguments(1) & "
         "\".tagged a JOIN \" & WScript.Arguments(2) & \".tagged b ON b.id = a.id\", False\n"
         "If p.ProjErr <> \"\" Then WScript.Echo p.ProjErr: WScript.Quit 1\n"
         "Set v = p.DB.Tables.Item(\"cv\")\n"
         "Sub Show\n"
         "  For Each f In v.Fields\n"
         "    WScript.Echo f.FldName & \" [\" & f.FldSourceTable & \".\" & f.FldSourceField & "
         "\"]\"\n"
         "    f.FldSourceTable = \"stale\"\n"
         "  Next\n"
         "End Sub\n"
         "Show\n"
         "v.ParseCustomSql\n"
         "Show\n"
         // The database a data source connects to is the one its definition names.
         "p.UnLoadDB\n"
         "p.LoadDB \"vantorel_mariadb\", \"ODBC\", \"\", \"\", False, \"test\", \"test\", \"\", "
         "\"\"\n"
         "p.LoadCustomView \"cv\", \"SELECT c.name FROM vantorel.customers c\", False\n"
         "Set v = p.DB.Tables.Item(\"cv\")\n"
         "Show\n"
         "v.ParseCustomSql\n"
         "Show\n";
  std::string output;
  ASSERT_EQ(
      runCommand(std::string(VANTOREL_CLI_PATH) + " run " + script.string() + " '" + toUtf8(mine) +
                     "' " + databaseOf(mine) + " " + databaseOf(other) + " </dev/null 2>&1",
                 output),
      0)
      << output;
  // The values as the load lists them: a quoted comma and a doubled quote stay in their value.
  // The load and the script's call agree on the sources too: a qualifier naming the connection's
  // database is the model's table, one naming another database is not.
  EXPECT_EQ(output,
            "yn True \"N\",\"N\"|\"Y\",\"Y\"|\n"
            "kind True \"say &quot;hi&quot;\",\"say &quot;hi&quot;\"|\"a,b\",\"a,b\"|"
            "\"it's\",\"it's\"|\n"
            "opts True \"x\",\"x\"|\"y\",\"y\"|\n"
            "yn [tagged.yn]\nid [.]\n"
            "yn [tagged.yn]\nid [.]\n"
            "name [customers.name]\nname [customers.name]\n");
}

}  // namespace
}  // namespace vantorel::test
