/*
 * Resolves and dispatches the members of a class table: names map to ids that index members_ from
 * one, define grows the table on first mention, and invoke tries a member's entry points by call
 * kind. boundRead gives a caller the same Method or Get choice ahead of time; the enumerator has
 * its own id and also a "_NewEnum" member.
 */
#include "platform/automation/class_info.hpp"

#include "platform/automation/automation_error.hpp"
#include "platform/automation/enumerator.hpp"

namespace vantorel {

namespace {

Variant enumeratorGetter(Object& self, CallArgs args) {
  // The enumerator takes no arguments.
  if (args.size() != 0) raiseVbError(vberr::kWrongArgumentCount);
  return Variant(self.newEnum());
}

}  // namespace

DispId ClassInfo::find(std::u16string_view name) const noexcept {
  auto it = byName_.find(name);
  return it == byName_.end() ? kDispIdUnknown : it->second;
}

const MemberInfo* ClassInfo::member(DispId id) const noexcept {
  // Without a default member kDispIdValue becomes kDispIdUnknown and is checked like any other id.
  if (id == kDispIdValue) id = defaultId_;
  // Ids start at 1: id 3 names members_[2], and 0, negatives or ids past the end give nullptr.
  if (id <= 0 || static_cast<std::size_t>(id) > members_.size()) return nullptr;
  return &members_[static_cast<std::size_t>(id) - 1];
}

MemberInfo& ClassInfo::define(std::u16string_view name) {
  // A name defined again, in any letter case, returns the existing member, keeping its id and
  // place.
  if (DispId id = find(name); id != kDispIdUnknown)
    return members_[static_cast<std::size_t>(id) - 1];
  // The reference into members_ stays valid only until the next emplace_back.
  MemberInfo& m = members_.emplace_back();
  m.name = std::u16string(name);
  m.id = static_cast<DispId>(members_.size());
  // The map keys on the member's own copy of the name; ids follow definition order, so the third
  // new name gets 3.
  byName_.emplace(m.name, m.id);
  return m;
}

void ClassInfo::setDefaultMember(std::u16string_view name) {
  // Defining the member if needed lets the default be named before its entry points are bound.
  defaultId_ = define(name).id;
}

void ClassInfo::setEnumerator(EnumThunk thunk) noexcept {
  enumerator_ = thunk;
  // Scripts and hosts may also ask for the enumerator by its member name.
  MemberInfo& m = define(u"_NewEnum");
  // Both entry points are set so that a Method call and a Get read each reach the enumerator.
  m.get = &enumeratorGetter;
  m.method = &enumeratorGetter;
}

BoundRead ClassInfo::boundRead(DispId id) const noexcept {
  // The new enumerator has its own way through invoke.
  const MemberInfo* m = id == kDispIdNewEnum ? nullptr : member(id);
  if (!m) return {};
  // The order invoke tries them in for Method | Get.
  if (m->method) return {m->method, nullptr, nullptr, 0, m->siteMethod};
  if (m->get) return {nullptr, m->get, nullptr, 0};
  if (m->slotGet) return {nullptr, nullptr, m->slotGet, m->slot};
  return {};
}

Variant ClassInfo::invoke(Object& self, DispId id, std::uint8_t flags, CallArgs args) const {
  if (id == kDispIdNewEnum) {
    if (!enumerator_) raiseVbError(vberr::kNotSupported);
    return enumeratorGetter(self, args);
  }
  const MemberInfo* m = member(id);
  if (!m) raiseVbError(vberr::kNotSupported);
  // A method wins only when Method is asked; a pure Get tries get, then slotGet, and last the
  // method, so a property read still reaches a member that is only a method.
  if (flags & (kInvokeMethod | kInvokeGet)) {
    if ((flags & kInvokeMethod) && m->method) return m->method(self, args);
    if (m->get) return m->get(self, args);
    if (m->slotGet) return m->slotGet(self, args, m->slot);
    if (m->method) return m->method(self, args);
  }
  if (flags & kInvokeSet) {
    // With both Set and Let flags, set is tried first.
    if (m->set) return m->set(self, args);
  }
  if (flags & kInvokeLet) {
    if (m->let) return m->let(self, args);
  }
  // slotLet serves Let and Set alike when the member has neither let nor set.
  if ((flags & (kInvokeLet | kInvokeSet)) && m->slotLet) return m->slotLet(self, args, m->slot);
  // A property assignment the member does not take, or a call of a write-only property.
  raiseVbError((flags & (kInvokeLet | kInvokeSet)) ? vberr::kWrongArgumentCount
                                                   : vberr::kNotSupported);
}

}  // namespace vantorel
