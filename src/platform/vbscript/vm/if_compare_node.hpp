#pragma once
// `If x < 2 Then <one statement> Else <one statement>`, x a local, parameter, field or
// module-level variable compared with an Integer or Long literal: while x holds an Integer or a
// Long the If compares it itself, with no call of the condition's node; anything else is the
// condition's own test, as before.
#include "platform/vbscript/vm/operator_nodes.hpp"
#include "platform/vbscript/vm/stmt_nodes.hpp"
#include "platform/vbscript/vm/whole_arith_node.hpp"

namespace vantorel::vbs {

template <opfast::Cmp C, VariableSlot::Kind K>
struct IfElseCompareNode final : IfOneConditionNode {
  IfElseCompareNode(IfNode&& from, const VariableSlot& v, std::int64_t literal)
      : IfOneConditionNode(std::move(from)),
        thenOnly_(*then_.only()),
        elseOnly_(*elseBody.only()),
        variable_(v),
        literal_(literal) {}
  Flow exec(Frame& f) override {
    if (f.resumeNext) return execBranches(f);
    // A local, parameter or field is always there; a module-level name only while a variable.
    const Whole x = K == VariableSlot::Kind::Global ? wholeOf(variableIn<K>(f, variable_))
                                                    : wholeOfValue(*variableIn<K>(f, variable_));
    const bool taken = x.kind != kNotWhole ? opfast::cmp<C>(x.value, literal_) : condition_.test(f);
    // A call site for each side, each with its one target: the processor then predicts the
    // condition alone, not which statement a shared site goes to.
    if (taken) return BlockNode::runSingle(f, thenOnly_);
    return BlockNode::runSingle(f, elseOnly_);
  }

 private:
  StmtNode& thenOnly_;
  StmtNode& elseOnly_;
  VariableSlot variable_;
  std::int64_t literal_;
};

// The node for an If of one condition with one statement on each side (node moved from) when
// the condition compares a variable with an Integer or Long literal; null, with nothing moved,
// otherwise.
StmtNodePtr ifElseCompare(std::unique_ptr<IfNode>& node);

}  // namespace vantorel::vbs
