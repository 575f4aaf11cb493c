/*
 * Replaces an If whose first condition compares a variable with a whole-number literal by an
 * IfElseCompareNode specialised on the comparison and on the variable's kind. ifElseCompare tries
 * the six comparisons in turn. match checks the condition's exact type and that its left side is a
 * variable, and forKind picks the template for the slot's kind. The IfNode is moved from only when
 * a node is built.
 */
#include "platform/vbscript/vm/if_compare_node.hpp"

#include <typeinfo>

#include "platform/vbscript/runtime/operators.hpp"

namespace vantorel::vbs {

namespace {

template <opfast::Cmp C>
StmtNodePtr forKind(std::unique_ptr<IfNode>& node, const VariableSlot& v, std::int64_t literal) {
  using Kind = VariableSlot::Kind;
  switch (v.kind) {
    case Kind::Local:
      return std::make_unique<IfElseCompareNode<C, Kind::Local>>(std::move(*node), v, literal);
    case Kind::Param:
      return std::make_unique<IfElseCompareNode<C, Kind::Param>>(std::move(*node), v, literal);
    case Kind::Field:
      return std::make_unique<IfElseCompareNode<C, Kind::Field>>(std::move(*node), v, literal);
    case Kind::Global:
      return std::make_unique<IfElseCompareNode<C, Kind::Global>>(std::move(*node), v, literal);
    // A slot with no kind gives null, and the caller keeps its If untouched.
    case Kind::None:
      break;
  }
  return nullptr;
}

// The If's node when its condition is CompareConstNode<C, Slow> on a variable; null otherwise.
template <opfast::Cmp C, BinaryFn Slow>
StmtNodePtr match(std::unique_ptr<IfNode>& node, ExprNode& condition) {
  // The node class is final: a comparison of the type, not a search of the class tree.
  if (typeid(condition) != typeid(CompareConstNode<C, Slow>)) return nullptr;
  const auto& compare = static_cast<const CompareConstNode<C, Slow>&>(condition);
  // A left side that is not a variable slot, such as a call, cannot be read in place.
  if (!compare.left.var.found()) return nullptr;
  return forKind<C>(node, compare.left.var, compare.wholeLiteral());
}

}  // namespace

StmtNodePtr ifElseCompare(std::unique_ptr<IfNode>& node) {
  using opfast::Cmp;
  // Only the first branch's condition is inspected, so node must have at least one branch.
  ExprNode& c = *node->branches.front().first;
  if (auto n = match<Cmp::Eq, opEq>(node, c)) return n;
  if (auto n = match<Cmp::Ne, opNe>(node, c)) return n;
  if (auto n = match<Cmp::Lt, opLt>(node, c)) return n;
  if (auto n = match<Cmp::Le, opLe>(node, c)) return n;
  if (auto n = match<Cmp::Gt, opGt>(node, c)) return n;
  return match<Cmp::Ge, opGe>(node, c);
}

}  // namespace vantorel::vbs
