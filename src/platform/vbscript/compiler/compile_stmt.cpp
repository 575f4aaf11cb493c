/*
 * Compiles statements from the syntax tree into interpreter statement nodes. declare walks a block
 * first and hoists Dim, ReDim and Const names into the current scope: frame slots, hidden temp
 * slots, or the unit's pending module names. It recurses into nested bodies, because a name
 * declared inside a loop or branch belongs to the whole scope. block and stmt then build one node
 * per statement. Let assignments build a plain node first, then pass through assignCopy,
 * assignWhole, appendInPlace and addInPlace, each of which gets the node built so far as its
 * fallback. With statements hold a hidden temp slot only while their body compiles.
 */
#include "platform/vbscript/compiler/compiler_impl.hpp"
#include "platform/vbscript/vm/assign_arith_node.hpp"
#include "platform/vbscript/vm/assign_copy_node.hpp"
#include "platform/vbscript/vm/operator_nodes.hpp"
#include "platform/vbscript/vm/value_nodes.hpp"
#include "platform/vbscript/vm/whole_arith_node.hpp"

namespace vantorel::vbs {

namespace {

// Several statements made from one (Dim a(1), b(2)).
struct SeqNode final : StmtNode {
  using StmtNode::StmtNode;
  // Runs the collected statements in order and returns the Flow the body's run reports.
  Flow exec(Frame& f) override { return body.run(f); }
  BlockNode body;
};

// Calls fn on each block nested directly in s: every If branch and the If's else body, every Case
// body and the Select's else body, and the one body of For, For Each, Do, While and With. Other
// statement kinds have no nested block.
template <class Fn>
void forEachNestedBlock(const Stmt& s, Fn&& fn) {
  switch (s.kind) {
    case StmtKind::If: {
      const auto& i = static_cast<const IfStmt&>(s);
      for (const IfBranch& b : i.branches) fn(b.body);
      fn(i.elseBody);
      break;
    }
    case StmtKind::Select: {
      const auto& sel = static_cast<const SelectStmt&>(s);
      for (const CaseClause& c : sel.cases) fn(c.body);
      fn(sel.elseBody);
      break;
    }
    case StmtKind::For:
      fn(static_cast<const ForStmt&>(s).body);
      break;
    case StmtKind::ForEach:
      fn(static_cast<const ForEachStmt&>(s).body);
      break;
    case StmtKind::Do:
      fn(static_cast<const DoStmt&>(s).body);
      break;
    case StmtKind::While:
      fn(static_cast<const WhileStmt&>(s).body);
      break;
    case StmtKind::With:
      fn(static_cast<const WithStmt&>(s).body);
      break;
    default:
      break;
  }
}

}  // namespace

void Compiler::declare(const Block& b) {
  Scope& s = *scope_;
  // Inside a procedure compiled ahead of running, names get real frame slots. Code run in a live
  // frame (fixedSlots) cannot grow the frame, so its names go to tempLocals. At module level they
  // become pending module names. Anywhere local is false, including fixed-slot code, constants
  // take the module path below.
  const bool local = s.proc && !s.fixedSlots;
  auto declareVariable = [&](const std::u16string& name) {
    if (local) {
      // Slots follow declaration order. A name already local or a parameter keeps its slot, so
      // `Dim x: Dim x` adds nothing. Example: `Dim a, b` with numSlots 0 gives a=0, b=1 and leaves
      // numSlots at 2.
      if (!s.locals.count(name) && !s.params.count(name)) s.locals.emplace(name, s.numSlots++);
    } else if (s.proc) {
      if (!s.locals.count(name) && !s.params.count(name) && !s.tempLocals.count(name)) {
        // Temp slots count from the number of temp locals already made. maxTemps tracks the high
        // mark, so the third such name gets slot 2 and maxTemps becomes at least 3.
        const auto slot = static_cast<std::int32_t>(s.tempLocals.size());
        s.tempLocals.emplace(name, slot);
        s.maxTemps = std::max(s.maxTemps, slot + 1);
      }
    } else if (!pending_.count(name)) {
      pending_.emplace(name, EntryKind::Variable);
    }
  };
  // A ReDim only declares a name that nothing else resolves to. It checks locals, parameters,
  // pending module names, class members, the procedure's own name, and defined entries in this
  // module or the global module.
  auto known = [&](const std::u16string& name) {
    if (s.locals.count(name) || s.params.count(name) || pending_.count(name)) return true;
    if (s.cls && s.cls->byName.count(name)) return true;
    if (s.proc && equalsNoCase(name, s.proc->name)) return true;
    const ModuleState* const modules[] = {&mod_, mod_.globalModule};
    for (const ModuleState* m : modules) {
      const GlobalEntry* e = m->find(name);
      if (e && e->kind != EntryKind::Undefined) return true;
    }
    return false;
  };
  for (const StmtPtr& st : b) {
    switch (st->kind) {
      case StmtKind::Dim:
        for (const VarDecl& v : static_cast<const DimStmt&>(*st).vars) declareVariable(v.name);
        break;
      case StmtKind::ReDim:
        for (const ReDimItem& item : static_cast<const ReDimStmt&>(*st).items) {
          // Only a bare-name ReDim target can declare; a member or indexed target declares
          // nothing.
          if (item.target && item.target->kind == ExprKind::Name) {
            const auto& name = static_cast<const NameExpr&>(*item.target).name;
            if (!known(name)) declareVariable(name);
          }
        }
        break;
      case StmtKind::Const:
        for (const ConstDecl& c : static_cast<const ConstStmt&>(*st).consts) {
          // constantValue evaluates the value now and raises a compile error if it is not
          // constant. With insert_or_assign, a later Const of the same name replaces the earlier
          // value.
          Variant v = constantValue(*c.value);
          if (local) {
            s.consts.insert_or_assign(c.name, std::move(v));
          } else {
            pending_.insert_or_assign(c.name, EntryKind::Constant);
            pendingConsts_.insert_or_assign(c.name, std::move(v));
          }
        }
        break;
      default:
        // Other statements declare nothing themselves, but their nested bodies are still walked.
        forEachNestedBlock(*st, [&](const Block& inner) { declare(inner); });
        break;
    }
  }
}

void Compiler::block(const Block& b, BlockNode& out) {
  out.stmts.reserve(b.size());
  for (const StmtPtr& s : b) {
    // stmt returns null for Const, Stop and a Dim without arrays; those statements leave no node
    // in the block.
    if (StmtNodePtr n = stmt(*s)) out.stmts.push_back(std::move(n));
  }
  // finish runs once, after every statement node is in place.
  out.finish();
}

StmtNodePtr Compiler::assignment(const AssignStmt& a) {
  const SourcePos pos = a.pos;
  ExprNodePtr target;
  if (a.target->kind == ExprKind::Name) {
    const auto& name = static_cast<const NameExpr&>(*a.target).name;
    Binding b = resolve(name);
    // A name bound to a library function, Eval or GetRef is not a variable. The target becomes a
    // ConstantNode holding an empty Variant and carrying the name.
    if (b.kind == Binding::Kind::Builtin || b.kind == Binding::Kind::Eval ||
        b.kind == Binding::Kind::GetRef) {
      target = std::make_unique<ConstantNode>(a.target->pos, Variant(), name);
    } else {
      target = bindingNode(b, a.target->pos);
      // A Constant binding yields a ConstantNode, so the name is attached to it as well.
      if (b.kind == Binding::Kind::Constant) static_cast<ConstantNode&>(*target).name = name;
    }
  } else {
    target = expr(*a.target);
  }
  ExprNodePtr value = expr(*a.value);
  // Set assignments skip the copy, whole-number, append and add-in-place forms.
  if (a.isSet) return std::make_unique<AssignNode>(pos, std::move(target), std::move(value), true);
  // The variable's slot and the value node are captured before target and value are moved into the
  // plain node.
  const VariableSlot variable = VariableSlot::of(*target, /*plainOnly=*/false);
  const ExprNode& valueNode = *value;
  StmtNodePtr plain = plainAssignment(pos, std::move(target), std::move(value));
  plain = assignCopy(pos, variable, valueNode, std::move(plain));
  return assignWhole(pos, variable, valueNode, std::move(plain));
}

StmtNodePtr Compiler::plainAssignment(SourcePos pos, ExprNodePtr target, ExprNodePtr value) {
  // Picks the node by the target's dynamic type, in this order: local (trying a fused arithmetic
  // form first), field, array element, global, and finally the generic AssignNode.
  if (auto* local = dynamic_cast<LocalNode*>(target.get())) {
    if (StmtNodePtr fused = assignLocalArith(pos, local->slot, value)) return fused;
    return std::make_unique<AssignLocalNode>(pos, local->slot, std::move(value));
  }
  if (auto* field = dynamic_cast<FieldNode*>(target.get())) {
    return std::make_unique<AssignFieldNode>(pos, field->slot, std::move(value));
  }
  // The element form needs an index whose argument form is not Single::No and whose base is a
  // found variable slot. Any other indexed target falls through to the generic node.
  if (auto* element = dynamic_cast<IndexNode*>(target.get());
      element && element->args.single != ArgList::Single::No && element->baseVariable.found()) {
    // Ownership moves to a typed pointer only after dynamic_cast has confirmed the type.
    std::unique_ptr<IndexNode> t(static_cast<IndexNode*>(target.release()));
    return AssignElementNode::make(pos, std::move(t), std::move(value));
  }
  if (dynamic_cast<GlobalNode*>(target.get())) {
    std::unique_ptr<GlobalNode> g(static_cast<GlobalNode*>(target.release()));
    return std::make_unique<AssignGlobalNode>(pos, std::move(g), std::move(value));
  }
  return std::make_unique<AssignNode>(pos, std::move(target), std::move(value), false);
}

VariableSlot Compiler::selfReadTarget(const AssignStmt& a, const Expr& read) {
  // Both sides must be bare names, and the target must bind to a variable. The read is then
  // compiled and matched by slot kind and number. Example: in `x = x + 1` with x as local slot 3,
  // both sides give Local/3, so the target is returned.
  if (a.target->kind != ExprKind::Name || read.kind != ExprKind::Name) return {};
  const Binding targetBinding = resolve(static_cast<const NameExpr&>(*a.target).name);
  if (!targetBinding.isVariable()) return {};
  const VariableSlot target =
      VariableSlot::of(*bindingNode(targetBinding, a.target->pos), /*plainOnly=*/false);
  const VariableSlot source = VariableSlot::of(*expr(read), /*plainOnly=*/false);
  if (!target.found() || target.kind != source.kind || target.slot != source.slot) {
    return {};
  }
  return target;
}

StmtNodePtr Compiler::addInPlace(const AssignStmt& a, StmtNodePtr plain) {
  // Only a top-level + or - qualifies, and its left operand must read the target itself.
  if (a.value->kind != ExprKind::Binary) return plain;
  const auto& sum = static_cast<const BinaryExpr&>(*a.value);
  if (sum.op != BinaryOp::Add && sum.op != BinaryOp::Sub) return plain;
  const VariableSlot target = selfReadTarget(a, *sum.left);
  if (!target.found()) return plain;
  // The other operand: a whole-number literal, or a variable read where it stands.
  if (sum.right->kind == ExprKind::Literal) {
    const Variant& value = static_cast<const LiteralExpr&>(*sum.right).value;
    // The literal must be typed Integer or Long, so `x = x + 1.5` stays plain.
    if (value.type() != VarType::Integer && value.type() != VarType::Long) return plain;
    return makeAddInPlace(a.pos, target, sum.op == BinaryOp::Sub, VariableSlot{}, &value,
                          std::move(plain));
  }
  // A variable operand must be a bare name with a slot, so `x = x + f()` stays plain.
  if (sum.right->kind != ExprKind::Name) return plain;
  const VariableSlot operand = VariableSlot::of(*expr(*sum.right), /*plainOnly=*/false);
  if (!operand.found()) return plain;
  return makeAddInPlace(a.pos, target, sum.op == BinaryOp::Sub, operand, nullptr, std::move(plain));
}

StmtNodePtr Compiler::appendInPlace(const AssignStmt& a, StmtNodePtr plain) {
  if (a.target->kind != ExprKind::Name) return plain;
  // s = s & x & y: the pieces after the leftmost operand, which must read the target itself.
  std::vector<const Expr*> pieces;
  const Expr* leftmost = a.value.get();
  // Concatenation nests to the left: `s & x & y` is `(s & x) & y`. Walking down the left side
  // collects y first, then x, and stops at s.
  while (leftmost->kind == ExprKind::Binary &&
         static_cast<const BinaryExpr*>(leftmost)->op == BinaryOp::Concat) {
    const auto* b = static_cast<const BinaryExpr*>(leftmost);
    pieces.push_back(b->right.get());
    leftmost = b->left.get();
  }
  // The rewrite needs at least one piece, fewer pieces than ConcatNode::kMaxParts, and a bare name
  // as the leftmost operand.
  if (pieces.empty() || pieces.size() >= ConcatNode::kMaxParts ||
      leftmost->kind != ExprKind::Name) {
    return plain;
  }
  const VariableSlot target = selfReadTarget(a, *leftmost);
  if (!target.found()) return plain;
  std::vector<ExprNodePtr> nodes;
  // Reversed so the pieces compile in source order: x, then y.
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) nodes.push_back(expr(**it));
  return std::make_unique<AppendNode>(a.pos, target, std::move(nodes), std::move(plain));
}

StmtNodePtr Compiler::stmt(const Stmt& s) {
  const SourcePos pos = s.pos;
  switch (s.kind) {
    case StmtKind::Call:
      return callStatement(pos, expr(*static_cast<const CallStmt&>(s).call));
    case StmtKind::Assign: {
      const auto& a = static_cast<const AssignStmt&>(s);
      StmtNodePtr plain = assignment(a);
      if (a.isSet) return plain;
      // appendInPlace runs first, and its result becomes addInPlace's fallback. The value's top
      // operator is either Concat or Add/Sub, so at most one of the two rewrites applies.
      return addInPlace(a, appendInPlace(a, std::move(plain)));
    }
    case StmtKind::Dim: {
      auto seq = std::make_unique<SeqNode>(pos);
      for (const VarDecl& v : static_cast<const DimStmt&>(s).vars) {
        // Scalar names already got their slots in declare. Only arrays need a node, to size them
        // at run time.
        if (!v.isArray) continue;
        auto d = std::make_unique<DimArrayNode>(v.pos, bindingNode(resolve(v.name), v.pos));
        for (const ExprPtr& bound : v.bounds) d->bounds.push_back(expr(*bound));
        seq->body.stmts.push_back(std::move(d));
      }
      // A Dim with no arrays compiles to no node at all.
      if (seq->body.stmts.empty()) return nullptr;
      seq->body.finish();
      return seq;
    }
    case StmtKind::ReDim: {
      const auto& r = static_cast<const ReDimStmt&>(s);
      auto node = std::make_unique<ReDimNode>(pos, r.preserve);
      for (const ReDimItem& item : r.items) {
        ReDimItemNode n;
        n.target = expr(*item.target);
        for (const ExprPtr& bound : item.bounds) n.bounds.push_back(expr(*bound));
        n.pos = item.pos;
        node->items.push_back(std::move(n));
      }
      return node;
    }
    case StmtKind::Const:
      // Constants were fully handled when declare hoisted them.
      return nullptr;
    case StmtKind::Erase: {
      auto node = std::make_unique<EraseNode>(pos);
      for (const ExprPtr& t : static_cast<const EraseStmt&>(s).targets)
        node->targets.push_back(expr(*t));
      return node;
    }
    case StmtKind::If: {
      const auto& i = static_cast<const IfStmt&>(s);
      auto node = std::make_unique<IfNode>(pos);
      for (const IfBranch& b : i.branches) {
        BlockNode body;
        ExprNodePtr cond = expr(*b.condition);
        block(b.body, body);
        node->branches.emplace_back(std::move(cond), std::move(body));
      }
      block(i.elseBody, node->elseBody);
      return IfNode::make(std::move(node));
    }
    case StmtKind::Select: {
      const auto& sel = static_cast<const SelectStmt&>(s);
      auto node = std::make_unique<SelectNode>(pos);
      node->subject = expr(*sel.subject);
      for (const CaseClause& c : sel.cases) {
        std::vector<SelectNode::CaseValue> values;
        for (const ExprPtr& v : c.values) {
          ExprNodePtr value = expr(*v);
          // fixedValue may be null when the case value is not fixed. The hard-literal flag comes
          // from the source expression, not the compiled node.
          const Variant* constant = fixedValue(*value);
          values.push_back({std::move(value), isHardLiteral(*v), constant});
        }
        BlockNode body;
        block(c.body, body);
        node->cases.emplace_back(std::move(values), std::move(body));
      }
      // hasElse is stored apart from elseBody, because an empty elseBody does not show whether a
      // Case Else was written.
      node->hasElse = sel.hasElse;
      block(sel.elseBody, node->elseBody);
      node->finish();
      return node;
    }
    case StmtKind::For: {
      const auto& f = static_cast<const ForStmt&>(s);
      auto node = std::make_unique<ForNode>(pos, bindingNode(resolve(f.variable), f.variablePos));
      node->from = expr(*f.from);
      node->to = expr(*f.to);
      // step stays null when the source gives no Step.
      if (f.step) node->step = expr(*f.step);
      block(f.body, node->body);
      return node;
    }
    case StmtKind::ForEach: {
      const auto& f = static_cast<const ForEachStmt&>(s);
      auto node = std::make_unique<ForEachNode>(pos);
      node->variable = bindingNode(resolve(f.variable), f.variablePos);
      node->collection = expr(*f.collection);
      block(f.body, node->body);
      return node;
    }
    case StmtKind::Do: {
      const auto& d = static_cast<const DoStmt&>(s);
      auto node = std::make_unique<DoNode>(pos);
      node->condition = d.condition;
      node->testAtEnd = d.testAtEnd;
      if (d.test) node->test = expr(*d.test);
      block(d.body, node->body);
      return node;
    }
    case StmtKind::While: {
      const auto& w = static_cast<const WhileStmt&>(s);
      // While...Wend compiles to the same DoNode as `Do While`, with the test set and the
      // condition forced to While.
      auto node = std::make_unique<DoNode>(pos);
      node->condition = LoopCondition::While;
      node->test = expr(*w.test);
      block(w.body, node->body);
      return node;
    }
    case StmtKind::Exit: {
      switch (static_cast<const ExitStmt&>(s).what) {
        case ExitKind::Do:
          return std::make_unique<ExitNode>(pos, Flow::ExitDo);
        case ExitKind::For:
          return std::make_unique<ExitNode>(pos, Flow::ExitFor);
        // Every other Exit kind ends the procedure.
        default:
          return std::make_unique<ExitNode>(pos, Flow::ExitProc);
      }
    }
    case StmtKind::OnError:
      return std::make_unique<OnErrorNode>(pos, static_cast<const OnErrorStmt&>(s).resumeNext);
    case StmtKind::With: {
      const auto& w = static_cast<const WithStmt&>(s);
      Scope& sc = *scope_;
      // The With slot comes after the temp locals and after enclosing With slots, so nested Withs
      // never share a slot. Example: with 2 temp locals and one outer With (slot 2), the inner
      // With takes slot 3.
      const auto slot = static_cast<std::int32_t>(sc.tempLocals.size() + sc.withSlots.size());
      auto node = std::make_unique<WithNode>(pos, slot, expr(*w.object));
      sc.withSlots.push_back(slot);
      sc.maxTemps = std::max(sc.maxTemps, slot + 1);
      block(w.body, node->body);
      // Popped after the body, so a later sibling With reuses the same slot, while maxTemps keeps
      // the high mark.
      sc.withSlots.pop_back();
      return node;
    }
    case StmtKind::Execute: {
      const auto& e = static_cast<const ExecuteStmt&>(s);
      return makeExecuteNode(pos, e.global, expr(*e.code));
    }
    case StmtKind::Randomize: {
      const auto& r = static_cast<const RandomizeStmt&>(s);
      // Randomize without a seed passes a null seed node.
      return std::make_unique<RandomizeNode>(pos, r.seed ? expr(*r.seed) : nullptr);
    }
    case StmtKind::Stop:
      // Stop compiles to no node, like Const.
      return nullptr;
  }
  // Reached only for a kind value that none of the cases above handles.
  return nullptr;
}

}  // namespace vantorel::vbs
