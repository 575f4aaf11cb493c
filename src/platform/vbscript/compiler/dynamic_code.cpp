// Eval, Execute, ExecuteGlobal and GetRef: code and names that only exist at run time.
#include <memory>

#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/vbscript/compiler/compiler_impl.hpp"
#include "platform/vbscript/parser.hpp"

namespace vantorel::vbs {

namespace {

// Code compiled inside a procedure runs on that procedure's frame, with its own hidden slots
// and its own global names (link).
struct DynamicFrame {
  // Allocates numTemps + 1 value-initialised hidden slots owned by this object. It then points a
  // fresh frame at the parent's runtime and enters the new unit's link.
  DynamicFrame(Frame& parent, bool global, std::int32_t numTemps, const UnitLink& link)
      : temps(std::make_unique<Variant[]>(static_cast<std::size_t>(numTemps) + 1)) {
    f.rt = parent.rt;
    f.enter(link);
    // Only non-global code run from inside a procedure shares that procedure's locals, references
    // and Me. Global code, or any code run at module level, sees only module names.
    if (!global && parent.proc) {
      f.proc = parent.proc;
      f.me = parent.me;
      f.vals = parent.vals;
      f.refs = parent.refs;
    }
    f.temps = temps.get();
  }
  // Declared before f, so it is destroyed after f and the frame's temps pointer stays valid for
  // the frame's whole life.
  std::unique_ptr<Variant[]> temps;
  Frame f;
};

// Must take the same branch as DynamicFrame, or compiled code would address procedure locals the
// frame does not have. Global and top-level code get a default scope.
CodeScope scopeOf(const Frame& f, bool global) {
  CodeScope cs;
  if (!global && f.proc) {
    cs.proc = f.proc;
    cs.cls = f.proc->owner;
  }
  return cs;
}

// Takes exactly one argument, otherwise it raises a wrong-argument-count error naming the
// function. The argument is evaluated in the caller's frame and converted to text.
std::u16string singleTextArgument(Frame& f, const ArgList& args, std::u16string_view name) {
  if (args.size() != 1) raiseNamed(vberr::kWrongArgumentCount, name);
  return toString(args.items[0].expr->eval(f));
}

struct EvalNode final : ExprNode {
  EvalNode(SourcePos p, ArgList a) : ExprNode(p), args(std::move(a)) {}
  // Compiles the text as one expression against the caller's module and procedure, links its
  // global names, and evaluates it on a frame that shares the caller's locals. The link lives only
  // for this call, so nothing defined by Eval outlasts it.
  Variant eval(Frame& f) override {
    const std::u16string text = singleTextArgument(f, args, u"Eval");
    ExprPtr e = parseExpression(text);
    const CompiledExpression compiled = compileExpression(f.module(), *e, scopeOf(f, false));
    const std::unique_ptr<UnitLink> link = linkNames(f.module(), compiled.globals);
    DynamicFrame d(f, false, compiled.numTemps, *link);
    return compiled.node->eval(d.f);
  }
  ArgList args;
};

// What GetRef returns: an object whose default member calls the procedure.
class ProcRef final : public Object {
 public:
  ProcRef(std::weak_ptr<Runtime> rt, BoundProcedure p) : rt_(std::move(rt)), proc_(p) {}
  const ClassInfo& classInfo() const noexcept override {
    static const ClassInfo info(u"Object");
    return info;
  }
  bool invokesThroughTable() const noexcept override { return false; }
  Variant invoke(DispId id, std::uint8_t flags, CallArgs args) override {
    // Only the default member, called as a method or read as a value, reaches the procedure;
    // anything else raises not-supported.
    if (id != kDispIdValue || !(flags & (kInvokeMethod | kInvokeGet)))
      raiseVbError(vberr::kNotSupported);
    std::shared_ptr<Runtime> rt = rt_.lock();
    // The reference does not keep the runtime alive; once the runtime is gone, calling it raises
    // object-required.
    if (!rt) raiseVbError(vberr::kObjectRequired);
    ArgBuffer buf(args.size());
    // Each buffer slot points at the caller's argument rather than a copy, so the procedure
    // receives its arguments by reference.
    for (std::size_t i = 0; i < args.size(); ++i) buf.setRef(i, &args[i]);
    return rt->call(proc_, buf.ptrs(), buf.size());
  }

 private:
  std::weak_ptr<Runtime> rt_;
  BoundProcedure proc_;  // its link stays while the runtime does
};

struct GetRefNode final : ExprNode {
  GetRefNode(SourcePos p, ArgList a) : ExprNode(p), args(std::move(a)) {}
  Variant eval(Frame& f) override {
    const std::u16string name = singleTextArgument(f, args, u"GetRef");
    // Searches the caller's module first, then the global module, and the first procedure entry
    // with a callable body wins. A name bound only to Property Let or Set has no proc and falls
    // through to the error.
    for (ModuleState* m : {&f.module(), f.module().globalModule}) {
      GlobalEntry* e = m->find(name);
      if (e && e->kind == EntryKind::Procedure && e->proc) {
        return Variant(makeRef<ProcRef>(f.rt->weak_from_this(), e->proc));
      }
    }
    raiseVbError(vberr::kInvalidProcedureCall);
  }
  ArgList args;
};

struct ExecuteNode final : StmtNode {
  ExecuteNode(SourcePos p, bool g, ExprNodePtr c) : StmtNode(p), global(g), code(std::move(c)) {}
  // Parses the text as a whole program and compiles it for the caller's procedure scope unless
  // global is set. takeIn then registers its procedures, classes, constants and variables in the
  // caller's module before its top-level statements run.
  Flow exec(Frame& f) override {
    const std::u16string text = toString(code->eval(f));
    Program program = parseProgram(text);
    const std::shared_ptr<const CompiledUnit> unit =
        compileUnit(f.module(), program, scopeOf(f, global), text);
    // takeIn fills held only when the unit defines no procedures or classes. Such a link ends with
    // this statement; any other link is kept by the module.
    std::unique_ptr<UnitLink> held;
    const UnitLink& link = takeIn(f.module(), unit, held);
    DynamicFrame d(f, global, unit->numTemps, link);
    try {
      unit->top.run(d.f);
    } catch (const VmError& e) {
      // Lines of the executed text mean nothing in the caller's source: report the statement.
      throw VmError(e.number(), e.source(), e.description(), SourcePos{}, e.name);
    }
    return Flow::Normal;
  }
  bool global;
  ExprNodePtr code;
};

}  // namespace

ExprNodePtr makeEvalNode(SourcePos pos, ArgList args) {
  return std::make_unique<EvalNode>(pos, std::move(args));
}

ExprNodePtr makeGetRefNode(SourcePos pos, ArgList args) {
  return std::make_unique<GetRefNode>(pos, std::move(args));
}

StmtNodePtr makeExecuteNode(SourcePos pos, bool global, ExprNodePtr code) {
  return std::make_unique<ExecuteNode>(pos, global, std::move(code));
}

}  // namespace vantorel::vbs
