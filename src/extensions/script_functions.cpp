/*
 * Connects the project object's script functions to the session's shared custom script list and
 * its code base. The add, update and delete functions build a six-part key (script type, code
 * type, name, control id, two level keys) and act on SharedCustomScripts. The code base functions
 * read SharedCodeBase as it was last loaded. Of the functions here, only customScriptCode loads
 * the code base: it reads the path from the user's registry value, then makes the named control,
 * table and field current before it returns the formatted snippet.
 */
#include "extensions/script_functions.hpp"

#include "agp/agp.hpp"
#include "extensions/code_base.hpp"
#include "extensions/custom_scripts.hpp"
#include "fields/fields.hpp"
#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "generator/output_formatting.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/text/case_fold.hpp"
#include "templates/controls.hpp"
#include "templates/script_host.hpp"

namespace vantorel {

bool AddCustomScript(AGP& proj, const std::u16string& scriptType, const std::u16string& codeType,
                     const std::u16string& name, const std::u16string& ctrlId,
                     const std::u16string& l1Key, const std::u16string& l2Key,
                     const std::u16string& code) {
  const CustomScriptKeys keys{scriptType, codeType, name, ctrlId, l1Key, l2Key};
  AGPCustomScripts& scripts = SharedCustomScripts(proj.session());
  // A key held already in other letter case raises the key-exists error rather than adding a
  // second entry that differs from it only in case; an exact match goes on to add(), which per the
  // header keeps the script and gives it the new code.
  if (scripts.heldInOtherCase(keys)) raiseVbError(vberr::kKeyAlreadyExists);
  if (!scripts.add(keys)) return false;
  AGPCustomScript* script = scripts.item(keys);
  // The lookup can still miss after a successful add, so the code is only set on a found script.
  if (!script) return false;
  script->setCode(code);
  return true;
}

bool UpdateCustomScript(AGP& proj, const std::u16string& scriptType, const std::u16string& codeType,
                        const std::u16string& name, const std::u16string& ctrlId,
                        const std::u16string& l1Key, const std::u16string& l2Key,
                        const std::u16string& code) {
  // Only an exact six-part match is changed; a miss gives False and creates nothing.
  AGPCustomScript* script =
      SharedCustomScripts(proj.session()).item({scriptType, codeType, name, ctrlId, l1Key, l2Key});
  if (!script) return false;
  script->setCode(code);
  return true;
}

bool DeleteCustomScript(AGP& proj, const std::u16string& scriptType, const std::u16string& codeType,
                        const std::u16string& name, const std::u16string& ctrlId,
                        const std::u16string& l1Key, const Variant& l2Key) {
  std::u16string l2;
  // A missing l2Key stands for an empty second level key; a value that cannot be turned into text
  // gives False with nothing removed.
  if (!l2Key.isMissing()) {
    Expected<std::u16string> text = tryToString(l2Key);
    if (!text) return false;
    l2 = std::move(*text);
  }
  return SharedCustomScripts(proj.session())
      .remove({scriptType, codeType, name, ctrlId, l1Key, l2});
}

std::u16string LoadCodeBase(AGP& proj, const std::u16string& scriptType,
                            const std::u16string& codeType, const std::u16string& name) {
  return SharedCodeBase(proj.session()).CodeSource(scriptType, codeType, name);
}

bool CodeBaseExist(AGP& proj, const std::u16string& scriptType, const std::u16string& codeType,
                   const std::u16string& name) {
  return SharedCodeBase(proj.session()).CodeExist(scriptType, codeType, name);
}

std::u16string customScriptCode(AGP& proj, const std::u16string& scriptType,
                                const std::u16string& codeType, const std::u16string& name,
                                const std::u16string& ctrlId, const std::u16string& l1Key,
                                const std::u16string& l2Key) {
  // Any failure gives "" before anything is loaded, and so does a value that reads but is not
  // text, an empty path or a path to no file.
  const Expected<Variant> stored =
      tryGetRegValue(proj.session(), u"HKCU", installation().generalKey, u"CodeBase");
  if (!stored) return {};
  const Expected<std::u16string> path = tryToString(*stored);
  if (!path || path->empty() || !fs::fileExists(*path)) return {};
  // Loading here replaces what LoadCodeBase reads below, so the snippet comes from the file as it
  // is now rather than from an earlier load.
  SharedCodeBase(proj.session()).Load(*path);

  // The control, table and field become the current items of their lists, as the host expects
  // after asking for one of their snippets.
  projectTemplateControls(proj)->Item(Variant(ctrlId));
  // The code type is compared without case, so "Field" and "FIELD" both make a field current.
  const std::u16string kind = toLower(codeType);
  if ((kind == u"table" || kind == u"field") && proj.DB()) {
    AGPTables& tables = proj.DB()->tables();
    // find() checks first, so named() runs only for a table the model has; a field is made current
    // only for the field code type and only when the table holds it.
    if (tables.find(l1Key)) {
      const Ref<AGPTable> table = tables.named(l1Key);
      if (kind == u"field" && table && table->fields().find(l2Key)) {
        table->fields().named(l2Key);
      }
    }
  }
  return FormatGeneratedOutput(u"", LoadCodeBase(proj, scriptType, codeType, name));
}

}  // namespace vantorel
