#pragma once
// Arithmetic on whole numbers whose operands are known when the code is compiled: variables of
// a known kind, Integer and Long literals or constants, and such arithmetic nested. While every
// operand holds an Integer or a Long and every step stays within the Long range, the value is
// computed in registers, each operand read where it stands with no test of its kind and no
// Variant on the way. Anything else (text, Empty, Null, a Double, overflow, a division by zero)
// is the ordinary node's, built beside it, which gives VBScript's types and errors; since the
// whole-number path reads only variables and literals, giving up halfway has run nothing.
#include <cstdint>
#include <memory>

#include "platform/vbscript/vm/operator_nodes.hpp"
#include "platform/vbscript/vm/value_nodes.hpp"

namespace vantorel::vbs {

// What an operand of whole-number arithmetic is, fixed when compiled. Simple is a variable
// times a literal plus a literal (`i * 3`, `n - 1`, `x + 1`) as the operand of another
// operator: computed in place, its variable's kind asked at run time (branches the processor
// predicts), rather than through a call of its node.
enum class WholeKind : std::uint8_t { Local, Param, Field, Global, Literal, Nested, Simple };

class WholeArithBase;

struct WholeOperand {
  WholeKind kind = WholeKind::Literal;
  WholeKind variable = WholeKind::Local;  // Simple: its variable's kind
  // Local, Field: bytes into the slots; Param: into the refs; Global: into the frame's globals
  std::ptrdiff_t offset = 0;
  std::int64_t literal = 0;      // Literal; Simple: what is added
  std::int64_t scale = 1;        // Simple: what the variable is multiplied by
  bool literalInteger = false;
  const WholeArithBase* nested = nullptr;  // Nested: owned by the ordinary node

  // The operand node e stands for, or false when it is none of the kinds (a call, text...).
  static bool of(const ExprNode& e, WholeOperand& out);
};

class WholeArithBase : public ExprNode {
 public:
  using ExprNode::ExprNode;
  const WholeArithBase* asWholeArith() const final { return this; }
  // The value as a whole number; kind kNotWhole (nothing run) when it is none.
  virtual Whole whole(Frame& f) const = 0;
  // As a Simple operand of the operator above it: false unless a variable with a literal.
  virtual bool simple(WholeOperand& out) const = 0;
  // The statement `target = <this>`, target a variable of one of the four kinds; plain is the
  // same assignment compiled the plain way, which owns this node.
  virtual StmtNodePtr assignment(SourcePos p, const VariableSlot& target,
                                 StmtNodePtr plain) const = 0;
};

// The variable of a Local, Param, Field or Global operand (K, or d.variable when K is None);
// null for a module-level name that is no variable now.
template <WholeKind K>
[[gnu::always_inline]] inline const Variant* wholeVariable(Frame& f, const WholeOperand& d) {
  if constexpr (K == WholeKind::Local) {
    return reinterpret_cast<const Variant*>(reinterpret_cast<const char*>(f.vals) + d.offset);
  } else if constexpr (K == WholeKind::Param) {
    return *reinterpret_cast<Variant* const*>(reinterpret_cast<const char*>(f.refs) + d.offset);
  } else if constexpr (K == WholeKind::Field) {
    return reinterpret_cast<const Variant*>(reinterpret_cast<const char*>(&f.me->field(0)) +
                                            d.offset);
  } else {
    static_assert(K == WholeKind::Global);
    GlobalEntry* entry =
        *reinterpret_cast<GlobalEntry* const*>(reinterpret_cast<const char*>(f.globals) + d.offset);
    return entry->kind == EntryKind::Variable ? &entry->value : nullptr;
  }
}

[[gnu::always_inline]] inline Whole wholeOfValue(const Variant& v) {
  if (v.type() == VarType::Long) return Whole{v.longValue(), kWholeLong};
  if (v.type() == VarType::Integer) return Whole{v.integerValue(), kWholeInteger};
  return kNoWhole;
}
[[gnu::always_inline]] inline Whole wholeOf(const Variant* v) {
  return v ? wholeOfValue(*v) : kNoWhole;
}
// The variable of kind K as a whole number: a local, parameter or field is always there, a
// module-level name only while it is a variable.
template <WholeKind K>
[[gnu::always_inline]] inline Whole wholeAt(Frame& f, const WholeOperand& d) {
  if constexpr (K == WholeKind::Global) {
    return wholeOf(wholeVariable<K>(f, d));
  } else {
    return wholeOfValue(*wholeVariable<K>(f, d));
  }
}

// r as the result of an operator whose operands' kinds and-ed are both.
[[gnu::always_inline]] inline Whole wholeResult(std::int64_t r, std::uint64_t both) {
  if (both == kNotWhole || r < INT32_MIN || r > INT32_MAX) return kNoWhole;
  const bool integer = both == kWholeInteger && r >= INT16_MIN && r <= INT16_MAX;
  return Whole{r, integer ? kWholeInteger : kWholeLong};
}

// A Simple operand whose variable is of kind K: the variable times scale plus literal. Both
// are Integers or Longs, so the result fits 64 bits; its range is tested as for any operator.
template <WholeKind K>
[[gnu::always_inline]] inline Whole simpleWholeOf(Frame& f, const WholeOperand& d) {
  const Whole x = wholeAt<K>(f, d);
  return wholeResult(x.value * d.scale + d.literal,
                     x.kind & (d.literalInteger ? kWholeInteger : kWholeLong));
}

// A Simple operand, its variable read by the kind it has.
[[gnu::always_inline]] inline Whole simpleWhole(Frame& f, const WholeOperand& d) {
  const Variant* v;
  switch (d.variable) {
    case WholeKind::Local:
      v = wholeVariable<WholeKind::Local>(f, d);
      break;
    case WholeKind::Param:
      v = wholeVariable<WholeKind::Param>(f, d);
      break;
    case WholeKind::Field:
      v = wholeVariable<WholeKind::Field>(f, d);
      break;
    default:
      v = wholeVariable<WholeKind::Global>(f, d);
      break;
  }
  const Whole x = wholeOf(v);
  return wholeResult(x.value * d.scale + d.literal,
                     x.kind & (d.literalInteger ? kWholeInteger : kWholeLong));
}

// Reads operand d as a whole number.
template <WholeKind K>
[[gnu::always_inline]] inline Whole readWhole(Frame& f, const WholeOperand& d) {
  if constexpr (K == WholeKind::Literal) {
    return Whole{d.literal, d.literalInteger ? kWholeInteger : kWholeLong};
  } else if constexpr (K == WholeKind::Nested) {
    return d.nested->whole(f);
  } else if constexpr (K == WholeKind::Simple) {
    return simpleWhole(f, d);
  } else {
    return wholeAt<K>(f, d);
  }
}

// Operator A on operands of kinds L and R.
template <opfast::Arith A, WholeKind L, WholeKind R>
struct WholeOperation {
  WholeOperation(const WholeOperand& l, const WholeOperand& r) : left(l), right(r) {
    if constexpr (A == opfast::Arith::Mod && R == WholeKind::Literal) {
      modulus = opfast::FixedModulus(r.literal);
    }
  }
  // Both operands are read before either is looked at: an operand that is no whole number
  // reads as 0, so the operation stays defined, and one test at the end covers both.
  [[gnu::always_inline]] Whole compute(Frame& f) const {
    const Whole x = readWhole<L>(f, left);
    const Whole y = readWhole<R>(f, right);
    std::int64_t r;
    if constexpr (A == opfast::Arith::Mod && R == WholeKind::Literal) {
      // The literal is not 0 (wholeArith). A remainder is smaller than both operands, so it
      // has their type: Integer when both are, else Long (an operand that is no whole number
      // makes the kinds and-ed kNotWhole, its value read as 0).
      return Whole{modulus.of(x.value), x.kind & y.kind};
    } else if (!opfast::intOp<A>(x.value, y.value, r)) {
      return kNoWhole;
    }
    return wholeResult(r, x.kind & y.kind);
  }
  WholeOperand left, right;
  opfast::FixedModulus modulus;
};

// `x = <the operation>` for a local, parameter, field or module-level variable x: the whole
// number is stored over what x holds when that owns nothing, with none of the plain
// assignment's tests for arrays and no call for the value. Anything else (x an array, text or
// object; an operand that is no whole number; overflow; a division by zero) goes the way the
// plain assignment goes, which nothing of this path has changed.
template <opfast::Arith A, WholeKind L, WholeKind R>
struct WholeAssignNode final : StmtNode {
  WholeAssignNode(SourcePos p, const VariableSlot& t, const WholeOperation<A, L, R>& o,
                  StmtNodePtr plain)
      : StmtNode(p), target(t), operation(o), general(std::move(plain)) {}
  Flow exec(Frame& f) override {
    Variant* dst = target.get(f);
    if (dst && plainValue(*dst)) [[likely]] {
      const Whole w = operation.compute(f);
      if (w.kind != kNotWhole) [[likely]] {
        new (dst) Variant(wholeVariant(w));
        return Flow::Normal;
      }
    }
    return general->exec(f);
  }
  VariableSlot target;
  WholeOperation<A, L, R> operation;  // its nested operands live in general
  StmtNodePtr general;                // the same assignment compiled the plain way
};

template <opfast::Arith A, WholeKind L, WholeKind R>
class WholeArithNode final : public WholeArithBase {
 public:
  WholeArithNode(SourcePos p, const WholeOperand& l, const WholeOperand& r, ExprNodePtr general)
      : WholeArithBase(p), op_(l, r), general_(std::move(general)) {}

  Whole whole(Frame& f) const override { return op_.compute(f); }
  bool simple(WholeOperand& out) const override {
    constexpr bool kVariable = L == WholeKind::Local || L == WholeKind::Param ||
                               L == WholeKind::Field || L == WholeKind::Global;
    constexpr bool kAffine =
        A == opfast::Arith::Add || A == opfast::Arith::Sub || A == opfast::Arith::Mul;
    if constexpr (kVariable && kAffine && R == WholeKind::Literal) {
      out = op_.left;
      out.kind = WholeKind::Simple;
      out.variable = L;
      out.scale = A == opfast::Arith::Mul ? op_.right.literal : 1;
      out.literal = A == opfast::Arith::Add   ? op_.right.literal
                    : A == opfast::Arith::Sub ? -op_.right.literal
                                              : 0;
      out.literalInteger = op_.right.literalInteger;
      return true;
    }
    return false;
  }
  StmtNodePtr assignment(SourcePos p, const VariableSlot& target,
                         StmtNodePtr plain) const override {
    return std::make_unique<WholeAssignNode<A, L, R>>(p, target, op_, std::move(plain));
  }
  Variant eval(Frame& f) override {
    const Whole w = op_.compute(f);
    if (w.kind != kNotWhole) [[likely]] {
      return wholeVariant(w);
    }
    return general_->eval(f);
  }
  void evalInto(Frame& f, Variant& dst) override {
    if (plainValue(dst)) [[likely]] {
      const Whole w = op_.compute(f);
      if (w.kind != kNotWhole) [[likely]] {
        new (&dst) Variant(wholeVariant(w));
        return;
      }
    }
    general_->evalInto(f, dst);
  }
  bool test(Frame& f) override {
    const Whole w = op_.compute(f);
    if (w.kind != kNotWhole) [[likely]] {
      return w.value != 0;
    }
    return general_->test(f);
  }
  bool evalInt(Frame& f, std::int64_t& out, bool& isInteger) override {
    const Whole w = op_.compute(f);
    out = w.value;
    isInteger = w.kind == kWholeInteger;
    return w.kind != kNotWhole;
  }
  bool hasIntPath() const override { return true; }

 private:
  WholeOperation<A, L, R> op_;
  ExprNodePtr general_;  // the same operator as an ordinary node
};

// The node for `left op right` (op one of + - * Mod \) when both operands are whole-number
// operands; general, the ordinary node of the same expression, when not.
ExprNodePtr wholeArith(opfast::Arith op, SourcePos p, const WholeOperand* left,
                       const WholeOperand* right, ExprNodePtr general);

// The statement for `target = value` when target is a local, parameter, field or module-level
// variable and value whole-number arithmetic; plain otherwise.
StmtNodePtr assignWhole(SourcePos p, const VariableSlot& target, const ExprNode& value,
                        StmtNodePtr plain);

// The node of operator A for the operands' kinds (whole_arith_make.hpp), one file an operator.
template <opfast::Arith A>
ExprNodePtr makeWholeArith(SourcePos p, const WholeOperand& l, const WholeOperand& r,
                           ExprNodePtr general);

}  // namespace vantorel::vbs
