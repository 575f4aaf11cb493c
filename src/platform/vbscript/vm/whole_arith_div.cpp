// Whole-number Mod and integer division for each pairing of operand kinds.
#include "platform/vbscript/vm/whole_arith_make.hpp"

namespace vantorel::vbs {

template ExprNodePtr makeWholeArith<opfast::Arith::Mod>(SourcePos, const WholeOperand&,
                                                        const WholeOperand&, ExprNodePtr);
template ExprNodePtr makeWholeArith<opfast::Arith::IntDiv>(SourcePos, const WholeOperand&,
                                                           const WholeOperand&, ExprNodePtr);

}  // namespace vantorel::vbs
