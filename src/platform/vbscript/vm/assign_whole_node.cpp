/*
 * assignWhole wraps `target = value` in an AssignWholeNode for the target's kind when value is
 * whole-number arithmetic. The plain statement goes into the node as its fallback. The node keeps
 * only a reference to value, so value must live as long as the node does.
 */
#include "platform/vbscript/vm/assign_whole_node.hpp"

namespace vantorel::vbs {

StmtNodePtr assignWhole(SourcePos p, const VariableSlot& target, const ExprNode& value,
                        StmtNodePtr plain) {
  // A dynamic_cast accepts every class derived from WholeArithBase, not just one exact type.
  const auto* whole = dynamic_cast<const WholeArithBase*>(&value);
  if (!whole) return plain;
  using Kind = VariableSlot::Kind;
  switch (target.kind) {
    case Kind::Local:
      return std::make_unique<AssignWholeNode<Kind::Local>>(p, target, *whole, std::move(plain));
    case Kind::Param:
      return std::make_unique<AssignWholeNode<Kind::Param>>(p, target, *whole, std::move(plain));
    case Kind::Field:
      return std::make_unique<AssignWholeNode<Kind::Field>>(p, target, *whole, std::move(plain));
    case Kind::Global:
      return std::make_unique<AssignWholeNode<Kind::Global>>(p, target, *whole, std::move(plain));
    // The target is no variable, so only the plain assignment can serve.
    case Kind::None:
      break;
  }
  return plain;
}

}  // namespace vantorel::vbs
