#pragma once
// `x = y` for two variables, each a local, parameter, field or module-level variable (`Fib =
// n`, `total = count`): y's value is copied straight into x, with no call for either side. An
// object (whose default value is read), an array on either side, or a module-level name that is
// no variable now goes the way the plain assignment goes.
#include "platform/vbscript/vm/value_nodes.hpp"

namespace vantorel::vbs {

// K is the source's kind; T the target's when it is a local (a Function's result, `Fib = n`),
// else None, the target's kind then asked at run time.
template <VariableSlot::Kind K, VariableSlot::Kind T = VariableSlot::Kind::None>
struct AssignCopyNode final : StmtNode {
  AssignCopyNode(SourcePos p, const VariableSlot& t, const VariableSlot& s, StmtNodePtr plain)
      : StmtNode(p), target(t), source(s), general(std::move(plain)) {}
  Flow exec(Frame& f) override {
    Variant* dst = variableIn<T>(f, target);
    const Variant* src = variableIn<K>(f, source);
    if (dst && src && !src->isObject() && !src->isArray() && !dst->isArray()) [[likely]] {
      if (plainValue(*dst)) [[likely]] {
        new (dst) Variant(*src);
      } else {
        replace(*dst, *src);
      }
      return Flow::Normal;
    }
    return general->exec(f);
  }
  // Kept out of exec, which then needs no stack frame of its own.
  [[gnu::noinline]] static void replace(Variant& dst, const Variant& src) { dst = src; }
  VariableSlot target;
  VariableSlot source;  // of kind K
  StmtNodePtr general;  // the same assignment compiled the plain way
};

// The statement for `target = source` when both are variables of the four kinds; plain
// otherwise.
StmtNodePtr assignCopy(SourcePos p, const VariableSlot& target, const ExprNode& source,
                       StmtNodePtr plain);

}  // namespace vantorel::vbs
