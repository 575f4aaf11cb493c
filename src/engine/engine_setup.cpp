/*
 * Registers every engine class with the process-wide class factory and installs the engine's
 * shared operations, one time per process. setUpEngine is the entry point: it runs
 * registerEngineClasses, which fills the factory group by group and then adds the script runtime's
 * objects, and after it installEngineOperations, which puts in the member tables, the extension
 * seams and the question boxes that answer QuestionAsker.
 */
#include "engine/engine_setup.hpp"

#include <mutex>

#include "agp/agp_classes.hpp"
#include "extensions/extension_setup.hpp"
#include "fields/field_classes.hpp"
#include "foundation/foundation_classes.hpp"
#include "foundation/installed.hpp"
#include "generator/generator_classes.hpp"
#include "model/model_classes.hpp"
#include "platform/automation/class_factory.hpp"
#include "platform/vbscript/script_runtime.hpp"
#include "project/language.hpp"
#include "project/master_details.hpp"
#include "project/menus.hpp"
#include "schema/schema_classes.hpp"
#include "surface/member_tables.hpp"
#include "surface/notice_boxes.hpp"
#include "templates/script_host_classes.hpp"
#include "templates/template_classes.hpp"

namespace vantorel {

void registerEngineClasses(ClassFactory& factory) {
  registerFoundationClasses(factory);
  registerProjectLanguageClasses(factory);
  registerProjectLinkClasses(factory);
  registerProjectMenuClasses(factory);
  registerFieldClasses(factory);
  registerModelClasses(factory);
  registerAgpClasses(factory);
  registerSchemaClasses(factory);
  registerTemplateClasses(factory);
  registerScriptHostClasses(factory);
  registerGeneratorClasses(factory);
  registerExtensionClasses(factory);
  // Template and host scripts create the script runtime's objects (Scripting.Dictionary,
  // VBScript.RegExp, Scripting.FileSystemObject) as they would on any Windows machine.
  vbs::registerScriptRuntime(factory);
}

// Being noexcept, a throw from any install step here ends the program through std::terminate.
void installEngineOperations() noexcept {
  installMemberTables();
  installExtensionSeams();
  Installed<QuestionAsker>::install(&questionBoxes());
}

// std::call_once runs the lambda only for the first caller; concurrent callers wait for it. If it
// throws, the flag stays unset and the next call tries the whole setup again.
void setUpEngine() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerEngineClasses(ClassFactory::instance());
    installEngineOperations();
  });
}

}  // namespace vantorel
