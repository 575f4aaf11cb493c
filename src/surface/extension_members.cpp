// The script members of extensions and their settings trees, custom scripts and the code base.
#include <optional>
#include <string>

#include "extensions/code_base.hpp"
#include "extensions/custom_scripts.hpp"
#include "extensions/ext_entries.hpp"
#include "extensions/extensions.hpp"
#include "foundation/engine_session.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/variant_convert.hpp"
#include "surface/held_object.hpp"
#include "surface/install_table.hpp"
#include "surface/list_members.hpp"
#include "surface/served_session.hpp"
#include "surface/surface_tables.hpp"

namespace vantorel::surface {

namespace {

// A refusal leaves "support 1 db only!" in LastErrorText; the first entry is added without
// touching it, as no extension operation leaves a message.
void addExtensionDb(AGPExtDbs& dbs, const std::u16string& name) {
  // The text goes into the session found through sessionServed(dbs), and only when add returns
  // false; a successful add leaves LastErrorText as it was.
  if (!dbs.add(name)) sessionServed(dbs).lastErrorText = u"support 1 db only!";
}

// The custom scripts' members take a script's six keys, the last three optional and empty when
// left out.
using OptText = std::optional<std::u16string>;
// Each missing optional key becomes an empty string, so leaving out CtrlID and passing an empty
// one build the same keys: type A, code type B and name C alone give {A, B, C, empty, empty,
// empty}.
CustomScriptKeys keysOf(const std::u16string& type, const std::u16string& codeType,
                        const std::u16string& name, const OptText& ctrlId, const OptText& l1Key,
                        const OptText& l2Key) {
  return {type,
          codeType,
          name,
          ctrlId.value_or(std::u16string()),
          l1Key.value_or(std::u16string()),
          l2Key.value_or(std::u16string())};
}
bool addCustomScript(AGPCustomScripts& scripts, const std::u16string& type,
                     const std::u16string& codeType, const std::u16string& name, OptText ctrlId,
                     OptText l1Key, OptText l2Key) {
  const CustomScriptKeys keys = keysOf(type, codeType, name, ctrlId, l1Key, l2Key);
  // When heldInOtherCase reports the keys, the script gets the VB error kKeyAlreadyExists and the
  // add is skipped; otherwise the answer is what scripts.add returns.
  if (scripts.heldInOtherCase(keys)) raiseVbError(vberr::kKeyAlreadyExists);
  return scripts.add(keys);
}
bool deleteCustomScript(AGPCustomScripts& scripts, const std::u16string& type,
                        const std::u16string& codeType, const std::u16string& name, OptText ctrlId,
                        OptText l1Key, OptText l2Key) {
  // Delete, ScriptExist and ScriptItem build their keys the same way Add does, so a script has to
  // pass the same six values to reach the script it added, with any left-out value counting as
  // empty.
  return scripts.remove(keysOf(type, codeType, name, ctrlId, l1Key, l2Key));
}
bool customScriptExist(AGPCustomScripts& scripts, const std::u16string& type,
                       const std::u16string& codeType, const std::u16string& name, OptText ctrlId,
                       OptText l1Key, OptText l2Key) {
  return scripts.exists(keysOf(type, codeType, name, ctrlId, l1Key, l2Key));
}
Ref<AGPCustomScript> customScriptItem(AGPCustomScripts& scripts, const std::u16string& type,
                                      const std::u16string& codeType, const std::u16string& name,
                                      OptText ctrlId, OptText l1Key, OptText l2Key) {
  // The script that scripts.item finds for the keys is wrapped in a Ref before it goes back to the
  // script.
  return Ref<AGPCustomScript>(scripts.item(keysOf(type, codeType, name, ctrlId, l1Key, l2Key)));
}

// A path that has no text (Null, an object without a value) names no file.
bool loadCodeBase(AGPCodeBase& codeBase, Variant& file) {
  std::u16string path;
  // If toString raises an AutomationError for a value with no text, the error is caught and the
  // path stays empty; Load then gets an empty path, and the script sees no error.
  try {
    path = toString(file);
  } catch (const AutomationError&) {
    path.clear();
  }
  return codeBase.Load(path);
}

// The members every entry class shows, with its own names for the two fixed rows.
template <class T>
void entryMembers(ClassBuilder<T>& b, const char16_t* seqName, const char16_t* nameName) {
  // Key and the name row are bound to the same name and setName pair, so setting either changes
  // both; the caller names the seq row, for example FldSeq for fields.
  b.template get<&heldObject<&T::properties>>(u"Properties")
      .template prop<&T::name, &T::setName>(u"Key")
      .template prop<&T::seq, &T::setSeq>(seqName)
      .template prop<&T::name, &T::setName>(nameName);
}

template <class T>
void listMembers(ClassBuilder<T>& b, const char16_t* existName, const char16_t* enumName) {
  // listHeadMembers gets remove and exists and the name for the exists member; SetSeq and the
  // enumeration method follow, and enumerator registers newEnum as the class's enumerator too.
  listHeadMembers<&T::remove, &T::exists>(b, existName)
      .template method<&T::setSeq>(u"SetSeq")
      .template method<&T::newEnum>(enumName)
      .template enumerator<&T::newEnum>();
}

}  // namespace

// Each installTable call pairs a class name with a lambda that binds that class's members through
// ClassBuilder.
void installExtensionTables() noexcept {
  installTable<AGPExtDb>(u"AGPExtDb", [](ClassInfo& c) {
    using T = AGPExtDb;
    ClassBuilder<T>(c)
        .get<&heldObject<&T::properties>>(u"Properties")
        .get<&heldObject<&T::tables>>(u"Tables")
        .prop<&T::dbName, &T::setDbName>(u"DBName");
  });
  installTable<AGPExtDbs>(u"AGPExtDbs", [](ClassInfo& c) {
    using T = AGPExtDbs;
    // Add goes through addExtensionDb, so a refused database leaves its message; Delete is bound
    // to remove and Item straight to item.
    ClassBuilder<T>(c)
        .get<&T::curName>(u"curName")
        .method<&addExtensionDb>(u"Add")
        .method<&T::count>(u"Count")
        .method<&T::remove>(u"Delete")
        .method<&T::item>(u"Item")
        .method<&T::newEnum>(u"NewEnum_extDb")
        .enumerator<&T::newEnum>();
  });
  installTable<AGPExtProj>(u"AGPExtProj", [](ClassInfo& c) {
    using T = AGPExtProj;
    // DB and Properties are handed out as held objects through heldObject, while DBCnt is read
    // directly from the member.
    ClassBuilder<T>(c)
        .get<&heldObject<&T::db>>(u"DB")
        .get<&T::dbCnt>(u"DBCnt")
        .get<&heldObject<&T::properties>>(u"Properties");
  });
  installTable<AGPExtension>(u"AGPExtension", [](ClassInfo& c) {
    using T = AGPExtension;
    // Key and Name share the name and setName pair, so they are two names for one value.
    ClassBuilder<T>(c)
        .get<&heldObject<&T::properties>>(u"Properties")
        .get<&T::isExtended>(u"IsExtended")
        .get<&heldObject<&T::proj>>(u"PROJ")
        .prop<&T::seq, &T::setSeq>(u"Seq")
        .prop<&T::name, &T::setName>(u"Key")
        .prop<&T::name, &T::setName>(u"Name")
        .prop<&T::templateFile, &T::setTemplateFile>(u"Template")
        .prop<&T::xmlFile, &T::setXmlFile>(u"XmlFile")
        .prop<&T::enabled, &T::setEnabled>(u"Enabled");
  });
  installTable<AGPExtensions>(u"AGPExtensions", [](ClassInfo& c) {
    using T = AGPExtensions;
    // Unlike AGPExtension, where Seq is a property, here Seq is bound as a method.
    ClassBuilder<T>(c)
        .get<&T::curName>(u"curName")
        .get<&T::curSeq>(u"curSeq")
        .method<&T::add>(u"Add")
        .method<&T::count>(u"Count")
        .method<&T::remove>(u"Delete")
        .method<&T::extensionExist>(u"ExtensionExist")
        .method<&T::item>(u"Item")
        .method<&T::seq>(u"Seq")
        .method<&T::newEnum>(u"NewEnum_ext")
        .enumerator<&T::newEnum>();
  });
  installTable<AGPExtChart>(u"AGPExtChart", [](ClassInfo& c) {
    ClassBuilder<AGPExtChart> b(c);
    // Chart and field entries differ only in the names entryMembers gives their sequence and name
    // rows.
    entryMembers(b, u"ChartSeq", u"ChartName");
  });
  installTable<AGPExtField>(u"AGPExtField", [](ClassInfo& c) {
    ClassBuilder<AGPExtField> b(c);
    entryMembers(b, u"FldSeq", u"FldName");
  });
  installTable<AGPExtTable>(u"AGPExtTable", [](ClassInfo& c) {
    using T = AGPExtTable;
    ClassBuilder<T> b(c);
    // The table's own held lists come first, and entryMembers then adds the rows shared with
    // charts and fields.
    b.get<&heldObject<&T::properties>>(u"Properties")
        .get<&heldObject<&T::charts>>(u"Charts")
        .get<&heldObject<&T::fields>>(u"Fields");
    entryMembers(b, u"TblSeq", u"TblName");
  });
  installTable<AGPExtTables>(u"AGPExtTables", [](ClassInfo& c) {
    using T = AGPExtTables;
    ClassBuilder<T> b(c);
    // Tables and fields bind SetItem to setItem; charts, below, bind it to setItemExact instead.
    listMembers(b, u"TableExist", u"NewEnum_extTbl");
    b.method<&T::setItem>(u"SetItem");
  });
  installTable<AGPExtCharts>(u"AGPExtCharts", [](ClassInfo& c) {
    using T = AGPExtCharts;
    ClassBuilder<T> b(c);
    listMembers(b, u"ChartExist", u"NewEnum_extChart");
    b.method<&T::setItemExact>(u"SetItem");
  });
  installTable<AGPExtFields>(u"AGPExtFields", [](ClassInfo& c) {
    using T = AGPExtFields;
    ClassBuilder<T> b(c);
    listMembers(b, u"FieldExist", u"NewEnum_extFld");
    b.method<&T::setItem>(u"SetItem");
  });
  installTable<AGPCustomScript>(u"AGPCustomScript", [](ClassInfo& c) {
    using T = AGPCustomScript;
    // Each Script property reads and writes one slot through text and setText, templated on the
    // slot constant; the six slots from kType through kL2Key name the same keys keysOf builds, and
    // ScriptCode is one more slot beyond them.
    ClassBuilder<T>(c)
        .get<&heldObject<&T::properties>>(u"Properties")
        .prop<&T::key, &T::setKey>(u"Key")
        .prop<&T::seq, &T::setSeq>(u"Seq")
        .prop<&T::text<T::kType>, &T::setText<T::kType>>(u"ScriptType")
        .prop<&T::text<T::kCodeType>, &T::setText<T::kCodeType>>(u"ScriptCodeType")
        .prop<&T::text<T::kName>, &T::setText<T::kName>>(u"ScriptName")
        .prop<&T::text<T::kCtrlId>, &T::setText<T::kCtrlId>>(u"ScriptCtrlID")
        .prop<&T::text<T::kL1Key>, &T::setText<T::kL1Key>>(u"ScriptL1Key")
        .prop<&T::text<T::kL2Key>, &T::setText<T::kL2Key>>(u"ScriptL2Key")
        .prop<&T::text<T::kCode>, &T::setText<T::kCode>>(u"ScriptCode");
  });
  installTable<AGPCustomScripts>(u"AGPCustomScripts", [](ClassInfo& c) {
    using T = AGPCustomScripts;
    // Add, Delete, ScriptExist and ScriptItem go through the local wrappers that build the keys
    // from six arguments; Change, Count and Seq are bound directly to the collection.
    ClassBuilder<T>(c)
        .get<&T::curName>(u"curName")
        .get<&T::curSeq>(u"curSeq")
        .method<&addCustomScript>(u"Add")
        .method<&T::change>(u"Change")
        .method<&T::count>(u"Count")
        .method<&deleteCustomScript>(u"Delete")
        .method<&customScriptExist>(u"ScriptExist")
        .method<&customScriptItem>(u"ScriptItem")
        .method<&T::seq>(u"Seq")
        .method<&T::newEnum>(u"NewEnum_scrpt")
        .enumerator<&T::newEnum>();
  });
  installTable<AGPCodeBase>(u"AGPCodeBase", [](ClassInfo& c) {
    using T = AGPCodeBase;
    // Load is the only member that goes through a local wrapper, so a path with no text reaches
    // AGPCodeBase::Load as empty text.
    ClassBuilder<T>(c)
        .get<&T::curIndex>(u"curIndex")
        .get<&T::Count>(u"Count")
        .method<&T::CodeExist>(u"CodeExist")
        .method<&T::CodeSource>(u"CodeSource")
        .method<&loadCodeBase>(u"Load");
  });
}

}  // namespace vantorel::surface
