#pragma once
// `x = F(a) + G(b)` for a local x (a Function's result, `Fib = Fib(n - 1) + Fib(n - 2)`): the
// operator over the two calls runs inside the assignment, one node call fewer on a path that
// recursion takes at every level.
#include <memory>

#include "platform/vbscript/vm/operator_nodes.hpp"
#include "platform/vbscript/vm/value_nodes.hpp"

namespace vantorel::vbs {

template <opfast::Arith A, BinaryFn Slow>
struct AssignLocalArithNode final : StmtNode {
  AssignLocalArithNode(SourcePos p, std::int32_t s, std::unique_ptr<EvaluatedArithNode<A, Slow>> v)
      : StmtNode(p), slot(s), value(std::move(v)) {}
  Flow exec(Frame& f) override {
    Variant& dst = f.vals[slot];
    refuseFixedTarget(dst);
    // Arithmetic gives no array, so there is nothing of an assigned array to unfix.
    value->compute(f, opfast::Into{dst});
    return Flow::Normal;
  }
  std::int32_t slot;
  std::unique_ptr<EvaluatedArithNode<A, Slow>> value;
};

// The statement for `local = value` when value is an operator over two evaluated operands
// (value moved from); null, with nothing moved, otherwise.
StmtNodePtr assignLocalArith(SourcePos p, std::int32_t slot, ExprNodePtr& value);

}  // namespace vantorel::vbs
