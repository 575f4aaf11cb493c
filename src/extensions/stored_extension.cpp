#include "extensions/stored_extension.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "agp/agp.hpp"
#include "extensions/declarations.hpp"
#include "extensions/extension_operations.hpp"
#include "extensions/extensions.hpp"
#include "fields/fields.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

// The bag of the entry of that name, made when missing and then given its declarations.
template <class Entries, class Declare>
AGProperties* entryOf(Entries& entries, const std::u16string& name, Declare&& declare) {
  if (!entries.find(name)) {
    if (!entries.add(name)) return nullptr;
    if (auto* made = entries.find(name)) declare(made->properties());
  }
  auto* entry = entries.find(name);
  return entry ? &entry->properties() : nullptr;
}

class StoredEntries final : public ProjectExtensionStore::StoredExtension {
 public:
  StoredEntries(AGP& proj, Ref<AGPExtension> extension,
                std::unique_ptr<ExtensionDeclarations> declarations)
      : proj_(proj), extension_(std::move(extension)), declarations_(std::move(declarations)) {}

  AGProperties& properties() override { return extension_->properties(); }
  AGProperties& project() override {
    return *track(&extension_->proj().properties(), DeclarationLevel::Project, {});
  }
  AGProperties& database() override {
    return *track(&extension_->proj().db().properties(), DeclarationLevel::Database, {});
  }

  AGProperties* table(const std::u16string& name) override {
    AGPExtTables& tables = extension_->proj().db().tables();
    AGProperties* bag = entryOf(tables, name, [&](AGProperties& made) {
      declare(made, DeclarationLevel::Table, Ref<AGPTable>(modelTable(name)), nullptr);
    });
    table_ = bag ? Ref<AGPExtTable>(tables.find(name)) : nullptr;
    return track(bag, DeclarationLevel::Table, u"\"" + name + u"\"");
  }

  AGProperties* chart(const std::u16string& name) override {
    if (!table_) return nullptr;
    // The file holds the entry's values: no chart setting moves into it.
    return track(entryOf(table_->charts(), name,
                         [&](AGProperties& made) {
                           declare(made, DeclarationLevel::Chart, nullptr, nullptr);
                         }),
                 DeclarationLevel::Chart, u"\"" + table_->name() + u"." + name + u"\"");
  }

  AGProperties* field(const std::u16string& name) override {
    if (!table_) return nullptr;
    AGProperties* bag = entryOf(table_->fields(), name, [&](AGProperties& made) {
      AGPTable* table = modelTable(table_->name());
      AGPField* field = table ? table->fields().find(name) : nullptr;
      declare(made, DeclarationLevel::Field, Ref<AGPTable>(table), Ref<AGPField>(field));
    });
    return track(bag, DeclarationLevel::Field, u"\"" + table_->name() + u"." + name + u"\"");
  }

  void finish(std::vector<std::u16string>& notes) override {
    table_ = nullptr;
    if (const std::u16string undeclared = undeclaredStoredSettings(); !undeclared.empty()) {
      notes.push_back(undeclared);
      if (extension_->untypedBecause().empty()) extension_->setUntypedBecause(undeclared);
    }
    if (declarations_) ExtendLoadedTables(proj_, extension_->name(), *declarations_);
  }

  // From now on each bag the file's values are read into is noted with the settings it holds
  // before: a value the file holds beyond them has no declaration, so it is read as text
  // whatever it was, and finish() names it.
  void noteUndeclared() { tracking_ = true; }

 private:
  AGPTable* modelTable(const std::u16string& name) const {
    const Ref<AGPDatabase> db = proj_.DB();
    return db ? db->tables().find(name) : nullptr;
  }

  // A stored entry gets the level's declarations when their condition holds for it; else its
  // values stay as the file wrote them.
  void declare(AGProperties& bag, DeclarationLevel level, const Ref<AGPTable>& table,
               const Ref<AGPField>& field) {
    if (!declarations_) return;
    const xml::Node node = declarations_->node(level);
    if (DeclarationHolds(proj_, node, table, field)) LoadAttributeDefs(bag, node);
  }

  static std::u16string levelName(DeclarationLevel level) {
    switch (level) {
      case DeclarationLevel::Project:
        return u"project";
      case DeclarationLevel::Database:
        return u"database";
      case DeclarationLevel::Table:
        return u"table";
      case DeclarationLevel::Chart:
        return u"chart";
      case DeclarationLevel::Field:
        return u"field";
    }
    return u"project";
  }

  AGProperties* track(AGProperties* bag, DeclarationLevel level, std::u16string entry) {
    if (!bag || !tracking_) return bag;
    for (const Tracked& t : tracked_) {
      if (t.bag.get() == bag) return bag;
    }
    Tracked t{Ref<AGProperties>(bag), {}, level, std::move(entry)};
    bag->forEachSetting([&](SettingSlot, const SettingRecord& record, const Variant&) {
      t.before.insert(toLower(record.name));
    });
    tracked_.push_back(std::move(t));
    return bag;
  }

  // One sentence naming each stored setting that no declaration typed, with the entries that
  // hold it; empty when every stored value has its declaration.
  std::u16string undeclaredStoredSettings() const {
    // (level, setting name as first met) -> the entries that hold it, levels from the project
    std::map<std::pair<DeclarationLevel, std::u16string>, std::vector<std::u16string>> found;
    for (const Tracked& t : tracked_) {
      t.bag->forEachSetting([&](SettingSlot, const SettingRecord& record, const Variant&) {
        if (t.before.count(toLower(record.name)) == 0) {
          found[{t.level, record.name}].push_back(t.entry);
        }
      });
    }
    if (found.empty()) return {};
    std::u16string settings;
    for (const auto& [key, entries] : found) {
      if (!settings.empty()) settings += u"; ";
      settings += u"the " + levelName(key.first) + u" setting \"" + key.second + u"\"";
      if (entries.front().empty()) continue;
      settings += entries.size() == 1 ? u" of " : u" of the entries ";
      for (std::size_t i = 0; i < entries.size() && i < 3; ++i) {
        if (i > 0) settings += u", ";
        settings += entries[i];
      }
      if (entries.size() > 3) {
        settings += u" and " + fromUtf8(std::to_string(entries.size() - 3)) + u" more";
      }
    }
    const std::u16string file =
        declarationFilePath(proj_.session(), extension_->xmlFile()).value_or(u"");
    return u"the project file stores " + settings + u", which " +
           (file.empty() ? u"it declares no file for"
                         : u"its declaration file \"" + file + u"\" does not declare there") +
           u" (or under a condition that does not hold there), so the stored values were read "
           u"as text";
  }

  struct Tracked {
    Ref<AGProperties> bag;
    std::set<std::u16string> before;  // lower-cased names
    DeclarationLevel level;
    std::u16string entry;  // empty at the project and database levels
  };

  AGP& proj_;
  Ref<AGPExtension> extension_;
  std::unique_ptr<ExtensionDeclarations> declarations_;  // null when none could be read
  Ref<AGPExtTable> table_;
  std::vector<Tracked> tracked_;
  bool tracking_ = false;
};

}  // namespace

std::unique_ptr<ProjectExtensionStore::StoredExtension> ReadStoredExtension(
    AGP& proj, const std::u16string& name, const std::u16string& templateFile,
    const std::u16string& xmlFile, std::vector<std::u16string>& notes) {
  Ref<AGPExtension> extension = RegisterExtension(proj.session(), name, templateFile, xmlFile);
  if (!extension) return nullptr;
  // The stored settings are read anew, with the declaration file as it is now.
  extension->setUntypedBecause({});
  std::unique_ptr<ExtensionDeclarations> declarations;
  if (!xmlFile.empty()) {
    declarations = std::make_unique<ExtensionDeclarations>();
    if (Expected<> read = declarations->load(proj.session(), xmlFile); !read) {
      notes.push_back(
          u"its declaration file could not be read, so its stored settings are kept "
          u"as they are written: " +
          read.failure().text);
      extension->setUntypedBecause(u"its stored settings were read without them: " +
                                   read.failure().text);
      declarations.reset();
    } else {
      for (std::u16string& fault : declarations->faults()) notes.push_back(std::move(fault));
    }
  }
  if (declarations) DeclareExtensionLevels(proj, *extension, *declarations);
  const bool typed = extension->untypedBecause().empty();
  auto stored =
      std::make_unique<StoredEntries>(proj, std::move(extension), std::move(declarations));
  // Read without its declaration file, every stored value is untyped, as the notes say already.
  if (typed) stored->noteUndeclared();
  return stored;
}

}  // namespace vantorel
