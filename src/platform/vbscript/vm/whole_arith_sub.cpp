// Whole-number subtraction for each pairing of operand kinds.
#include "platform/vbscript/vm/whole_arith_make.hpp"

namespace vantorel::vbs {

template ExprNodePtr makeWholeArith<opfast::Arith::Sub>(SourcePos, const WholeOperand&,
                                                        const WholeOperand&, ExprNodePtr);

}  // namespace vantorel::vbs
