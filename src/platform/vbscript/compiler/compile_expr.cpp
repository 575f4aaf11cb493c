/*
 * Lowers expression trees into evaluation nodes and resolves every name they use. resolve looks a
 * name up in a fixed order: the return value, the scope's locals, temporaries, parameters,
 * constants and implicit variables, class members, the unit's constants, module and global
 * definitions, Err/Eval/GetRef, the runtime's member objects, and finally builtin constants and
 * functions. A name still unknown after that becomes an implicit local or a global. expr
 * dispatches on the kind of expression; for binary operators it tries literal comparisons, then
 * integer-constant operands, then specialised arithmetic and comparison nodes, and it joins
 * chained `&` into one node. compileError throws a script error that carries the source line, and
 * constantValue evaluates constant expressions while compiling.
 */
#include <optional>

#include "platform/vbscript/compiler/compiler_impl.hpp"
#include "platform/vbscript/runtime/operators.hpp"
#include "platform/vbscript/script_error.hpp"
#include "platform/vbscript/vm/operator_nodes.hpp"
#include "platform/vbscript/vm/value_nodes.hpp"
#include "platform/vbscript/vm/whole_arith_node.hpp"

namespace vantorel::vbs {

namespace {

// Built once, on the first call to tables(). emplace keeps the first entry for a duplicate name,
// so an earlier group wins over a later one.
struct BuiltinTables {
  NoCaseMap<const BuiltinFunction*> functions;
  NoCaseMap<Variant> constants;
  BuiltinTables() {
    for (auto group :
         {stringFunctions(), conversionFunctions(), mathFunctions(), dateTimeFunctions(),
          typeFunctions(), arrayFunctions(), environmentFunctions()}) {
      for (const BuiltinFunction& f : group) functions.emplace(std::u16string(f.name), &f);
    }
    for (const BuiltinConstant& c : builtinConstants())
      constants.emplace(std::u16string(c.name), c.value);
  }
};

const BuiltinTables& tables() {
  static const BuiltinTables t;
  return t;
}

template <BinaryFn Fn>
ExprNodePtr binary(SourcePos p, ExprNodePtr l, ExprNodePtr r) {
  return std::make_unique<BinaryNode<Fn>>(p, std::move(l), std::move(r));
}

// The pure flag carries isPure's verdict on the right expression: a literal, a variable or a
// constant, never a possible call.
Operand rightOperand(ExprNodePtr r, bool pure) {
  Operand o(std::move(r));
  o.pure = pure;
  return o;
}

template <opfast::Arith A, BinaryFn Slow>
ExprNodePtr arith(SourcePos p, ExprNodePtr l, ExprNodePtr r, bool rightPure) {
  Operand left(std::move(l));
  Operand right = rightOperand(std::move(r), rightPure);
  // When neither operand answers as an integer, the plain nodes are passed; otherwise both keep
  // their Operand wrappers.
  if (!left.answersInt() && !right.answersInt()) {
    return std::make_unique<EvaluatedArithNode<A, Slow>>(p, std::move(left.node),
                                                         std::move(right.node));
  }
  return std::make_unique<ArithNode<A, Slow>>(p, std::move(left), std::move(right));
}

template <opfast::Cmp C, BinaryFn Slow>
ExprNodePtr compare(SourcePos p, ExprNodePtr l, ExprNodePtr r, bool rightPure) {
  Operand left(std::move(l));
  // Catches `i <= UBound(a)`: the left operand must be a variable and the right an ArrayBoundNode
  // built by call().
  if (const auto* bound = dynamic_cast<const ArrayBoundNode*>(r.get()); bound && left.var.found()) {
    // Copied out before `r` is moved, since `bound` points into it.
    const VariableSlot array = bound->variable;
    const bool upper = bound->upper;
    return makeCompareBound<C, Slow>(p, std::move(left), rightOperand(std::move(r), rightPure),
                                     array, upper);
  }
  return std::make_unique<CompareNode<C, Slow>>(p, std::move(left),
                                                rightOperand(std::move(r), rightPure));
}

ExprNodePtr binaryNode(BinaryOp op, SourcePos p, ExprNodePtr l, ExprNodePtr r, bool rightPure) {
  using opfast::Arith;
  using opfast::Cmp;
  switch (op) {
    case BinaryOp::Add:
      return arith<Arith::Add, opAdd>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::Sub:
      return arith<Arith::Sub, opSub>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::Mul:
      return arith<Arith::Mul, opMul>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::Mod:
      return arith<Arith::Mod, opMod>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::IntDiv:
      return arith<Arith::IntDiv, opIntDiv>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::Eq:
      return compare<Cmp::Eq, opEq>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::Ne:
      return compare<Cmp::Ne, opNe>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::Lt:
      return compare<Cmp::Lt, opLt>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::Le:
      return compare<Cmp::Le, opLe>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::Gt:
      return compare<Cmp::Gt, opGt>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::Ge:
      return compare<Cmp::Ge, opGe>(p, std::move(l), std::move(r), rightPure);
    case BinaryOp::Pow:
      // Pow, Div and the logical operators get the plain BinaryNode without a fast path.
      return binary<opPow>(p, std::move(l), std::move(r));
    case BinaryOp::Div:
      return binary<opDiv>(p, std::move(l), std::move(r));
    case BinaryOp::Concat:
      // a & b & c nests to the left: a third operand turns the pair on its left into a chain,
      // and each further one joins it. A lone & stays the plain operator.
      if (auto* chain = dynamic_cast<ConcatNode*>(l.get());
          chain && chain->parts.size() < ConcatNode::kMaxParts) {
        chain->parts.push_back(std::move(r));
        return l;
      }
      if (auto* pair = dynamic_cast<BinaryNode<opConcat>*>(l.get())) {
        auto chain =
            std::make_unique<ConcatNode>(pair->pos, std::move(pair->left), std::move(pair->right));
        chain->parts.push_back(std::move(r));
        return chain;
      }
      return binary<opConcat>(p, std::move(l), std::move(r));
    case BinaryOp::Is:
      return std::make_unique<IsNode>(p, std::move(l), std::move(r));
    case BinaryOp::And:
      return binary<opAnd>(p, std::move(l), std::move(r));
    case BinaryOp::Or:
      return binary<opOr>(p, std::move(l), std::move(r));
    case BinaryOp::Xor:
      return binary<opXor>(p, std::move(l), std::move(r));
    case BinaryOp::Eqv:
      return binary<opEqv>(p, std::move(l), std::move(r));
    case BinaryOp::Imp:
      return binary<opImp>(p, std::move(l), std::move(r));
  }
  // Reached only for an operator not listed above.
  return nullptr;
}

// The arithmetic operators that have a whole-number path.
std::optional<opfast::Arith> arithmeticOf(BinaryOp op) {
  switch (op) {
    case BinaryOp::Add:
      return opfast::Arith::Add;
    case BinaryOp::Sub:
      return opfast::Arith::Sub;
    case BinaryOp::Mul:
      return opfast::Arith::Mul;
    case BinaryOp::Mod:
      return opfast::Arith::Mod;
    case BinaryOp::IntDiv:
      return opfast::Arith::IntDiv;
    default:
      return std::nullopt;
  }
}

// Operators with an integer literal on the right skip evaluating it: `n - 1`, `i < 10`.
ExprNodePtr constantOperandNode(BinaryOp op, SourcePos p, ExprNodePtr& l, const Variant& c) {
  using opfast::Arith;
  using opfast::Cmp;
  // A non-integer constant returns nullptr without touching `l`. The lambda moves `l` only when a
  // node is built, so on failure the caller still owns the left operand.
  if (c.type() != VarType::Integer && c.type() != VarType::Long) return nullptr;
  auto left = [&] { return Operand(std::move(l)); };
  switch (op) {
    case BinaryOp::Add:
      return std::make_unique<ArithConstNode<Arith::Add, opAdd>>(p, left(), c);
    case BinaryOp::Sub:
      return std::make_unique<ArithConstNode<Arith::Sub, opSub>>(p, left(), c);
    case BinaryOp::Mul:
      return std::make_unique<ArithConstNode<Arith::Mul, opMul>>(p, left(), c);
    case BinaryOp::Mod:
      return std::make_unique<ArithConstNode<Arith::Mod, opMod>>(p, left(), c);
    case BinaryOp::IntDiv:
      return std::make_unique<ArithConstNode<Arith::IntDiv, opIntDiv>>(p, left(), c);
    case BinaryOp::Eq:
      return std::make_unique<CompareConstNode<Cmp::Eq, opEq>>(p, left(), c);
    case BinaryOp::Ne:
      return std::make_unique<CompareConstNode<Cmp::Ne, opNe>>(p, left(), c);
    case BinaryOp::Lt:
      return std::make_unique<CompareConstNode<Cmp::Lt, opLt>>(p, left(), c);
    case BinaryOp::Le:
      return std::make_unique<CompareConstNode<Cmp::Le, opLe>>(p, left(), c);
    case BinaryOp::Gt:
      return std::make_unique<CompareConstNode<Cmp::Gt, opGt>>(p, left(), c);
    case BinaryOp::Ge:
      return std::make_unique<CompareConstNode<Cmp::Ge, opGe>>(p, left(), c);
    default:
      return nullptr;
  }
}

// ".name" outside any With.
struct UnqualifiedNode final : ExprNode {
  using ExprNode::ExprNode;
  // Fails only when evaluated, so such code still compiles.
  Variant eval(Frame&) override { raiseVbError(vberr::kInvalidReference); }
};

}  // namespace

const BuiltinFunction* findBuiltinFunction(std::u16string_view name) {
  // Lookup ignores case; nullptr means the name is no builtin.
  auto it = tables().functions.find(name);
  return it == tables().functions.end() ? nullptr : it->second;
}

const Variant* findBuiltinConstant(std::u16string_view name) {
  auto it = tables().constants.find(name);
  return it == tables().constants.end() ? nullptr : &it->second;
}

void Compiler::compileError(std::int32_t number, SourcePos pos) const {
  ScriptError e;
  e.number = number;
  e.source = kCompileErrorSource;
  e.description = compileErrorDescription(number);
  e.line = pos.line;
  e.column = pos.column;
  if (pos.line > 0 && !source_.empty()) {
    std::size_t start = 0;
    for (std::int32_t l = 1; l < pos.line && start != std::u16string_view::npos; ++l) {
      start = source_.find(u'\n', start);
      if (start != std::u16string_view::npos) ++start;
    }
    if (start != std::u16string_view::npos) {
      std::size_t end = source_.find_first_of(u"\r\n", start);
      e.text = std::u16string(
          source_.substr(start, end == std::u16string_view::npos ? end : end - start));
    }
  }
  throw ScriptException(std::move(e));
}

namespace {

bool defines(const GlobalEntry* e) {
  // A null entry and an Undefined one both mean the name is not defined.
  return e && e->kind != EntryKind::Undefined;
}

}  // namespace

std::int32_t Compiler::numberOf(std::u16string_view name, bool isClass, bool inGlobalModule) {
  // Numbers are kept apart by class and by module, so the same name used as a variable and as a
  // class gets two numbers. A new number is the next index in `names_.globals`: a first name x
  // gets 0, then class x gets 1.
  const auto [it, added] = numbers_[isClass][inGlobalModule].try_emplace(
      name, static_cast<std::int32_t>(names_.globals.size()));
  if (added) names_.globals.push_back(GlobalName{std::u16string(name), isClass, inGlobalModule});
  return it->second;
}

// A named module's code uses the global module's entry for a name defined there and not in the
// module itself (nor by the unit).
std::int32_t Compiler::globalFor(std::u16string_view name) {
  // Pending names are defined by the unit itself, and the global module itself never redirects to
  // itself.
  const bool inGlobal = pending_.count(name) == 0 && mod_.globalModule != &mod_ &&
                        !defines(mod_.find(name)) && defines(mod_.globalModule->find(name));
  return numberOf(name, false, inGlobal);
}

std::int32_t Compiler::classFor(std::u16string_view name) {
  const bool inGlobal = pendingClasses_.count(name) == 0 && mod_.globalModule != &mod_ &&
                        !defines(mod_.findClass(name)) &&
                        defines(mod_.globalModule->findClass(name));
  return numberOf(name, true, inGlobal);
}

EntryKind Compiler::kindNow(std::int32_t global) const {
  const GlobalName& g = names_.globals[static_cast<std::size_t>(global)];
  // Reads the kind as it stands now in the module the number refers to.
  const ModuleState& m = g.inGlobalModule ? *mod_.globalModule : mod_;
  const GlobalEntry* e = g.isClass ? m.findClass(g.name) : m.find(g.name);
  return e ? e->kind : EntryKind::Undefined;
}

Procedure* Compiler::ownProcedure(std::u16string_view name) const {
  auto it = ownProcedures_.find(name);
  return it == ownProcedures_.end() ? nullptr : it->second;
}

ExprNodePtr Compiler::memberSite(std::unique_ptr<MemberNode> node) {
  if (names_.memberSites) names_.memberSites->push_back(node.get());
  return node;
}

Binding Compiler::resolve(std::u16string_view name) {
  Binding b;
  using K = Binding::Kind;
  if (Scope* s = scope_) {
    // Inside `Function f`, a bare `f` is the return slot; a Sub has no return slot, so it falls
    // through.
    if (s->proc && equalsNoCase(name, s->proc->name) && s->proc->retSlot >= 0) {
      b.kind = K::Local;
      b.slot = s->proc->retSlot;
      b.isReturnValue = true;
      return b;
    }
    if (auto it = s->locals.find(name); it != s->locals.end()) {
      b.kind = K::Local;
      b.slot = it->second;
      return b;
    }
    if (auto it = s->tempLocals.find(name); it != s->tempLocals.end()) {
      b.kind = K::TempLocal;
      b.slot = it->second;
      return b;
    }
    if (auto it = s->params.find(name); it != s->params.end()) {
      b.kind = K::Param;
      b.slot = it->second;
      return b;
    }
    if (auto it = s->consts.find(name); it != s->consts.end()) {
      b.kind = K::Constant;
      b.value = it->second;
      return b;
    }
    if (auto it = s->implicits.find(name); it != s->implicits.end()) {
      b.kind = K::Implicit;
      b.global = it->second.first;
      b.slot = it->second.second;
      return b;
    }
    // A field binds to its field slot; a method or property binds to its member index.
    if (const ClassDef* c = s->cls) {
      if (auto it = c->byName.find(name); it != c->byName.end()) {
        const ClassMember& m = c->members[static_cast<std::size_t>(it->second)];
        b.kind = m.kind == ClassMember::Kind::Field ? K::Field : K::Member;
        b.slot = m.kind == ClassMember::Kind::Field ? m.slot : it->second;
        return b;
      }
      if (auto it = c->consts.find(name); it != c->consts.end()) {
        b.kind = K::Constant;
        b.value = it->second;
        return b;
      }
    }
  }
  // The unit's own constants come after everything in the scope.
  if (auto it = pendingConsts_.find(name); it != pendingConsts_.end()) {
    b.kind = K::Constant;
    b.value = it->second;
    return b;
  }
  // A definition of Err, Eval or GetRef in the unit or module takes precedence over the built-in
  // meanings checked below.
  const bool defined =
      pending_.count(name) || defines(mod_.find(name)) || defines(mod_.globalModule->find(name));
  if (defined) {
    b.kind = K::Global;
    b.global = globalFor(name);
    return b;
  }
  if (equalsNoCase(name, u"Err")) {
    b.kind = K::Err;
    return b;
  }
  if (equalsNoCase(name, u"Eval")) {
    b.kind = K::Eval;
    return b;
  }
  if (equalsNoCase(name, u"GetRef")) {
    b.kind = K::GetRef;
    return b;
  }
  // The first member object that knows the name wins, and `b.object` is its index.
  const std::vector<Ref<Object>>& objects = mod_.rt->memberObjects;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    DispId id = objects[i]->memberId(name);
    if (id != kDispIdUnknown) {
      b.kind = K::NamedMember;
      b.object = i;
      b.id = id;
      return b;
    }
  }
  if (const Variant* c = findBuiltinConstant(name)) {
    b.kind = K::Constant;
    b.value = *c;
    return b;
  }
  if (const BuiltinFunction* f = findBuiltinFunction(name)) {
    b.kind = K::Builtin;
    b.fn = f;
    return b;
  }
  // An undeclared name still gets a global number. In a procedure without fixed slots and without
  // Option Explicit it also gets a new local slot, remembered so later uses share it: the first
  // `x` in a Sub with two parameters and no Dim gets slot 2.
  b.global = globalFor(name);
  Scope* s = scope_;
  if (s && s->proc && !s->fixedSlots && !optionExplicit_) {
    const std::int32_t slot = s->numSlots++;
    s->implicits.emplace(std::u16string(name), std::make_pair(b.global, slot));
    b.kind = K::Implicit;
    b.slot = slot;
    return b;
  }
  b.kind = K::Global;
  return b;
}

ExprNodePtr Compiler::bindingNode(const Binding& b, SourcePos pos) {
  using K = Binding::Kind;
  // A Member becomes a call on the current class with no arguments, and so do Builtin, Eval and
  // GetRef.
  switch (b.kind) {
    case K::Local:
      return std::make_unique<LocalNode>(pos, b.slot);
    case K::TempLocal:
      return std::make_unique<TempVarNode>(pos, b.slot);
    case K::Param:
      return std::make_unique<ParamNode>(pos, b.slot);
    case K::Field:
      return std::make_unique<FieldNode>(pos, b.slot);
    case K::Member:
      return std::make_unique<ClassCallNode>(pos, scope_->cls, b.slot, ArgList{});
    case K::Constant:
      return std::make_unique<ConstantNode>(pos, b.value, std::u16string());
    case K::Global:
      return std::make_unique<GlobalNode>(pos, b.global, optionExplicit_);
    case K::Implicit:
      return std::make_unique<ImplicitNode>(pos, b.global, b.slot);
    case K::NamedMember:
      return std::make_unique<NamedMemberNode>(pos, b.object, b.id);
    case K::Builtin:
      return std::make_unique<BuiltinCallNode>(pos, b.fn, ArgList{});
    case K::Eval:
      return makeEvalNode(pos, ArgList{});
    case K::GetRef:
      return makeGetRefNode(pos, ArgList{});
    case K::Err:
      return std::make_unique<ErrNode>(pos);
  }
  return nullptr;
}

ExprNodePtr Compiler::nameNode(const NameExpr& n) {
  Binding b = resolve(n.name);
  ExprNodePtr node = bindingNode(b, n.pos);
  // Only a constant node keeps the name it was written as.
  if (b.kind == Binding::Kind::Constant) static_cast<ConstantNode&>(*node).name = n.name;
  return node;
}

// An empty argument such as the middle one in `f(a, , b)` becomes a missing-value literal. A bare
// variable is passed in Ref mode, a call on a variable such as `a(i)` in Element mode, and
// anything else by value.
ArgList Compiler::args(const std::vector<ExprPtr>& list) {
  ArgList out;
  for (const ExprPtr& a : list) {
    if (!a) {
      out.add(std::make_unique<LiteralNode>(SourcePos{}, Variant::missing()), ArgMode::Missing);
      continue;
    }
    ArgMode mode = ArgMode::Value;
    if (a->kind == ExprKind::Name) {
      if (resolve(static_cast<const NameExpr&>(*a).name).isVariable()) mode = ArgMode::Ref;
    } else if (a->kind == ExprKind::Call) {
      const Expr& callee = *static_cast<const CallExpr&>(*a).callee;
      if (callee.kind == ExprKind::Name &&
          resolve(static_cast<const NameExpr&>(callee).name).isVariable()) {
        mode = ArgMode::Element;
      }
    }
    out.add(expr(*a), mode);
  }
  return out;
}

namespace {

// The name VBScript gives a value that should have been an object: the variable, member or
// function it came from.
std::u16string nameOf(const Expr* e) {
  if (!e) return {};
  switch (e->kind) {
    case ExprKind::Name:
      return static_cast<const NameExpr*>(e)->name;
    case ExprKind::Member:
      return static_cast<const MemberExpr*>(e)->name;
    case ExprKind::Call:
      return nameOf(static_cast<const CallExpr*>(e)->callee.get());
    default:
      return {};
  }
}

}  // namespace

ExprNodePtr Compiler::member(const MemberExpr& m, ArgList a) {
  // The object is the written one, else the innermost With's temporary, else a node that fails at
  // run time.
  ExprNodePtr obj;
  if (m.object) {
    obj = expr(*m.object);
  } else if (scope_ && !scope_->withSlots.empty()) {
    obj = std::make_unique<TempNode>(m.pos, scope_->withSlots.back());
  } else {
    obj = std::make_unique<UnqualifiedNode>(m.pos);
  }
  // Only `Me.x` is marked as reached through Me; objectName records the written object's name.
  const bool viaMe = m.object && m.object->kind == ExprKind::Me;
  auto node = std::make_unique<MemberNode>(m.pos, std::move(obj), m.name, std::move(a), viaMe);
  node->objectName = nameOf(m.object.get());
  return memberSite(std::move(node));
}

ExprNodePtr Compiler::call(const CallExpr& c) {
  const Expr& callee = *c.callee;
  if (callee.kind == ExprKind::Member)
    return member(static_cast<const MemberExpr&>(callee), args(c.args));
  if (callee.kind != ExprKind::Name)
    return std::make_unique<IndexNode>(c.pos, expr(callee), args(c.args));
  const auto& name = static_cast<const NameExpr&>(callee).name;
  Binding b = resolve(name);
  using K = Binding::Kind;
  if (b.isReturnValue) {
    // fname(args) inside fname is a recursive call, not an index into the return value.
    if (scope_->cls) {
      return classCall(c.pos, scope_->cls, scope_->cls->byName.at(name), args(c.args));
    }
    return globalCall(c.pos, globalFor(name), ownProcedure(name), args(c.args), optionExplicit_);
  }
  switch (b.kind) {
    case K::Global:
      return globalCall(c.pos, b.global, ownProcedure(name), args(c.args), optionExplicit_);
    case K::Member:
      return classCall(c.pos, scope_->cls, b.slot, args(c.args));
    case K::Builtin: {
      ArgList list = args(c.args);
      // A UBound or LBound of a single variable becomes an ArrayBoundNode, which compare()
      // recognises.
      const bool upper = equalsNoCase(b.fn->name, u"UBound");
      if ((upper || equalsNoCase(b.fn->name, u"LBound")) && list.size() == 1 &&
          list.items[0].mode != ArgMode::Missing && list.items[0].variable.found()) {
        return std::make_unique<ArrayBoundNode>(c.pos, b.fn, std::move(list), upper);
      }
      return std::make_unique<BuiltinCallNode>(c.pos, b.fn, std::move(list));
    }
    case K::Eval:
      return makeEvalNode(c.pos, args(c.args));
    case K::GetRef:
      return makeGetRefNode(c.pos, args(c.args));
    case K::Implicit: {
      // Both a global call and an index into the local slot are built, each with its own argument
      // nodes, and ImplicitCallNode holds them together.
      auto global =
          std::make_unique<GlobalCallNode>(c.pos, b.global, nullptr, args(c.args), optionExplicit_);
      auto local = std::make_unique<IndexNode>(
          c.pos, std::make_unique<LocalNode>(callee.pos, b.slot), args(c.args));
      return std::make_unique<ImplicitCallNode>(c.pos, std::move(global), std::move(local));
    }
    case K::NamedMember: {
      auto obj = std::make_unique<MemberObjectNode>(c.pos, b.object);
      return memberSite(
          std::make_unique<MemberNode>(c.pos, std::move(obj), name, args(c.args), false));
    }
    default:
      // Locals, parameters, fields, constants and Err are indexed with the arguments.
      return std::make_unique<IndexNode>(c.pos, bindingNode(b, callee.pos), args(c.args));
  }
}

ExprNodePtr Compiler::expr(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Literal:
      return std::make_unique<LiteralNode>(e.pos, static_cast<const LiteralExpr&>(e).value);
    case ExprKind::Name:
      return nameNode(static_cast<const NameExpr&>(e));
    case ExprKind::Member:
      return member(static_cast<const MemberExpr&>(e), ArgList{});
    case ExprKind::Call:
      return call(static_cast<const CallExpr&>(e));
    case ExprKind::Paren:
      // Parentheses leave no node of their own.
      return expr(*static_cast<const ParenExpr&>(e).inner);
    case ExprKind::New: {
      const auto& n = static_cast<const NewExpr&>(e);
      return std::make_unique<NewNode>(e.pos, classFor(n.className), n.className);
    }
    case ExprKind::Me:
      return std::make_unique<MeNode>(e.pos);
    case ExprKind::Unary: {
      const auto& u = static_cast<const UnaryExpr&>(e);
      ExprNodePtr operand = expr(*u.operand);
      switch (u.op) {
        case UnaryOp::Negate:
          return std::make_unique<NegateNode>(e.pos, std::move(operand));
        case UnaryOp::Plus:
          return std::make_unique<UnaryNode<opPlus>>(e.pos, std::move(operand));
        case UnaryOp::Not:
          return std::make_unique<UnaryNode<opNot>>(e.pos, std::move(operand));
      }
      // An unknown unary operator falls through to the syntax error at the end.
      break;
    }
    case ExprKind::Binary: {
      const auto& b = static_cast<const BinaryExpr&>(e);
      if (ExprNodePtr n = literalComparison(b)) return n;
      ExprNodePtr l = expr(*b.left);
      // Only Add, Sub, Mul, Mod and IntDiv get `op`. `whole` passes the general node to wholeArith
      // together with whichever operands WholeOperand::of recognised.
      const std::optional<opfast::Arith> op = arithmeticOf(b.op);
      WholeOperand wholeLeft, wholeRight;
      const bool leftWhole = op && WholeOperand::of(*l, wholeLeft);
      const auto whole = [&](ExprNodePtr general, bool rightWhole) {
        if (!op) return general;
        return wholeArith(*op, e.pos, leftWhole ? &wholeLeft : nullptr,
                          rightWhole ? &wholeRight : nullptr, std::move(general));
      };
      // An integer literal on the right yields a constant-operand node. Any other literal makes
      // constantOperandNode return nullptr, leaving `l` in place, and the right side is then
      // compiled below like any other operand.
      if (b.right->kind == ExprKind::Literal) {
        const Variant& c = static_cast<const LiteralExpr&>(*b.right).value;
        wholeRight.kind = WholeKind::Literal;
        if (ExprNodePtr n = constantOperandNode(b.op, e.pos, l, c)) {
          return whole(std::move(n),
                       opfast::smallInt(c, wholeRight.literal, wholeRight.literalInteger));
        }
      }
      ExprNodePtr r = expr(*b.right);
      const bool rightWhole = op && WholeOperand::of(*r, wholeRight);
      return whole(binaryNode(b.op, e.pos, std::move(l), std::move(r), isPure(*b.right)),
                   rightWhole);
    }
  }
  // Also reached for expression kinds the switch does not handle.
  compileError(vberr::kSyntaxError, e.pos);
}

namespace {

// Whether a literal's value is hard-typed in a comparison: strings, numbers and dates are;
// True and False are not (a Boolean meets a string as its text, or not at all).
bool isHardValue(const Variant& v) {
  return v.isString() || (isHardNumberLiteral(v) && v.type() != VarType::Boolean);
}

template <BinaryFn Fn>
ExprNodePtr literalCompare(SourcePos p, ExprNodePtr other, const Variant& lit, bool left) {
  return std::make_unique<LiteralCompareNode<Fn>>(p, std::move(other), lit, left);
}

}  // namespace

// The literal value of a hard-typed operand: a literal, a sign before a number literal, or a
// Const, which stands for its literal (the signed value is kept in `storage`).
const Variant* Compiler::hardLiteral(const Expr& e, Variant& storage) {
  switch (e.kind) {
    case ExprKind::Literal: {
      const Variant& v = static_cast<const LiteralExpr&>(e).value;
      return isHardValue(v) ? &v : nullptr;
    }
    case ExprKind::Unary: {
      const auto& u = static_cast<const UnaryExpr&>(e);
      // Only a minus or a plus applied directly to a numeric literal counts: `-5` stores
      // opNegate(5), and `+5` stores 5 unchanged.
      if (u.op == UnaryOp::Not || u.operand->kind != ExprKind::Literal) return nullptr;
      const Variant& v = static_cast<const LiteralExpr&>(*u.operand).value;
      if (!v.isNumericType()) return nullptr;
      storage = u.op == UnaryOp::Negate ? opNegate(v) : v;
      return &storage;
    }
    case ExprKind::Name: {
      Binding b = resolve(static_cast<const NameExpr&>(e).name);
      // A name counts only when it resolves to a constant whose value is itself hard.
      if (b.kind != Binding::Kind::Constant || !isHardValue(b.value)) return nullptr;
      storage = std::move(b.value);
      return &storage;
    }
    default:
      return nullptr;
  }
}

bool Compiler::isHardLiteral(const Expr& e) {
  Variant storage;
  return hardLiteral(e, storage) != nullptr;
}

ExprNodePtr Compiler::literalComparison(const BinaryExpr& b) {
  switch (b.op) {
    case BinaryOp::Eq:
    case BinaryOp::Ne:
    case BinaryOp::Lt:
    case BinaryOp::Le:
    case BinaryOp::Gt:
    case BinaryOp::Ge:
      break;
    default:
      return nullptr;
  }
  Variant leftSigned, rightSigned;
  const Variant* l = hardLiteral(*b.left, leftSigned);
  const Variant* r = hardLiteral(*b.right, rightSigned);
  // With no hard operand on either side, the ordinary binary path applies.
  if (!l && !r) return nullptr;
  // An Integer or Long on the right (a literal, a signed one, or a Const such as vbBoolean)
  // takes the faster CompareConstNode, which applies the same rule; two literals of one kind
  // need nothing.
  if (r && !l && (r->type() == VarType::Integer || r->type() == VarType::Long)) {
    // A plain literal is left to expr, which reaches the same constant node without this detour.
    if (b.right->kind == ExprKind::Literal) return nullptr;
    ExprNodePtr other = expr(*b.left);
    return constantOperandNode(b.op, b.pos, other, *r);
  }
  // Two strings, or two non-strings, need no special comparison.
  if (l && r && l->isString() == r->isString()) return nullptr;
  // With two literals the string side is read as a number.
  const bool literalLeft = l && (!r || !l->isString());
  const Variant& lit = literalLeft ? *l : *r;
  ExprNodePtr other = expr(literalLeft ? *b.right : *b.left);
  const SourcePos p = b.pos;
  switch (b.op) {
    case BinaryOp::Eq:
      return literalCompare<opEq>(p, std::move(other), lit, literalLeft);
    case BinaryOp::Ne:
      return literalCompare<opNe>(p, std::move(other), lit, literalLeft);
    case BinaryOp::Lt:
      return literalCompare<opLt>(p, std::move(other), lit, literalLeft);
    case BinaryOp::Le:
      return literalCompare<opLe>(p, std::move(other), lit, literalLeft);
    case BinaryOp::Gt:
      return literalCompare<opGt>(p, std::move(other), lit, literalLeft);
    case BinaryOp::Ge:
      return literalCompare<opGe>(p, std::move(other), lit, literalLeft);
    default:
      return nullptr;
  }
}

// Pure means evaluating the expression cannot run a call.
bool Compiler::isPure(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Literal:
    case ExprKind::Me:
      return true;
    case ExprKind::Paren:
      return isPure(*static_cast<const ParenExpr&>(e).inner);
    case ExprKind::Unary:
      return isPure(*static_cast<const UnaryExpr&>(e).operand);
    case ExprKind::Binary: {
      const auto& b = static_cast<const BinaryExpr&>(e);
      return isPure(*b.left) && isPure(*b.right);
    }
    case ExprKind::Name: {
      // A name may be a function called without parentheses; variables and constants are safe.
      const Binding b = resolve(static_cast<const NameExpr&>(e).name);
      switch (b.kind) {
        case Binding::Kind::Local:
        case Binding::Kind::Param:
        case Binding::Kind::Field:
        case Binding::Kind::Constant:
          return true;
        case Binding::Kind::Global: {
          const auto& name = static_cast<const NameExpr&>(e).name;
          // A global is pure when the module currently holds a variable of that name, or when the
          // unit declares one.
          return kindNow(b.global) == EntryKind::Variable ||
                 (pending_.count(name) && pending_.at(name) == EntryKind::Variable);
        }
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

Variant Compiler::constantValue(const Expr& e) {
  // Only literals, other constants and operators on them: such an expression needs no frame.
  auto check = [&](auto&& self, const Expr& x) -> void {
    switch (x.kind) {
      case ExprKind::Literal:
        return;
      case ExprKind::Paren:
        return self(self, *static_cast<const ParenExpr&>(x).inner);
      case ExprKind::Unary:
        return self(self, *static_cast<const UnaryExpr&>(x).operand);
      case ExprKind::Binary: {
        const auto& b = static_cast<const BinaryExpr&>(x);
        self(self, *b.left);
        return self(self, *b.right);
      }
      case ExprKind::Name:
        if (resolve(static_cast<const NameExpr&>(x).name).kind == Binding::Kind::Constant) return;
        break;
      default:
        break;
    }
    compileError(vberr::kExpectedLiteral, x.pos);
  };
  // The shape check comes first, so an expression that uses a variable fails as kExpectedLiteral
  // before anything is compiled.
  check(check, e);
  ExprNodePtr node = expr(e);
  // No slots are set up, so the expression cannot reach a local.
  Frame f;  // a constant expression reads no variable
  f.rt = mod_.rt;
  try {
    return node->eval(f);
  } catch (const AutomationError&) {
    compileError(vberr::kExpectedLiteral, e.pos);
  }
}

}  // namespace vantorel::vbs
