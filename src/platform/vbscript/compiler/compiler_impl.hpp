#pragma once
// The compiler's working state: the scope being compiled and what the unit defines.
#include <unordered_map>

#include "platform/vbscript/compiler/compiler.hpp"
#include "platform/vbscript/runtime/builtins.hpp"
#include "platform/vbscript/vm/call_nodes.hpp"
#include "platform/vbscript/vm/stmt_nodes.hpp"

namespace vantorel::vbs {

template <class T>
using NoCaseMap = std::unordered_map<std::u16string, T, NoCaseHash, NoCaseEqual>;

// What a name stands for where it is used.
struct Binding {
  enum class Kind : std::uint8_t {
    Local,
    TempLocal,
    Param,
    Field,
    Member,
    Constant,
    Global,
    Implicit,
    NamedMember,
    Builtin,
    Eval,
    GetRef,
    Err,
  };
  Kind kind = Kind::Global;
  std::int32_t slot = 0;
  std::int32_t global = -1;  // Global, Implicit: the unit's global number
  Variant value;
  const BuiltinFunction* fn = nullptr;
  std::size_t object = 0;  // NamedMember: the named object's place in the engine's list
  DispId id = kDispIdUnknown;
  bool isReturnValue = false;

  bool isVariable() const {
    return kind == Kind::Local || kind == Kind::TempLocal || kind == Kind::Param ||
           kind == Kind::Field || kind == Kind::Global || kind == Kind::Implicit;
  }
};

struct Scope {
  Procedure* proc = nullptr;  // null at module level
  const ClassDef* cls = nullptr;
  bool fixedSlots = false;  // code run inside a live frame (Execute, Eval) cannot add slots
  NoCaseMap<std::int32_t> locals;
  // Variables that code run by Execute inside a procedure declares: they live in its own
  // hidden slots, ahead of the With slots.
  NoCaseMap<std::int32_t> tempLocals;
  NoCaseMap<std::int32_t> params;
  NoCaseMap<Variant> consts;
  NoCaseMap<std::pair<std::int32_t, std::int32_t>> implicits;  // global number, slot
  std::int32_t numSlots = 0;
  std::vector<std::int32_t> withSlots;
  std::int32_t maxTemps = 0;
};

// Where the unit's global names and member call sites go as they are compiled; an expression
// Eval compiles keeps no sites, as no other engine runs it.
struct UnitNames {
  std::vector<GlobalName>& globals;
  std::vector<MemberNode*>* memberSites;
};

class Compiler {
 public:
  Compiler(const ModuleState& module, bool optionExplicit, std::u16string_view source,
           UnitNames names)
      : mod_(module), optionExplicit_(optionExplicit), source_(source), names_(names) {}

  void compileProgram(const Program& program, CodeScope scope, CompiledUnit& unit);
  ExprNodePtr compileStandalone(const Expr& e, CodeScope scope, std::int32_t& numTemps);

  // Expressions (compile_expr.cpp)
  ExprNodePtr expr(const Expr& e);
  ExprNodePtr nameNode(const NameExpr& n);
  ExprNodePtr call(const CallExpr& c);
  ExprNodePtr member(const MemberExpr& m, ArgList args);
  ArgList args(const std::vector<ExprPtr>& list);
  Binding resolve(std::u16string_view name);
  ExprNodePtr bindingNode(const Binding& b, SourcePos pos);
  // Whether evaluating the expression can run script code (and so change variables).
  bool isPure(const Expr& e);
  // A literal, a sign before a number literal, or a Const: an operand VBScript treats as
  // hard-typed in a comparison.
  const Variant* hardLiteral(const Expr& e, Variant& storage);
  bool isHardLiteral(const Expr& e);
  // A comparison with a hard-typed literal operand; nullptr when the rule does not apply.
  ExprNodePtr literalComparison(const BinaryExpr& b);
  // Evaluates a constant expression now; raises a compile error for anything else.
  Variant constantValue(const Expr& e);

  // Statements (compile_stmt.cpp)
  void block(const Block& b, BlockNode& out);
  StmtNodePtr stmt(const Stmt& s);
  StmtNodePtr assignment(const AssignStmt& a);
  // Let of a compiled value into a compiled target, by the target's kind.
  StmtNodePtr plainAssignment(SourcePos pos, ExprNodePtr target, ExprNodePtr value);
  // `s = s & x ...` as an append to s's own string; plain itself for any other assignment.
  StmtNodePtr appendInPlace(const AssignStmt& a, StmtNodePtr plain);
  // `x = x + y` and `x = x - y` on whole numbers stored in place (AddInPlaceNode), else plain.
  StmtNodePtr addInPlace(const AssignStmt& a, StmtNodePtr plain);
  // The variable an assignment's target names when `read` names the same one; none otherwise.
  VariableSlot selfReadTarget(const AssignStmt& a, const Expr& read);
  // Declarations a block makes, hoisted to the start of its scope.
  void declare(const Block& b);

  [[noreturn]] void compileError(std::int32_t number, SourcePos pos) const;
  // The unit's number for a module-level name (a class name for New), the entry it stands
  // for decided as the module is now.
  std::int32_t globalFor(std::u16string_view name);
  std::int32_t classFor(std::u16string_view name);
  // What the module entry of global number i is now, for questions compiling asks.
  EntryKind kindNow(std::int32_t global) const;
  // The procedure the unit defines that a call of the name runs; null when it defines none.
  Procedure* ownProcedure(std::u16string_view name) const;
  // A member call site, kept among the unit's.
  ExprNodePtr memberSite(std::unique_ptr<MemberNode> node);

  const ModuleState& mod_;
  bool optionExplicit_;
  std::u16string_view source_;
  UnitNames names_;
  Scope* scope_ = nullptr;
  NoCaseMap<EntryKind> pending_;  // module names this unit defines
  NoCaseMap<Variant> pendingConsts_;
  NoCaseMap<bool> pendingClasses_;
  NoCaseMap<Procedure*> ownProcedures_;  // what a call of each name runs, of those the unit defines

 private:
  std::int32_t numberOf(std::u16string_view name, bool isClass, bool inGlobalModule);
  void compileProcedure(const ProcDecl& d, Procedure& p, const ClassDef* cls);
  std::shared_ptr<ClassDef> declareClass(const ClassDecl& d);
  void compileClassBodies(const ClassDecl& d, ClassDef& cls);
  // Global numbers already given, by name: plain and class names, own and the global module's.
  // The names are the program's, which outlives the compile.
  std::unordered_map<std::u16string_view, std::int32_t, NoCaseHash, NoCaseEqual> numbers_[2][2];
};

// Eval, GetRef and Execute need the compiler at run time (dynamic_code.cpp).
ExprNodePtr makeEvalNode(SourcePos pos, ArgList args);
ExprNodePtr makeGetRefNode(SourcePos pos, ArgList args);
StmtNodePtr makeExecuteNode(SourcePos pos, bool global, ExprNodePtr code);

// The library's functions and constants by name.
const BuiltinFunction* findBuiltinFunction(std::u16string_view name);
const Variant* findBuiltinConstant(std::u16string_view name);

}  // namespace vantorel::vbs
