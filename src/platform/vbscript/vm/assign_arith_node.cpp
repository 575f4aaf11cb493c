/*
 * Turns `local = a op b` into an AssignLocalArithNode when value is an EvaluatedArithNode for Add,
 * Sub, Mul, Mod or IntDiv. assignLocalArith tries each operator in turn, and match takes ownership
 * of value only after its exact type has matched. A failed try therefore leaves value whole for
 * the next try or for the caller.
 */
#include "platform/vbscript/vm/assign_arith_node.hpp"

#include <typeinfo>

#include "platform/vbscript/runtime/operators.hpp"

namespace vantorel::vbs {

namespace {

template <opfast::Arith A, BinaryFn Slow>
StmtNodePtr match(SourcePos p, std::int32_t slot, ExprNodePtr& value) {
  // The node class is final: a comparison of the type, not a search of the class tree.
  const ExprNode& given = *value;
  if (typeid(given) != typeid(EvaluatedArithNode<A, Slow>)) return nullptr;
  // The exact typeid match makes this static_cast valid, and ownership moves only now.
  std::unique_ptr<EvaluatedArithNode<A, Slow>> node(
      static_cast<EvaluatedArithNode<A, Slow>*>(value.release()));
  return std::make_unique<AssignLocalArithNode<A, Slow>>(p, slot, std::move(node));
}

}  // namespace

StmtNodePtr assignLocalArith(SourcePos p, std::int32_t slot, ExprNodePtr& value) {
  using opfast::Arith;
  if (auto n = match<Arith::Add, opAdd>(p, slot, value)) return n;
  if (auto n = match<Arith::Sub, opSub>(p, slot, value)) return n;
  if (auto n = match<Arith::Mul, opMul>(p, slot, value)) return n;
  if (auto n = match<Arith::Mod, opMod>(p, slot, value)) return n;
  // The last try gives null when no operator matched, with value still the caller's.
  return match<Arith::IntDiv, opIntDiv>(p, slot, value);
}

}  // namespace vantorel::vbs
