/*
 * assignCopy picks an AssignCopyNode instantiation by the source variable's kind, and also by the
 * target's kind when the target is a local. Parameter, field and module-level targets share the
 * None instantiation. A target not found, or a source that is no variable of the four kinds, gets
 * the plain statement back unchanged.
 */
#include "platform/vbscript/vm/assign_copy_node.hpp"

namespace vantorel::vbs {

namespace {

// The node for a target of kind T and any source.
template <VariableSlot::Kind T>
StmtNodePtr assignCopyTo(SourcePos p, const VariableSlot& target, const VariableSlot& from,
                         StmtNodePtr& plain) {
  using Kind = VariableSlot::Kind;
  switch (from.kind) {
    case Kind::Local:
      return std::make_unique<AssignCopyNode<Kind::Local, T>>(p, target, from, std::move(plain));
    case Kind::Param:
      return std::make_unique<AssignCopyNode<Kind::Param, T>>(p, target, from, std::move(plain));
    case Kind::Field:
      return std::make_unique<AssignCopyNode<Kind::Field, T>>(p, target, from, std::move(plain));
    case Kind::Global:
      return std::make_unique<AssignCopyNode<Kind::Global, T>>(p, target, from, std::move(plain));
    // The source is no variable, so the copy node has nothing to read directly.
    case Kind::None:
      break;
  }
  // Reached only for a None source; plain is handed back, since the caller passed it by value.
  return std::move(plain);
}

}  // namespace

StmtNodePtr assignCopy(SourcePos p, const VariableSlot& target, const ExprNode& source,
                       StmtNodePtr plain) {
  const VariableSlot from = VariableSlot::of(source, /*plainOnly=*/false);
  // from is computed before this test but is unused when the target is not found.
  if (!target.found()) return plain;
  if (target.kind == VariableSlot::Kind::Local) {
    return assignCopyTo<VariableSlot::Kind::Local>(p, target, from, plain);
  }
  // Param, Field and Global targets share this instantiation; the node resolves their slot through
  // variableIn<None> on each exec.
  return assignCopyTo<VariableSlot::Kind::None>(p, target, from, plain);
}

}  // namespace vantorel::vbs
