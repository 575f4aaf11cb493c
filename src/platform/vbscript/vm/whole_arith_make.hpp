/*
 * Turns the run-time kinds of two operands into the one compiled node type that matches them,
 * through two nested switches. makeWholeArith fixes the left kind as a template argument and
 * passes on to wholeArithWithRight, which fixes the right kind and builds WholeArithNode<A, L, R>.
 * The ordinary node travels down as that node's fallback. An operator's file instantiates
 * makeWholeArith for that operator, which compiles seven by seven node types for it.
 */
#pragma once
// Builds the whole-number node of one operator for each pairing of operand kinds; included by
// one file an operator, so that their many nodes compile side by side.
#include <memory>

#include "platform/vbscript/vm/whole_arith_node.hpp"

namespace vantorel::vbs {

// L is already fixed by the caller. Only r.kind is switched on here, so each case names a distinct
// node type.
template <opfast::Arith A, WholeKind L>
ExprNodePtr wholeArithWithRight(SourcePos p, const WholeOperand& l, const WholeOperand& r,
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
    case WholeKind::Simple:
      return std::make_unique<WholeArithNode<A, L, WholeKind::Simple>>(p, l, r, std::move(general));
  }
  // Reached only for a kind outside the seven enumerators. The ordinary node is handed back
  // unchanged, so the expression still evaluates the plain way.
  return general;
}

template <opfast::Arith A>
ExprNodePtr makeWholeArith(SourcePos p, const WholeOperand& l, const WholeOperand& r,
                           ExprNodePtr general) {
  switch (l.kind) {
    case WholeKind::Local:
      return wholeArithWithRight<A, WholeKind::Local>(p, l, r, std::move(general));
    case WholeKind::Param:
      return wholeArithWithRight<A, WholeKind::Param>(p, l, r, std::move(general));
    case WholeKind::Field:
      return wholeArithWithRight<A, WholeKind::Field>(p, l, r, std::move(general));
    case WholeKind::Global:
      return wholeArithWithRight<A, WholeKind::Global>(p, l, r, std::move(general));
    case WholeKind::Literal:
      return wholeArithWithRight<A, WholeKind::Literal>(p, l, r, std::move(general));
    case WholeKind::Nested:
      return wholeArithWithRight<A, WholeKind::Nested>(p, l, r, std::move(general));
    case WholeKind::Simple:
      return wholeArithWithRight<A, WholeKind::Simple>(p, l, r, std::move(general));
  }
  // As above: an unknown left kind keeps the ordinary node.
  return general;
}

}  // namespace vantorel::vbs
