/*
 * Every look-up on the empty list returns null or false, and enumeration walks an empty array. The
 * two factory functions return the installed ScriptLists' collections when one is installed, and
 * otherwise a new empty list named for the collection it replaces.
 */
#include "templates/empty_model_list.hpp"

#include <vector>

#include "platform/automation/class_info.hpp"
#include "platform/automation/enumerator.hpp"
#include "platform/automation/safe_array.hpp"

namespace vantorel {

const ClassInfo& EmptyModelList::classInfo() const noexcept {
  return MemberTable<EmptyModelList>::get(u"EmptyModelList");
}

Ref<Object> EmptyModelList::Seq(const Variant&) const {
  return nullptr;
}
Ref<Object> EmptyModelList::Item(const Variant&) const {
  return nullptr;
}
bool EmptyModelList::ExtensionExist(const Variant&) const {
  return false;
}
Ref<Object> EmptyModelList::ScriptItem(const Variant&, const Variant&, const Variant&,
                                       std::optional<Variant>, std::optional<Variant>,
                                       std::optional<Variant>) const {
  return nullptr;
}

Ref<Enumerator> EmptyModelList::newEnum() {
  // An enumerator over a zero-length array, so For Each ends before its first pass.
  return makeArrayEnumerator(Variant(SafeArray::fromValues(std::vector<Variant>{})));
}

Ref<Object> ScriptExtensionsObject(EngineSession& session) {
  if (ScriptLists* lists = Installed<ScriptLists>::get()) return lists->extensions(session);
  // With no ScriptLists installed, each call makes a new empty list.
  return makeRef<EmptyModelList>(u"AGPExtensions");
}

Ref<Object> ScriptCustomScriptsObject(EngineSession& session) {
  if (ScriptLists* lists = Installed<ScriptLists>::get()) return lists->customScripts(session);
  return makeRef<EmptyModelList>(u"AGPCustomScripts");
}

}  // namespace vantorel
