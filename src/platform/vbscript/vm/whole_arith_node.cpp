// The whole-number arithmetic nodes, one for each operator and each pairing of operand kinds.
#include "platform/vbscript/vm/whole_arith_node.hpp"

namespace vantorel::vbs {

// Tries three readings in order: whole-number arithmetic, then a fixed value, then a variable
// slot. Nested arithmetic that is a variable with a literal under + - * becomes Simple; other
// arithmetic stays Nested, pointing at its node. Offsets are the slot index times the size of what
// wholeVariable steps over. For example, local slot 3 gives 3 * sizeof(Variant), while parameter
// slot 3 gives 3 * sizeof(Variant*). On false, out may be partly written.
bool WholeOperand::of(const ExprNode& e, WholeOperand& out) {
  if (const WholeArithBase* nested = e.asWholeArith()) {
    // Simple is tried first so that `i * 3` as an operand is computed in place instead of through
    // a virtual whole() call.
    if (nested->simple(out)) return true;
    out.kind = WholeKind::Nested;
    out.nested = nested;
    return true;
  }
  if (const Variant* fixed = fixedValue(e)) {
    // A fixed value that smallInt rejects (text, a Double) ends the attempt; the variable path is
    // not tried for it.
    if (!opfast::smallInt(*fixed, out.literal, out.literalInteger)) return false;
    out.kind = WholeKind::Literal;
    return true;
  }
  const VariableSlot v = VariableSlot::of(e, /*plainOnly=*/false);
  const auto scaled = [&](std::size_t size) {
    return static_cast<std::ptrdiff_t>(v.slot) * static_cast<std::ptrdiff_t>(size);
  };
  switch (v.kind) {
    case VariableSlot::Kind::Local:
      out.kind = WholeKind::Local;
      out.offset = scaled(sizeof(Variant));
      return true;
    case VariableSlot::Kind::Param:
      out.kind = WholeKind::Param;
      out.offset = scaled(sizeof(Variant*));
      return true;
    case VariableSlot::Kind::Field:
      out.kind = WholeKind::Field;
      out.offset = scaled(sizeof(Variant));
      return true;
    case VariableSlot::Kind::Global:
      out.kind = WholeKind::Global;
      out.offset = scaled(sizeof(GlobalEntry*));
      return true;
    case VariableSlot::Kind::None:
      break;
  }
  return false;
}

using opfast::Arith;

ExprNodePtr wholeArith(Arith op, SourcePos p, const WholeOperand* left, const WholeOperand* right,
                       ExprNodePtr general) {
  // A null side means that operand was none of the whole kinds.
  if (!left || !right) return general;
  // A division by a literal 0 always raises: the ordinary node's alone.
  const bool divides = op == Arith::Mod || op == Arith::IntDiv;
  // For example, `x Mod 0` keeps the ordinary node, which raises the error. WholeOperation's
  // FixedModulus is also only built from a nonzero literal.
  if (divides && right->kind == WholeKind::Literal && right->literal == 0) return general;
  switch (op) {
    case Arith::Add:
      return makeWholeArith<Arith::Add>(p, *left, *right, std::move(general));
    case Arith::Sub:
      return makeWholeArith<Arith::Sub>(p, *left, *right, std::move(general));
    case Arith::Mul:
      return makeWholeArith<Arith::Mul>(p, *left, *right, std::move(general));
    case Arith::Mod:
      return makeWholeArith<Arith::Mod>(p, *left, *right, std::move(general));
    case Arith::IntDiv:
      return makeWholeArith<Arith::IntDiv>(p, *left, *right, std::move(general));
  }
  return general;
}

// Applies only when value is itself a whole-number node and target resolved to a slot. The new
// statement copies value's operation, whose nested operands stay owned by plain, which it keeps as
// its fallback.
StmtNodePtr assignWhole(SourcePos p, const VariableSlot& target, const ExprNode& value,
                        StmtNodePtr plain) {
  const WholeArithBase* whole = value.asWholeArith();
  if (!whole || !target.found()) return plain;
  return whole->assignment(p, target, std::move(plain));
}

}  // namespace vantorel::vbs
