#pragma once
// `x = <whole-number arithmetic>` for a local, parameter, field or module-level variable x: the
// whole number is stored over what x holds when that owns nothing, with none of the plain
// assignment's tests for arrays. Anything else
// (x an array, text or object; an operand that is no whole number; overflow; a division by
// zero) goes the way the plain assignment goes, which nothing of this path has changed.
#include "platform/vbscript/vm/value_nodes.hpp"
#include "platform/vbscript/vm/whole_arith_node.hpp"

namespace vantorel::vbs {

template <VariableSlot::Kind K>
struct AssignWholeNode final : StmtNode {
  AssignWholeNode(SourcePos p, VariableSlot t, const WholeArithBase& value, StmtNodePtr plain)
      : StmtNode(p), target(t), general(std::move(plain)), value_(value) {}
  Flow exec(Frame& f) override {
    Variant* dst = variableIn<K>(f, target);
    if (dst && plainValue(*dst)) [[likely]] {
      const Whole w = value_.whole(f);
      if (w.kind != kNotWhole) [[likely]] {
        new (dst) Variant(wholeVariant(w));
        return Flow::Normal;
      }
    }
    return general->exec(f);
  }
  VariableSlot target;
  StmtNodePtr general;  // the same assignment compiled the plain way

 private:
  const WholeArithBase& value_;  // owned by general
};

// The statement for `target = value` when target is a variable of one of the four kinds and
// value whole-number arithmetic; plain otherwise.
StmtNodePtr assignWhole(SourcePos p, const VariableSlot& target, const ExprNode& value,
                        StmtNodePtr plain);

}  // namespace vantorel::vbs
