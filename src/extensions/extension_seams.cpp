// What the layers below reach through their seams: the model's renames and deletions, the
// loading, synchronising and unloading entries' hooks, the project file's saving and reading of
// the extension trees and custom scripts, generation's view of the extension list and the code
// base, and the lists the script host hands out. Each piece is stateless and works on
// the shared lists of the session it is given, or of the project it is given.
#include <algorithm>
#include <vector>

#include "agp/agp.hpp"
#include "agp/extension_hooks.hpp"
#include "extensions/code_base.hpp"
#include "extensions/custom_scripts.hpp"
#include "extensions/declarations.hpp"
#include "extensions/extension_operations.hpp"
#include "extensions/extension_setup.hpp"
#include "extensions/extensions.hpp"
#include "extensions/stored_extension.hpp"
#include "generator/generation_extensions.hpp"
#include "project/extension_cascade.hpp"
#include "projectfile/project_file_seams.hpp"
#include "templates/empty_model_list.hpp"

namespace vantorel {

namespace {

// Forwards the model's rename and delete notices to the session-wide Extensions* functions,
// copying each string view into an owned string because those functions take const std::u16string
// references.
class Cascade final : public ExtensionCascade {
 public:
  void renameTable(EngineSession& session, std::u16string_view o, std::u16string_view n) override {
    ExtensionsRenameTable(session, std::u16string(o), std::u16string(n));
  }
  void deleteTable(EngineSession& session, std::u16string_view name) override {
    ExtensionsDeleteTable(session, std::u16string(name));
  }
  void renameChart(EngineSession& session, std::u16string_view t, std::u16string_view o,
                   std::u16string_view n) override {
    ExtensionsRenameChart(session, std::u16string(t), std::u16string(o), std::u16string(n));
  }
  void deleteChart(EngineSession& session, std::u16string_view t, std::u16string_view c) override {
    ExtensionsDeleteChart(session, std::u16string(t), std::u16string(c));
  }
  void renameField(EngineSession& session, std::u16string_view t, std::u16string_view o,
                   std::u16string_view n) override {
    ExtensionsRenameField(session, std::u16string(t), std::u16string(o), std::u16string(n));
  }
  void deleteField(EngineSession& session, std::u16string_view t, std::u16string_view f) override {
    ExtensionsDeleteField(session, std::u16string(t), std::u16string(f));
  }
  bool changeCustomScripts(EngineSession& session, std::u16string_view o,
                           std::u16string_view n) override {
    // The rename reaches the session's shared custom script list, and its result is whatever that
    // list's change reports.
    return SharedCustomScripts(session).change(std::u16string(o), std::u16string(n));
  }
};

// Connects the project's entry hooks to the operations on registered extensions: installing the
// registry's extensions, giving a new table, chart or field its entries, and copying a chart's
// entries to a new name.
class Hooks final : public ExtensionHooks {
 public:
  void loadExtensions(AGP& project) override { LoadExtensions(project); }
  void applyToTable(AGP& project, const std::u16string& table) override {
    ApplyExtensionsToTable(project, table);
  }
  void applyToChart(AGP& project, const std::u16string& table,
                    const std::u16string& chart) override {
    ApplyExtensionsToChart(project, table, chart);
  }
  void applyToField(AGP& project, const std::u16string& table,
                    const std::u16string& field) override {
    ApplyExtensionsToField(project, table, field);
  }
  void copyChart(AGP& project, const std::u16string& table, const std::u16string& oldChart,
                 const std::u16string& newChart) override {
    CopyChartToExtensions(project, table, oldChart, newChart);
  }
  // Unloading the database: every extension and every custom script goes, the last first, so no
  // sequence number is renumbered on the way.
  void deleteAll(AGP& project) override {
    AGPExtensions& extensions = SharedExtensions(project.session());
    while (extensions.count() > 0) {
      const auto last = static_cast<std::size_t>(extensions.count() - 1);
      // Each pass removes by the current last item's name, so a removal that fails would leave the
      // count unchanged and loop forever; the break stops it.
      if (!extensions.remove(Variant(extensions.at(last).name()))) break;
    }
    AGPCustomScripts& scripts = SharedCustomScripts(project.session());
    while (scripts.count() > 0) {
      // Scripts are removed by their keys rather than by name, again stopping at the first
      // failure.
      if (!scripts.remove(scripts.at(static_cast<std::size_t>(scripts.count() - 1)).keys())) break;
    }
  }
};

// The items of a collection in the order of their sequence numbers; an item whose number is
// out of step with the others is still written, after those before it.
template <class Item, class List>
std::vector<Item*> bySeq(const List& list) {
  std::vector<Item*> items;
  for (std::int32_t i = 0; i < list.count(); ++i)
    items.push_back(&list.at(static_cast<std::size_t>(i)));
  // stable_sort keeps collection order among equal numbers: sequence numbers 2, 1, 1 come out as
  // the two 1s in their collection order, then the 2.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item* a, const Item* b) { return a->seq() < b->seq(); });
  return items;
}

// Builds the tree the project file saves. It holds pointers into each extension's property sets
// rather than copies, so the returned vector is only good while those objects are unchanged.
class ExtensionStore final : public ProjectExtensionStore {
 public:
  std::vector<Extension> extensionsForSave(EngineSession& session) override {
    std::vector<Extension> out;
    for (AGPExtension* ext : bySeq<AGPExtension>(SharedExtensions(session))) {
      Extension e;
      e.properties = &ext->properties();
      // When isExtended is false, only the extension's own properties are written; e.project,
      // e.database and e.tables keep the values a default Extension has.
      if (ext->isExtended()) {
        AGPExtProj& proj = ext->proj();
        e.project = &proj.properties();
        // This check comes before proj.db() because db() makes a database entry when there is
        // none, and saving must not add one.
        if (proj.dbCnt() >= 1) {
          AGPExtDb& db = proj.db();
          e.database = &db.properties();
          // Tables, and each table's charts and fields, are written in sequence order.
          for (AGPExtTable* table : bySeq<AGPExtTable>(db.tables())) {
            TableSettings t;
            t.properties = &table->properties();
            for (AGPExtChart* c : bySeq<AGPExtChart>(table->charts())) {
              t.charts.push_back(&c->properties());
            }
            for (AGPExtField* f : bySeq<AGPExtField>(table->fields())) {
              t.fields.push_back(&f->properties());
            }
            e.tables.push_back(std::move(t));
          }
        }
      }
      out.push_back(std::move(e));
    }
    return out;
  }

  bool empty(EngineSession& session) override { return SharedExtensions(session).count() == 0; }
  // This is a flag on the shared list: adding an extension clears it, and removing the last one
  // sets it.
  bool noneWanted(EngineSession& session) override {
    return SharedExtensions(session).noneWanted();
  }
  void setNoneWanted(EngineSession& session, bool none) override {
    SharedExtensions(session).setNoneWanted(none);
  }

  std::unique_ptr<StoredExtension> readExtension(AGP& project, const std::u16string& name,
                                                 const std::u16string& templateFile,
                                                 const std::u16string& xmlFile,
                                                 std::vector<std::u16string>& notes) override {
    return ReadStoredExtension(project, name, templateFile, xmlFile, notes);
  }

  // Same work as Hooks::loadExtensions: every extension listed in the user's registry is
  // registered.
  void loadInstalled(AGP& project) override { LoadExtensions(project); }
};

class ScriptStore final : public ProjectCustomScriptStore {
 public:
  // Each script contributes a pointer to its properties together with its code, in sequence order.
  std::vector<Script> scriptsForSave(EngineSession& session) override {
    std::vector<Script> out;
    for (AGPCustomScript* script : bySeq<AGPCustomScript>(SharedCustomScripts(session))) {
      out.push_back({&script->properties(), script->code()});
    }
    return out;
  }
  bool add(EngineSession& session, const Keys& k) override {
    // The six key fields build the lookup key in this order; setCode looks up with the same order.
    return SharedCustomScripts(session).add(
        {k.type, k.codeType, k.name, k.ctrlId, k.l1Key, k.l2Key});
  }
  void setCode(EngineSession& session, const Keys& k, const std::u16string& code) override {
    // When no script matches the keys, the code is dropped and nothing is reported.
    if (AGPCustomScript* script = SharedCustomScripts(session).item(
            {k.type, k.codeType, k.name, k.ctrlId, k.l1Key, k.l2Key})) {
      script->setCode(code);
    }
  }
};

class GenerationView final : public GenerationExtensions {
 public:
  std::int32_t count(EngineSession& session) const override {
    return SharedExtensions(session).count();
  }
  // The index is 1-based. Values outside 1..INT16_MAX are rejected before the narrowing cast;
  // otherwise 70000 would wrap to 4464 and could match an unrelated extension.
  std::optional<Entry> seq(EngineSession& session, std::int32_t index) const override {
    if (index < 1 || index > INT16_MAX) return std::nullopt;
    const Ref<AGPExtension> e = SharedExtensions(session).seq(static_cast<std::int16_t>(index));
    if (!e) return std::nullopt;
    // The entry holds the name, template and enabled state by value, not a reference to the
    // extension.
    return Entry{e->name(), e->templateFile(), e->enabled()};
  }
  bool exists(EngineSession& session, const std::u16string& name) const override {
    return SharedExtensions(session).find(name) != nullptr;
  }
  void setEnabled(EngineSession& session, const std::u16string& name, bool enabled) override {
    if (AGPExtension* e = SharedExtensions(session).find(name)) e->setEnabled(enabled);
  }
  // The result depends on what can be read. With no extension, it is empty. With no declaration
  // file, it is the reason the settings were read untyped. When the file fails to load, it is that
  // reason, or the load failure's text when there is no reason. Otherwise it is the file's faults
  // joined by "; ", with the reason appended: faults A and B with reason C give "A; B; C".
  std::u16string declarationFault(EngineSession& session,
                                  const std::u16string& name) const override {
    const AGPExtension* e = SharedExtensions(session).find(name);
    if (!e) return {};
    const std::u16string& untyped = e->untypedBecause();
    if (e->xmlFile().empty()) return untyped;
    ExtensionDeclarations declarations;
    if (Expected<> read = declarations.load(session, e->xmlFile()); !read) {
      return untyped.empty() ? read.failure().text : untyped;
    }
    // What the file lacks first: it is why the stored settings were read untyped.
    std::u16string faults;
    for (const std::u16string& fault : declarations.faults()) {
      if (!faults.empty()) faults += u"; ";
      faults += fault;
    }
    if (!untyped.empty()) faults += (faults.empty() ? u"" : u"; ") + untyped;
    return faults;
  }
  void loadCodeBase(EngineSession& session, const std::u16string& file) override {
    SharedCodeBase(session).Load(file);
  }
};

// Gives the script host the session's shared lists themselves, not copies. SharedExtensions makes
// the extension list on first request.
class ScriptListObjects final : public ScriptLists {
 public:
  Ref<Object> extensions(EngineSession& session) override {
    return Ref<Object>(&SharedExtensions(session));
  }
  Ref<Object> customScripts(EngineSession& session) override {
    return Ref<Object>(&SharedCustomScripts(session));
  }
};

}  // namespace

// The objects are function-local statics, built on the first call and kept until program exit, so
// the addresses passed to Installed outlive this call; calling again passes the same addresses.
void installExtensionSeams() noexcept {
  static Cascade cascade;
  static Hooks hooks;
  static ExtensionStore extensionStore;
  static ScriptStore scriptStore;
  static GenerationView generation;
  static ScriptListObjects scriptLists;
  Installed<ExtensionCascade>::install(&cascade);
  Installed<ExtensionHooks>::install(&hooks);
  Installed<ProjectExtensionStore>::install(&extensionStore);
  Installed<ProjectCustomScriptStore>::install(&scriptStore);
  Installed<GenerationExtensions>::install(&generation);
  Installed<ScriptLists>::install(&scriptLists);
}

}  // namespace vantorel
