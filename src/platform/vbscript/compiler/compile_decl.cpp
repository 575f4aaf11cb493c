/*
 * Turns parsed declarations into compiled procedures, classes and whole units for the Compiler,
 * whose `scope_` always points at the Scope names are resolved in. compileProgram first records
 * the unit's procedure and class names as pending, declares the module statements, builds each
 * class shell with declareClass and creates an empty Procedure for every procedure. Only after
 * that are bodies compiled, so calls between procedures and to classes declared later already
 * resolve. compileProcedure and declareClass swap `scope_` for their own Scope and put the
 * caller's back even when compilation throws. scopeOf gives code run by Execute or Eval the slots
 * of the procedure it runs in, and compileUnit and compileExpression are the entry points that
 * build a Compiler for one compilation.
 */
#include "platform/automation/variant_convert.hpp"
#include "platform/vbscript/compiler/compiler_impl.hpp"

namespace vantorel::vbs {

namespace {

// Script instances dispatch in ScriptObject::invoke; the table's entry points only mark which
// kinds of access a member offers to those who read the table.
Variant scriptMemberThunk(Object&, CallArgs) {
  // Any call that reaches this entry point instead of going through ScriptObject::invoke fails
  // with kNotSupported.
  raiseVbError(vberr::kNotSupported);
}

// Every visibility except Private counts as public.
bool isPublic(Visibility v) {
  return v != Visibility::Private;
}

}  // namespace

// Frame layout: parameters take slots 0..n-1 in declaration order, then the return slot, then
// locals and implicit variables as they are met. For `Function f(a, b)`, a is 0, b is 1 and the
// return value is 2.
void Compiler::compileProcedure(const ProcDecl& d, Procedure& p, const ClassDef* cls) {
  Scope s;
  s.proc = &p;
  s.cls = cls;
  p.name = d.name;
  p.kind = d.kind;
  p.owner = cls;
  p.optionExplicit = optionExplicit_;
  p.isPublic = isPublic(d.visibility);
  for (std::size_t i = 0; i < d.params.size(); ++i) {
    p.byVal.push_back(d.params[i].byVal ? 1 : 0);
    s.params.emplace(d.params[i].name, static_cast<std::int32_t>(i));
    p.paramNames.push_back(d.params[i].name);
  }
  s.numSlots = static_cast<std::int32_t>(d.params.size());
  // Only a Function or a Property Get gets a return slot; resolve treats the procedure's own name
  // as that slot.
  if (d.kind == ProcKind::Function || d.kind == ProcKind::PropertyGet) p.retSlot = s.numSlots++;
  Scope* saved = scope_;
  scope_ = &s;
  // The body is declared before it is compiled. `scope_` is restored on both paths, so an error
  // inside the body leaves the enclosing scope current.
  try {
    declare(d.body);
    block(d.body, p.body);
  } catch (...) {
    scope_ = saved;
    throw;
  }
  scope_ = saved;
  // numSlots now also counts implicit variables that resolve added while the body compiled.
  p.numSlots = s.numSlots;
  p.numTemps = s.maxTemps;
  p.finishFrame();
  // These names and slots are what scopeOf reads back, so Execute or Eval code run inside this
  // procedure sees the same variables.
  for (const auto& [name, slot] : s.locals) p.localNames.emplace_back(name, slot);
  for (const auto& [name, es] : s.implicits) p.localNames.emplace_back(name, es.second);
}

std::shared_ptr<ClassDef> Compiler::declareClass(const ClassDecl& d) {
  auto c = std::make_shared<ClassDef>(d.name);
  Scope cs;
  cs.cls = c.get();
  Scope* saved = scope_;
  scope_ = &cs;
  // Restores the caller's scope on every exit, including a compile error thrown by constantValue.
  struct Restore {
    Compiler& c;
    Scope* s;
    ~Restore() { c.scope_ = s; }
  } restore{*this, saved};

  // Constants are evaluated now, with the class scope current; a repeated name keeps the last
  // value.
  for (const auto& cst : d.consts) {
    for (const ConstDecl& k : cst->consts)
      c->consts.insert_or_assign(k.name, constantValue(*k.value));
  }
  // An existing name returns its member, so a Property Get and a Property Let of one name share a
  // single member, and its kind stays the one it was first given.
  auto addMember = [&](const std::u16string& name, ClassMember::Kind kind) -> std::int32_t {
    if (auto it = c->byName.find(name); it != c->byName.end()) return it->second;
    ClassMember m;
    m.name = name;
    m.kind = kind;
    c->members.push_back(std::move(m));
    const auto idx = static_cast<std::int32_t>(c->members.size() - 1);
    c->byName.emplace(name, idx);
    return idx;
  };
  for (const auto& dim : d.fields) {
    for (const VarDecl& v : dim->vars) {
      const std::int32_t idx = addMember(v.name, ClassMember::Kind::Field);
      ClassMember& m = c->members[static_cast<std::size_t>(idx)];
      m.isPublic = isPublic(dim->visibility);
      m.slot = c->numFields++;
      // An array field gets an initialiser whose bounds are evaluated as constants. `Dim a(3, 5)`
      // gives upper bounds {3, 5}; the last value is true when no bounds were written.
      if (v.isArray) {
        FieldInit init{m.slot, {}, v.bounds.empty()};
        for (const ExprPtr& b : v.bounds) init.upperBounds.push_back(toLong(constantValue(*b)));
        c->fieldInits.push_back(std::move(init));
      }
    }
  }
  for (const ProcDecl& pd : d.procedures) {
    const bool isProperty = pd.kind == ProcKind::PropertyGet || pd.kind == ProcKind::PropertyLet ||
                            pd.kind == ProcKind::PropertySet;
    const std::int32_t idx =
        addMember(pd.name, isProperty ? ClassMember::Kind::Property : ClassMember::Kind::Method);
    // Procedures are only created here. They go into `procs` in declaration order, which
    // compileClassBodies relies on to match them by index.
    auto p = std::make_unique<Procedure>();
    p->name = pd.name;
    p->kind = pd.kind;
    ClassMember& m = c->members[static_cast<std::size_t>(idx)];
    switch (pd.kind) {
      case ProcKind::Sub:
      case ProcKind::Function:
        m.method = p.get();
        break;
      case ProcKind::PropertyGet:
        m.get = p.get();
        break;
      case ProcKind::PropertyLet:
        m.let = p.get();
        break;
      case ProcKind::PropertySet:
        m.set = p.get();
        break;
    }
    // A property is public when any of its accessors is.
    const bool firstAccessor =
        (m.method != nullptr) + (m.get != nullptr) + (m.let != nullptr) + (m.set != nullptr) == 1;
    m.isPublic = firstAccessor ? isPublic(pd.visibility) : (m.isPublic || isPublic(pd.visibility));
    // A later Default procedure replaces an earlier one.
    if (pd.isDefault) c->defaultMember = idx;
    // Class_Initialize and Class_Terminate are recognised case-insensitively, and only as Subs.
    if (pd.kind == ProcKind::Sub && equalsNoCase(pd.name, u"Class_Initialize"))
      c->initialize = p.get();
    if (pd.kind == ProcKind::Sub && equalsNoCase(pd.name, u"Class_Terminate"))
      c->terminate = p.get();
    c->procs.push_back(std::move(p));
  }
  // Only public members get a MemberInfo entry, and `byDispId` records their member indices in the
  // order they are defined.
  for (std::size_t i = 0; i < c->members.size(); ++i) {
    const ClassMember& m = c->members[i];
    if (!m.isPublic) continue;
    MemberInfo& mi = c->info.define(m.name);
    c->byDispId.push_back(static_cast<std::int32_t>(i));
    if (m.kind == ClassMember::Kind::Field) {
      // A field offers get, let and set; a method offers only a call; a property offers just the
      // accessors it declares.
      mi.get = mi.let = mi.set = &scriptMemberThunk;
    } else if (m.kind == ClassMember::Kind::Method) {
      mi.method = &scriptMemberThunk;
    } else {
      if (m.get) mi.get = &scriptMemberThunk;
      if (m.let) mi.let = &scriptMemberThunk;
      if (m.set) mi.set = &scriptMemberThunk;
    }
  }
  // A default member is published in the info only when it is public.
  if (c->defaultMember >= 0 && c->members[static_cast<std::size_t>(c->defaultMember)].isPublic) {
    c->info.setDefaultMember(c->members[static_cast<std::size_t>(c->defaultMember)].name);
  }
  return c;
}

void Compiler::compileClassBodies(const ClassDecl& d, ClassDef& cls) {
  // Relies on `procs` having the same order as `d.procedures`, as declareClass pushed them.
  for (std::size_t i = 0; i < d.procedures.size(); ++i)
    compileProcedure(d.procedures[i], *cls.procs[i], &cls);
}

// The scope that code run by Execute or Eval sees: the running procedure's locals and
// parameters (in their fixed slots) and its class, or the module level.
static Scope scopeOf(CodeScope cs) {
  Scope top;
  if (cs.proc) {
    top.proc = cs.proc;
    top.cls = cs.cls ? cs.cls : cs.proc->owner;
    // The procedure's frame is already laid out, so fixedSlots stops resolve from allocating new
    // implicit slots for this code.
    top.fixedSlots = true;
    for (const auto& [name, slot] : cs.proc->localNames) top.locals.emplace(name, slot);
    for (std::size_t i = 0; i < cs.proc->paramNames.size(); ++i) {
      top.params.emplace(cs.proc->paramNames[i], static_cast<std::int32_t>(i));
    }
  } else {
    top.cls = cs.cls;
  }
  return top;
}

void Compiler::compileProgram(const Program& program, CodeScope cs, CompiledUnit& unit) {
  Scope top = scopeOf(cs);
  scope_ = &top;
  // Procedure and class names are marked pending before anything is declared or compiled, so
  // resolve treats them as defined by this unit.
  for (const ProcDecl& d : program.procedures)
    pending_.insert_or_assign(d.name, EntryKind::Procedure);
  for (const ClassDecl& d : program.classes) pendingClasses_.insert_or_assign(d.name, true);
  declare(program.statements);
  for (const ClassDecl& d : program.classes) unit.classes.push_back(declareClass(d));
  // Every procedure is there before any body is compiled, for the calls between them.
  for (const ProcDecl& d : program.procedures) {
    // `unit.procedures` stays index-aligned with `program.procedures` for the compile loop below.
    unit.procedures.push_back(std::make_unique<Procedure>());
    // A call of the name runs the last Sub, Function or Property Get of it.
    if (d.kind != ProcKind::PropertyLet && d.kind != ProcKind::PropertySet) {
      ownProcedures_.insert_or_assign(d.name, unit.procedures.back().get());
    }
  }
  for (std::size_t i = 0; i < program.procedures.size(); ++i)
    compileProcedure(program.procedures[i], *unit.procedures[i], nullptr);
  for (std::size_t i = 0; i < program.classes.size(); ++i)
    compileClassBodies(program.classes[i], *unit.classes[i]);
  block(program.statements, unit.top);
  unit.numTemps = top.maxTemps;
  // Of the pending names, only those recorded as variables become the unit's variables.
  for (const auto& [name, kind] : pending_) {
    if (kind == EntryKind::Variable) unit.variables.push_back(name);
  }
  for (auto& [name, value] : pendingConsts_) unit.constants.emplace_back(name, value);
  // `top` is a local, so `scope_` must not keep pointing at it.
  scope_ = nullptr;
}

ExprNodePtr Compiler::compileStandalone(const Expr& e, CodeScope cs, std::int32_t& numTemps) {
  Scope top = scopeOf(cs);
  scope_ = &top;
  ExprNodePtr node = expr(e);
  numTemps = top.maxTemps;
  scope_ = nullptr;
  return node;
}

std::shared_ptr<CompiledUnit> compileUnit(const ModuleState& module, const Program& program,
                                          CodeScope scope, std::u16string_view source) {
  auto unit = std::make_shared<CompiledUnit>();
  // Option Explicit holds when the program declares it or when the code runs inside a procedure
  // compiled under it.
  const bool optionExplicit = program.optionExplicit || (scope.proc && scope.proc->optionExplicit);
  Compiler c(module, optionExplicit, source, UnitNames{unit->globals, &unit->memberSites});
  c.compileProgram(program, scope, *unit);
  return unit;
}

CompiledExpression compileExpression(const ModuleState& module, const Expr& expr, CodeScope scope) {
  CompiledExpression out;
  const bool optionExplicit = scope.proc && scope.proc->optionExplicit;
  // With no source text, compile errors carry no line text, and member sites are not collected.
  Compiler c(module, optionExplicit, {}, UnitNames{out.globals, nullptr});
  out.node = c.compileStandalone(expr, scope, out.numTemps);
  return out;
}

}  // namespace vantorel::vbs
