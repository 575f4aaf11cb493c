/*
 * Resolves module-level names at run time and classifies variable nodes. GlobalNode reads,
 * references or assigns its entry in the frame's globals by the entry's current kind. Under Option
 * Explicit, an undefined name raises; otherwise a reference or an assignment makes the entry a
 * variable, and a read gives a default Variant. VariableSlot::of lets hot paths reach a local,
 * parameter, field or global directly.
 */
#include "platform/vbscript/vm/value_nodes.hpp"

namespace vantorel::vbs {

namespace {

// Turns the entry into a variable, appends it to the module's variableOrder and increments the
// module's generation.
void defineVariable(Frame& f, GlobalEntry& e) {
  e.kind = EntryKind::Variable;
  ModuleState& m = f.module();
  m.variableOrder.push_back(&e);
  ++m.generation;
}

}  // namespace

VariableSlot VariableSlot::of(const ExprNode& e, bool plainOnly) {
  VariableSlot v;
  // The four node classes are final: comparing the type is enough, and much cheaper than a
  // cast that searches the class tree, which every compiled operand and argument would pay.
  const std::type_info& type = typeid(e);
  if (type == typeid(LocalNode)) {
    v.kind = Kind::Local;
    v.slot = static_cast<const LocalNode&>(e).slot;
  } else if (type == typeid(ParamNode)) {
    v.kind = Kind::Param;
    v.slot = static_cast<const ParamNode&>(e).index;
  } else if (type == typeid(FieldNode)) {
    v.kind = Kind::Field;
    v.slot = static_cast<const FieldNode&>(e).slot;
  } else if (type == typeid(GlobalNode) && !plainOnly) {
    v.kind = Kind::Global;
    v.slot = static_cast<const GlobalNode&>(e).index;
  }
  return v;
}

Variant GlobalNode::eval(Frame& f) {
  GlobalEntry& entry = f.global(index);
  switch (entry.kind) {
    case EntryKind::Variable:
    case EntryKind::Constant:
    case EntryKind::Object:
      return entry.value;
    case EntryKind::Procedure:
      // A procedure read as a value is called with no arguments, and its result is the value.
      return f.rt->call(readableProc(entry), nullptr, 0);
    case EntryKind::Class:
      raiseNamed(vberr::kTypeMismatch, entry.name);
    case EntryKind::Undefined:
      break;
  }
  if (optionExplicit) raiseNamed(vberr::kVariableUndefined, entry.name);
  return Variant();
}

Variant* GlobalNode::ref(Frame& f) {
  GlobalEntry& entry = f.global(index);
  switch (entry.kind) {
    case EntryKind::Variable:
      return &entry.value;
    case EntryKind::Undefined:
      if (optionExplicit) raiseNamed(vberr::kVariableUndefined, entry.name);
      // Without Option Explicit, taking a reference creates the variable, so later reads find it
      // defined.
      defineVariable(f, entry);
      return &entry.value;
    default:
      return nullptr;
  }
}

void GlobalNode::assign(Frame& f, Variant v, bool isSet) {
  GlobalEntry& entry = f.global(index);
  // A Let of a non-object, non-array value over a non-array variable only swaps. storeValue's
  // fixed-array check and default-value read cannot apply here, and the old value is released with
  // v.
  if (entry.kind == EntryKind::Variable && !isSet && !v.isObject() && !v.isArray() &&
      !entry.value.isArray()) {
    entry.value.swap(v);
    return;
  }
  switch (entry.kind) {
    case EntryKind::Variable:
      storeValue(entry.value, std::move(v), isSet);
      return;
    case EntryKind::Undefined:
      if (optionExplicit) raiseNamed(vberr::kVariableUndefined, entry.name);
      // The value is stored before the entry is defined, so a failing Set leaves the name
      // undefined.
      storeValue(entry.value, std::move(v), isSet);
      defineVariable(f, entry);
      return;
    case EntryKind::Procedure: {
      Variant* p = &v;
      assignThroughProperty(*f.rt, entry, isSet, &p, 1);
      return;
    }
    default:
      raiseNamed(vberr::kIllegalAssignment, entry.name);
  }
}

}  // namespace vantorel::vbs
