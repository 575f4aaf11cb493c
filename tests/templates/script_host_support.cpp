/*
 * Fixture shared by the script host tests. SetUp routes message boxes to a recording backend and
 * builds a project named Shop Site, with its destination in a folder of the test's temp dir. Tests
 * write settings and files with the helpers before initializedHost builds an AGScript, since
 * initialization reads those settings. TearDown detaches the recorder and drops the project.
 */
#include "templates/script_host_support.hpp"

#include <filesystem>

#include "fields/field.hpp"
#include "fields/fields.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "model/database.hpp"
#include "model/databases.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/ui.hpp"
#include "project/advanced_filter.hpp"
#include "project/language.hpp"
#include "project/menus.hpp"
#include "support/test_files.hpp"
#include "surface/script_host_entries.hpp"
#include "templates/controls.hpp"
#include "templates/empty_model_list.hpp"

namespace vantorel::test {

void ScriptHostTest::SetUp() {
  spillStore(machineFile(), "");
  ui_ = std::make_shared<ui::RecordingBackend>();
  ui::setBackendForTesting(ui_);
  project_ = makeRef<AGP>();
  project_->AddProj(u"Shop Site");
  std::filesystem::create_directories(dir_.path() / "site");
  project_->setDestination(fromUtf8((dir_.path() / "site").string()));
}

void ScriptHostTest::TearDown() {
  ui::setBackendForTesting(nullptr);
  project_ = nullptr;
}

void ScriptHostTest::setGeneral(const std::u16string& name, const std::u16string& value) {
  // Settings go under HKCU at the installation's general key, which is where the host reads
  // USERCODE, SYSCODE and the others.
  SetRegValue(project_->session(), Variant(u"HKCU"), Variant(installation().generalKey),
              Variant(name), 1, Variant(value));
}

std::u16string ScriptHostTest::writeFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = dir_.path() / "files" / name;
  test::writeFile(path, bytes);
  // Returned as UTF-16 so it can be passed straight to setGeneral.
  return fromUtf8(path.string());
}

// Builds Shop with Orders (OrderID, Total) and Customers (Name) and makes it the project's DB. A
// failed ASSERT here returns only from this helper, not from the test.
void ScriptHostTest::addDatabase() {
  ASSERT_TRUE(project_->databases().add(u"Shop"));
  Ref<AGPDatabase> db = project_->databases().item(Variant(u"Shop"));
  project_->setDB(db);
  AGPTables& tables = db->tables();
  ASSERT_TRUE(tables.add(u"Orders"));
  ASSERT_TRUE(tables.add(u"Customers"));
  Ref<AGPTable> orders = tables.item(Variant(u"Orders"));
  orders->fields().add(u"Orders", u"OrderID");
  orders->fields().add(u"Orders", u"Total");
  tables.item(Variant(u"Customers"))->fields().add(u"Customers", u"Name");
}

Ref<AGScript> ScriptHostTest::initializedHost() {
  Ref<AGScript> host = makeRef<AGScript>(Ref<EngineSession>(&project_->session()));
  // Wires the host to the project and its DB, the session's shared language, filter and menus
  // objects, and the custom scripts and extensions objects.
  hostInitialize(*host, project_, project_->DB(), projectTemplateControls(*project_),
                 Ref<Object>(&SharedLanguage(project_->session())),
                 ScriptCustomScriptsObject(project_->session()),
                 Ref<Object>(&SharedFilter(project_->session())),
                 ScriptExtensionsObject(project_->session()),
                 Ref<Object>(&SharedMenus(project_->session())));
  return host;
}

std::size_t ScriptHostTest::messagesShown() const {
  return ui_->events(ui::RecordingBackend::Event::Kind::Asked).size();
}

}  // namespace vantorel::test
