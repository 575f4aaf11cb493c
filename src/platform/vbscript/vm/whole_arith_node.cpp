// The whole-number arithmetic nodes, one for each operator and each pairing of operand kinds.
#include "platform/vbscript/vm/whole_arith_node.hpp"

namespace vantorel::vbs {

bool WholeOperand::of(const ExprNode& e, WholeOperand& out) {
  if (const auto* nested = dynamic_cast<const WholeArithBase*>(&e)) {
    out.kind = WholeKind::Nested;
    out.nested = nested;
    return true;
  }
  if (const Variant* fixed = fixedValue(e)) {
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
      out.entry = v.entry;
      return true;
    case VariableSlot::Kind::None:
      break;
  }
  return false;
}

namespace {

using opfast::Arith;

template <Arith A, WholeKind L>
ExprNodePtr withRight(SourcePos p, const WholeOperand& l, const WholeOperand& r,
                      ExprNodePtr general) {
  switch (r.kind) {
    case WholeKind::Local:
      return std::make_unique<WholeArithNode<A, L, WholeKind::Local>>(p, l, r, std::move(general));
    case WholeKind::Param:
      return std::make_unique<WholeArithNode<A, L, WholeKind::Param>>(p, l, r, std::move(general));
    case WholeKind::Field:
      return std::make_unique<WholeArithNode<A, L, WholeKind::Field>>(p, l, r, std::move(general));
    case WholeKind::Global:
      return std::make_unique<WholeArithNode<A, L, WholeKind::Global>>(p, l, r, std::move(general));
    case WholeKind::Literal:
      return std::make_unique<WholeArithNode<A, L, WholeKind::Literal>>(p, l, r,
                                                                        std::move(general));
    case WholeKind::Nested:
      return std::make_unique<WholeArithNode<A, L, WholeKind::Nested>>(p, l, r, std::move(general));
  }
  return general;
}

template <Arith A>
ExprNodePtr withLeft(SourcePos p, const WholeOperand& l, const WholeOperand& r,
                     ExprNodePtr general) {
  switch (l.kind) {
    case WholeKind::Local:
      return withRight<A, WholeKind::Local>(p, l, r, std::move(general));
    case WholeKind::Param:
      return withRight<A, WholeKind::Param>(p, l, r, std::move(general));
    case WholeKind::Field:
      return withRight<A, WholeKind::Field>(p, l, r, std::move(general));
    case WholeKind::Global:
      return withRight<A, WholeKind::Global>(p, l, r, std::move(general));
    case WholeKind::Literal:
      return withRight<A, WholeKind::Literal>(p, l, r, std::move(general));
    case WholeKind::Nested:
      return withRight<A, WholeKind::Nested>(p, l, r, std::move(general));
  }
  return general;
}

}  // namespace

ExprNodePtr wholeArith(Arith op, SourcePos p, const WholeOperand* left, const WholeOperand* right,
                       ExprNodePtr general) {
  if (!left || !right) return general;
  // A division by a literal 0 always raises: the ordinary node's alone.
  const bool divides = op == Arith::Mod || op == Arith::IntDiv;
  if (divides && right->kind == WholeKind::Literal && right->literal == 0) return general;
  switch (op) {
    case Arith::Add:
      return withLeft<Arith::Add>(p, *left, *right, std::move(general));
    case Arith::Sub:
      return withLeft<Arith::Sub>(p, *left, *right, std::move(general));
    case Arith::Mul:
      return withLeft<Arith::Mul>(p, *left, *right, std::move(general));
    case Arith::Mod:
      return withLeft<Arith::Mod>(p, *left, *right, std::move(general));
    case Arith::IntDiv:
      return withLeft<Arith::IntDiv>(p, *left, *right, std::move(general));
  }
  return general;
}

}  // namespace vantorel::vbs
