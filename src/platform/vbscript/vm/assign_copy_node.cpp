#include "platform/vbscript/vm/assign_copy_node.hpp"

namespace vantorel::vbs {

StmtNodePtr assignCopy(SourcePos p, const VariableSlot& target, const ExprNode& source,
                       StmtNodePtr plain) {
  const VariableSlot from = VariableSlot::of(source, /*plainOnly=*/false);
  if (!target.found()) return plain;
  using Kind = VariableSlot::Kind;
  switch (from.kind) {
    case Kind::Local:
      return std::make_unique<AssignCopyNode<Kind::Local>>(p, target, from, std::move(plain));
    case Kind::Param:
      return std::make_unique<AssignCopyNode<Kind::Param>>(p, target, from, std::move(plain));
    case Kind::Field:
      return std::make_unique<AssignCopyNode<Kind::Field>>(p, target, from, std::move(plain));
    case Kind::Global:
      return std::make_unique<AssignCopyNode<Kind::Global>>(p, target, from, std::move(plain));
    case Kind::None:
      break;
  }
  return plain;
}

}  // namespace vantorel::vbs
