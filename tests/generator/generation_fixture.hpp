/*
 * A generator test fixture with template and cache folders inside the test's folder, an emptied
 * shared file cache, and session display and UTF-8 settings turned off. addDatabase builds the
 * Shop database and makes it current. addTable, table and field all work on that database, so they
 * need addDatabase first. startEngine creates a script engine on the project session and hands it
 * the project, database, controls and shared objects, and addScript needs that running engine.
 */
#pragma once
// A project with a database of three tables (a table, a view and a report), template and cache
// folders in the test's folder, and, on request, a running script engine.
#include <filesystem>
#include <string>

#include "fields/field.hpp"
#include "fields/fields.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/template_lookup.hpp"
#include "generator_test_support.hpp"
#include "model/database.hpp"
#include "model/databases.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "output/working_folders.hpp"
#include "project/advanced_filter.hpp"
#include "project/language.hpp"
#include "project/menus.hpp"
#include "projectfile/project_reader.hpp"
#include "surface/script_host_entries.hpp"
#include "templates/empty_model_list.hpp"
#include "templates/file_cache.hpp"
#include "templates/script_host.hpp"

namespace vantorel::test {

class GenerationFixture : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    run().folders.templateFolder = u16(dir_.path() / "tpl");
    session().templateCacheFolder = u16(dir_.path() / "cache");
    session().extensionWorkFolder.clear();
    std::filesystem::create_directories(dir_.path() / "tpl");
    std::filesystem::create_directories(dir_.path() / "cache");
    // The shared file cache is cleared so entries left by an earlier test are not reused here.
    SharedFileCache(session()).Clear();
    setGeneral(u"ShowSession", u"False");
    setGeneral(u"ShowSessionTime", u"False");
    // The files are compared byte for byte, without the UTF-8 mark a new user's setting adds.
    setGeneral(u"UTF8Project", u"False");
  }

  // Shop: Orders (TABLE; OrderID, Total), Sales (VIEW; Region), Summary (REPORT; Amount).
  void addDatabase() {
    ASSERT_TRUE(proj_->databases().add(u"Shop"));
    db_ = proj_->databases().item(Variant(u"Shop"));
    proj_->setDB(db_);
    addTable(u"Orders", u"TABLE", {u"OrderID", u"Total"});
    addTable(u"Sales", u"VIEW", {u"Region"});
    addTable(u"Summary", u"REPORT", {u"Amount"});
  }
  void addTable(const std::u16string& name, const std::u16string& type,
                std::initializer_list<std::u16string> fields) {
    // Each table uses its name as its variable name and is marked for generation.
    ASSERT_TRUE(db_->tables().add(name));
    AGPTable& t = table(name);
    t.properties().setting(kTblType) = Variant(type);
    t.setTblVar(name);
    t.setTblGen(true);
    for (const std::u16string& f : fields) t.fields().add(name, f);
  }
  // The result of find is dereferenced, so the name must exist.
  AGPTable& table(const std::u16string& name) { return *db_->tables().find(name); }
  AGPField& field(const std::u16string& tbl, const std::u16string& name) {
    return *table(tbl).fields().find(name);
  }

  void startEngine() {
    // The engine is built on the project's own session, whose last error text the checks below
    // read.
    run().scriptEngine = makeRef<AGScript>(Ref<EngineSession>(&proj_->session()));
    hostInitialize(*run().scriptEngine, proj_, proj_->DB(), run().templateControls,
                   Ref<Object>(&SharedLanguage(session())),
                   ScriptCustomScriptsObject(proj_->session()),
                   Ref<Object>(&SharedFilter(session())), ScriptExtensionsObject(proj_->session()),
                   Ref<Object>(&SharedMenus(session())));
    // Both checks print the session's last error text, where start-up errors are reported.
    ASSERT_TRUE(run().scriptEngine->IsInitialized()) << u8(proj_->session().lastErrorText);
    ASSERT_TRUE(proj_->session().lastErrorText.empty()) << u8(proj_->session().lastErrorText);
  }
  // Adds VBScript code to the running engine.
  void addScript(const std::u16string& code) {
    // The code goes in under the name zzSetup with an empty zzSetup function appended. Errors show
    // in the session's last error text rather than as a return value.
    hostBuildNewCode(*run().scriptEngine, u"zzSetup",
                     code + u"\r\nFunction zzSetup()\r\nEnd Function\r\n", 0, 0);
    ASSERT_TRUE(proj_->session().lastErrorText.empty()) << u8(proj_->session().lastErrorText);
  }
  std::filesystem::path tplPath(const std::string& name) { return dir_.path() / "tpl" / name; }

  Ref<AGPDatabase> db_;
};

}  // namespace vantorel::test
