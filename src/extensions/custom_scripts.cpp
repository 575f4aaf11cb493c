/*
 * Keeps the session's custom scripts. Each AGPCustomScript stores its six keys, its code and its
 * sequence number in a property bag built from scriptCatalog. AGPCustomScripts files each script
 * under storageKey, and add, item, remove and change all find scripts through that key.
 * CustomScriptKey builds the underscore-joined name kept in curName_ and on each item. item and
 * add also set curSeq_ and curName_, which act as a cursor that curSeq reads. remove closes the
 * gap in sequence numbers before it drops a script.
 */
#include "extensions/custom_scripts.hpp"

#include "foundation/engine_session.hpp"
#include "model/model_items.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

namespace {

const SettingCatalog& scriptCatalog() {
  static const SettingCatalog catalog{
      {u"Seq", u"Integer", false, 0, false, false},
      {u"ScriptType", u"String", false, 0, true, true},
      {u"ScriptCodeType", u"String", false, 0, true, true},
      {u"ScriptName", u"String", false, 0, true, true},
      {u"ScriptCtrlID", u"String", false, 0, true, true},
      {u"ScriptL1Key", u"String", false, 0, true, true},
      {u"ScriptL2Key", u"String", false, 0, true, true},
      {u"ScriptCode", u"String", false, 0, false, true},
  };
  return catalog;
}

// Each part behind its length, so that no text of one part can pass for a separator.
void appendPart(std::u16string& key, std::u16string_view part) {
  const std::string digits = std::to_string(part.size());
  key.append(digits.begin(), digits.end());
  key.push_back(u':');
  key.append(part);
}

// Type, code type and name must all be set; the control id and the two level keys may be empty.
bool refused(const CustomScriptKeys& keys) {
  return keys.type.empty() || keys.codeType.empty() || keys.name.empty();
}

}  // namespace

// The joined name used for curName_ and the item key. It is not the lookup key: storageKey is.
std::u16string CustomScriptKey(const CustomScriptKeys& k) {
  return k.type + u"_" + k.codeType + u"_" + k.name + u"_" + k.ctrlId + u"_" + k.l1Key + u"_" +
         k.l2Key;
}

// ---- AGPCustomScript ----

AGPCustomScript::AGPCustomScript() : properties_(makeRef<AGProperties>(scriptCatalog())) {}

const ClassInfo& AGPCustomScript::classInfo() const noexcept {
  return MemberTable<AGPCustomScript>::get(u"AGPCustomScript");
}

std::int16_t AGPCustomScript::seq() const {
  return storedSeq(properties_->setting(kSeq));
}

void AGPCustomScript::setSeq(std::int16_t seq) {
  properties_->setting(kSeq) = Variant(seq);
}

CustomScriptKeys AGPCustomScript::keys() const {
  return {text<kType>(),   text<kCodeType>(), text<kName>(),
          text<kCtrlId>(), text<kL1Key>(),    text<kL2Key>()};
}

void AGPCustomScript::setKeys(const CustomScriptKeys& keys) {
  setText<kType>(keys.type);
  setText<kCodeType>(keys.codeType);
  setText<kName>(keys.name);
  setText<kCtrlId>(keys.ctrlId);
  setText<kL1Key>(keys.l1Key);
  setText<kL2Key>(keys.l2Key);
}

std::u16string AGPCustomScript::code() const {
  return text<kCode>();
}

void AGPCustomScript::setCode(const std::u16string& code) {
  setText<kCode>(code);
}

// ---- AGPCustomScripts ----

AGPCustomScripts::AGPCustomScripts() {
  // The storage key carries its own case rule.
  items().setCompareMode(0);
}

const ClassInfo& AGPCustomScripts::classInfo() const noexcept {
  return MemberTable<AGPCustomScripts>::get(u"AGPCustomScripts");
}

// Type, code type, name and control id are lower-cased, but l1Key and l2Key keep their case. So
// scripts whose level keys differ only in letter case are separate entries.
std::u16string AGPCustomScripts::storageKey(const CustomScriptKeys& k) {
  std::u16string key;
  appendPart(key, toLower(k.type));
  appendPart(key, toLower(k.codeType));
  appendPart(key, toLower(k.name));
  appendPart(key, toLower(k.ctrlId));
  appendPart(key, k.l1Key);
  appendPart(key, k.l2Key);
  return key;
}

std::u16string AGPCustomScripts::curSeq() const {
  return seqText(curSeq_);
}

// Keys already held only move the cursor (item sets curSeq_ too). A new script takes its sequence
// number from the count before it is appended.
bool AGPCustomScripts::add(const CustomScriptKeys& keys) {
  if (refused(keys)) return false;
  if (item(keys)) {
    curName_ = CustomScriptKey(keys);
    return true;
  }
  const std::int16_t seq = nextSeq(count());
  auto script = makeRef<AGPCustomScript>();
  script->setKeys(keys);
  append(script, storageKey(keys));
  script->setSeq(seq);
  curName_ = CustomScriptKey(keys);
  curSeq_ = seq;
  return true;
}

// This compares the lower-cased joined names of all scripts, and only after an exact lookup by
// these keys has failed.
bool AGPCustomScripts::heldInOtherCase(const CustomScriptKeys& keys) const {
  if (refused(keys) || exists(keys)) return false;
  const std::u16string wanted = toLower(CustomScriptKey(keys));
  for (std::int32_t i = 0; i < count(); ++i) {
    if (toLower(CustomScriptKey(at(static_cast<std::size_t>(i)).keys())) == wanted) return true;
  }
  return false;
}

// Renames l1Key in every script whose l1Key equals oldName exactly, case included. A script whose
// new storage key is already taken is left as it was and makes the result false, while the others
// still move. An empty name is refused, and an unchanged name is true at once.
bool AGPCustomScripts::change(const std::u16string& oldName, const std::u16string& newName) {
  if (oldName.empty() || newName.empty()) return false;
  if (oldName == newName) return true;
  bool allMoved = true;
  for (std::int32_t i = 0; i < count(); ++i) {
    AGPCustomScript& script = at(static_cast<std::size_t>(i));
    CustomScriptKeys keys = script.keys();
    if (keys.l1Key != oldName) continue;
    const std::u16string oldKey = storageKey(keys);
    keys.l1Key = newName;
    const std::u16string newKey = storageKey(keys);
    if (find(newKey)) {
      allMoved = false;
      continue;
    }
    // The collection is rekeyed first, and then the stored level key and the item's joined name
    // are updated, so lookup key and keys stay in step.
    items().changeKey(oldKey, newKey);
    script.setText<AGPCustomScript::kL1Key>(newName);
    script.setKey(CustomScriptKey(keys));
  }
  return allMoved;
}

bool AGPCustomScripts::remove(const CustomScriptKeys& keys) {
  if (refused(keys)) return false;
  AGPCustomScript* script = item(keys);
  if (!script) return false;
  // The Ref keeps the script valid for the rest of the call, through the renumbering and after
  // removeItem.
  Ref<AGPCustomScript> hold(script);
  closeSeqGap(script->seq(), &AGPCustomScript::seq, [](AGPCustomScript& s, std::int16_t n) {
    // A script that cannot be renumbered is skipped, so one failure does not stop the removal.
    ignoringErrors([&] { s.setSeq(lowerSeq(n)); });
  });
  removeItem(*script);
  return true;
}

AGPCustomScript* AGPCustomScripts::item(const CustomScriptKeys& keys) {
  AGPCustomScript* script = find(storageKey(keys));
  if (!script) return nullptr;
  curSeq_ = script->seq();
  curName_ = CustomScriptKey(keys);
  return script;
}

// Looks a script up by its sequence number, not by its position in the collection.
Ref<AGPCustomScript> AGPCustomScripts::seq(std::int16_t index) const {
  return Ref<AGPCustomScript>(firstWithSeq(index, &AGPCustomScript::seq));
}

AGPCustomScripts& SharedCustomScripts(EngineSession& session) {
  return sharedObject<AGPCustomScripts>(session.customScripts);
}

}  // namespace vantorel
