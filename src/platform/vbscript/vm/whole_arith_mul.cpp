// Whole-number multiplication for each pairing of operand kinds.
#include "platform/vbscript/vm/whole_arith_make.hpp"

namespace vantorel::vbs {

template ExprNodePtr makeWholeArith<opfast::Arith::Mul>(SourcePos, const WholeOperand&,
                                                        const WholeOperand&, ExprNodePtr);

}  // namespace vantorel::vbs
