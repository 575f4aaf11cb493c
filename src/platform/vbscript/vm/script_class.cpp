/*
 * Runs classes written in script as automation objects, and holds the indexed read and write rules
 * and the Let value rule that their members share with other callers. create puts the fields in
 * the same allocation, right after the object. instantiate then fills the array fields and runs
 * Class_Initialize. invoke maps a dispatch id to a member and passes it to invokeScriptMember,
 * which handles a field, a method or a property. Members run in the runtime the class is bound to,
 * which is held only weakly: once it is gone, invoke raises an error and initialize or terminate
 * are skipped.
 */
#include "platform/vbscript/vm/script_class.hpp"

#include <new>

#include "platform/automation/safe_array.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel::vbs {

namespace {

// The most subscripts accepted, so the indexes fit a stack array; more raise subscript out of
// range.
constexpr std::size_t kMaxRank = 60;

// The caller must give out room for args.size() entries; callers check against kMaxRank first.
void indexesOf(CallArgs args, std::int32_t* out) {
  for (std::size_t i = 0; i < args.size(); ++i) out[i] = toLong(args[i]);
}

// The value goes after the indexes, where invokeScriptMember looks for a Let or Set value, and
// every argument is passed by reference.
Variant invokeWithValue(Object& o, DispId id, std::uint8_t flags, CallArgs args, Variant& value) {
  ArgBuffer buf(args.size() + 1);
  for (std::size_t i = 0; i < args.size(); ++i) buf.setRef(i, &args[i]);
  buf.setRef(args.size(), &value);
  return o.invoke(id, flags, buf.args());
}

}  // namespace

// Non-objects pass through unchanged; Nothing raises object variable not set; any other object
// gives its default value.
Variant letValue(Variant v) {
  if (!v.isObject()) return v;
  if (v.isNothing()) raiseVbError(vberr::kObjectVariableNotSet);
  return defaultValue(v);
}

// An array takes up to kMaxRank subscripts, each converted to Long; an object is called through
// kDispIdValue as method or get; any other value allows only zero arguments and is returned as it
// is.
Variant indexValue(const Variant& base, CallArgs args) {
  if (base.isArray()) {
    if (args.size() > kMaxRank) raiseVbError(vberr::kSubscriptOutOfRange);
    std::int32_t idx[kMaxRank];
    indexesOf(args, idx);
    return base.arrayValue().at(std::span<const std::int32_t>(idx, args.size()));
  }
  if (base.isObject()) {
    if (base.isNothing()) raiseVbError(vberr::kObjectVariableNotSet);
    return base.objectValue()->invoke(kDispIdValue, kInvokeMethod | kInvokeGet, args);
  }
  if (args.size() == 0) return base;
  raiseVbError(vberr::kTypeMismatch);
}

void assignIndexed(Variant& base, CallArgs args, Variant value, bool isSet) {
  if (base.isArray()) {
    if (args.size() > kMaxRank) raiseVbError(vberr::kSubscriptOutOfRange);
    std::int32_t idx[kMaxRank];
    indexesOf(args, idx);
    // Set requires an object; Let turns an object into its default value before the store.
    if (isSet) {
      if (!value.isObject()) raiseVbError(vberr::kObjectRequired);
    } else {
      value = letValue(std::move(value));
    }
    base.arrayForWrite().at(std::span<const std::int32_t>(idx, args.size())) = std::move(value);
    return;
  }
  if (base.isObject()) {
    if (base.isNothing()) raiseVbError(vberr::kObjectVariableNotSet);
    // keep holds a reference for the call, so the object outlives it even if the member replaces
    // base.
    Ref<Object> keep(base.objectValue());
    invokeWithValue(*keep, kDispIdValue, isSet ? kInvokeSet : kInvokeLet, args, value);
    return;
  }
  raiseVbError(vberr::kTypeMismatch);
}

Ref<ScriptObject> ScriptObject::create(std::shared_ptr<const BoundClass> cls) {
  const auto n = static_cast<std::size_t>(cls->def->numFields);
  // One block holds the object and then numFields Variants; with 3 fields it is
  // sizeof(ScriptObject) + 3 * sizeof(Variant).
  void* mem = ::operator new(sizeof(ScriptObject) + n * sizeof(Variant));
  auto* fields = reinterpret_cast<Variant*>(static_cast<char*>(mem) + sizeof(ScriptObject));
  // The fields are built before the object; the destructor destroys them and the class's operator
  // delete frees the whole block.
  for (std::size_t i = 0; i < n; ++i) new (fields + i) Variant();
  return Ref<ScriptObject>(new (mem) ScriptObject(std::move(cls)));
}

ScriptObject::ScriptObject(std::shared_ptr<const BoundClass> cls)
    : def_(cls->def.get()), bound_(std::move(cls)) {}

ScriptObject::~ScriptObject() {
  // The fields are destroyed in reverse order of construction.
  for (std::int32_t i = def_->numFields; i-- > 0;) fields()[i].~Variant();
}

// A linked list of instances is released in a loop, not one nested destructor per node.
void ScriptObject::detachHeld(std::vector<Variant>& held) noexcept {
  for (std::int32_t i = 0; i < def_->numFields; ++i) {
    // Only fields that hold a container are moved into held; the other fields are left for the
    // destructor.
    if (fields()[i].holdsContainer()) held.push_back(std::move(fields()[i]));
  }
}

void ScriptObject::terminate() noexcept {
  if (!def_->terminate) return;
  // If the runtime is already gone, Class_Terminate is skipped.
  std::shared_ptr<Runtime> rt = bound_->runtime.lock();
  if (!rt) return;
  try {
    rt->call(*def_->terminate, globals(), this, nullptr, 0);
  } catch (...) {
    // An error in Class_Terminate has nowhere to go: the release that ran it cannot fail.
  }
}

Variant ScriptObject::invoke(DispId id, std::uint8_t flags, CallArgs args) {
  const ClassMember* m = nullptr;
  // kDispIdValue selects the default member, if there is one; positive ids are 1-based into
  // byDispId, so id 1 reads byDispId[0]. Other ids, and a value call with no default member, raise
  // not supported.
  if (id == kDispIdValue) {
    if (def_->defaultMember >= 0) m = &def_->members[static_cast<std::size_t>(def_->defaultMember)];
  } else if (id > 0 && static_cast<std::size_t>(id) <= def_->byDispId.size()) {
    m = &def_->members[static_cast<std::size_t>(def_->byDispId[static_cast<std::size_t>(id) - 1])];
  }
  if (!m) raiseVbError(vberr::kNotSupported);
  std::shared_ptr<Runtime> rt = bound_->runtime.lock();
  if (!rt) raiseVbError(vberr::kObjectRequired);
  // Holds this for the call, so a member that drops the last outside reference does not destroy
  // the object while it runs.
  Ref<ScriptObject> keep(this);
  // Passes pointers to the caller's Variants, so by-reference parameters write back to them.
  ArgBuffer buf(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) buf.setRef(i, &args[i]);
  return invokeScriptMember(*rt, *this, *m, flags, buf.ptrs(), buf.size());
}

Variant invokeScriptMember(Runtime& rt, ScriptObject& obj, const ClassMember& m, std::uint8_t flags,
                           Variant* const* args, std::size_t n, Variant* temps) {
  // A call without the Method or Get bit is taken as a Let or a Set.
  const bool reading = flags & (kInvokeMethod | kInvokeGet);
  switch (m.kind) {
    case ClassMember::Kind::Field: {
      Variant& f = obj.field(m.slot);
      CallArgs ca(std::span<Variant* const>(args, n));
      if (reading) return n == 0 ? f : indexValue(f, ca);
      if (n == 0) raiseVbError(vberr::kWrongArgumentCount);
      const bool isSet = flags & kInvokeSet;
      // With one argument, that argument is the value; with more, the last is the value and the
      // rest are indexes, so f(1, 2) = v gives n = 3.
      if (n == 1) {
        if (isSet) {
          if (!args[0]->isObject()) raiseVbError(vberr::kObjectRequired);
          f = *args[0];
        } else {
          f = letValue(*args[0]);
        }
      } else {
        assignIndexed(f, ca.first(n - 1), *args[n - 1], isSet);
      }
      return Variant();
    }
    case ClassMember::Kind::Method:
      if (!reading) raiseVbError(vberr::kNotSupported);
      if (n > 0 && m.method->numParams() == 0) {
        // f(1) where f takes nothing: the index applies to what f returns.
        return indexValue(rt.call(*m.method, obj.globals(), &obj, nullptr, 0),
                          CallArgs(std::span<Variant* const>(args, n)));
      }
      return rt.call(*m.method, obj.globals(), &obj, args, n, temps);
    case ClassMember::Kind::Property: {
      Procedure* p = nullptr;
      // Set uses Property Set and falls back to Let; Let uses Property Let and falls back to Set.
      if (reading) {
        p = m.get;
      } else if (flags & kInvokeSet) {
        p = m.set ? m.set : m.let;
      } else {
        p = m.let ? m.let : m.set;
      }
      if (!p) raiseVbError(vberr::kNotSupported);
      if (reading && n > 0 && p->numParams() == 0) {
        return indexValue(rt.call(*p, obj.globals(), &obj, nullptr, 0),
                          CallArgs(std::span<Variant* const>(args, n)));
      }
      return rt.call(*p, obj.globals(), &obj, args, n, temps);
    }
  }
  raiseVbError(vberr::kNotSupported);
}

Ref<ScriptObject> instantiate(const std::shared_ptr<const BoundClass>& cls) {
  Ref<ScriptObject> obj = ScriptObject::create(cls);
  const ClassDef& def = *cls->def;
  // Array fields get their SafeArrays, each dimension 0 to ub, before Class_Initialize runs, so
  // the initializer already sees them.
  for (const FieldInit& init : def.fieldInits) {
    std::vector<ArrayBound> bounds;
    for (std::int32_t ub : init.upperBounds) bounds.push_back(boundFromZeroTo(ub));
    Ref<SafeArray> arr(new SafeArray(std::move(bounds)));
    // Only a field declared dynamic stays resizable; ReDim refuses one marked fixed.
    arr->setFixed(!init.dynamicArray);
    obj->field(init.slot) = Variant(arr);
  }
  if (def.initialize) {
    std::shared_ptr<Runtime> rt = cls->runtime.lock();
    // Without a runtime, Class_Initialize is skipped and the object is still returned.
    if (rt) rt->call(*def.initialize, cls->link->entries(), obj.get(), nullptr, 0);
  }
  return obj;
}

}  // namespace vantorel::vbs
