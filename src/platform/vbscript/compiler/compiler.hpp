#pragma once
// Turns a syntax tree into the interpreter's node tree, binding every name once: locals and
// parameters to frame slots, fields to instance slots, module names to the unit's global
// numbers, library names to their functions. A compiled unit belongs to no engine: an engine's
// module takes it in (takeIn), which looks its global names up there and installs what it
// defines, so one unit can serve many engines. Compiling changes no module.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vbscript/ast.hpp"
#include "platform/vbscript/vm/runtime.hpp"
#include "platform/vbscript/vm/script_class.hpp"

namespace vantorel::vbs {

struct MemberNode;

// A module-level name a unit's code uses: its entry is looked up by name in the module that
// takes the unit in.
struct GlobalName {
  std::u16string name;
  bool isClass = false;         // a class entry (New), else a plain one
  bool inGlobalModule = false;  // a named module's code using what the global module defines
};

// What compiling asked of the module it compiled in: the names defined there and in the global
// module, with their kinds, and the classes of the named objects whose members are globals.
// The unit runs in another module as it is when that module gives the same answers.
struct CompileContext {
  struct Name {
    std::u16string name;
    EntryKind kind;
    bool isClass;
    bool inGlobalModule;
  };
  bool globalModule = true;
  std::vector<Name> names;  // in compareNoCase order
  std::vector<const ClassInfo*> memberObjects;
  bool operator==(const CompileContext& other) const;
};
CompileContext contextOf(const ModuleState& module);

// Compiled code. Nothing in it belongs to an engine, and running it changes nothing in it but
// the caches of its member call sites, which forget what they met whenever an engine takes the
// unit in or lets it go: engines may share a unit, one running at a time.
struct CompiledUnit {
  std::vector<std::unique_ptr<Procedure>> procedures;
  std::vector<std::shared_ptr<ClassDef>> classes;
  std::vector<std::pair<std::u16string, Variant>> constants;
  std::vector<std::u16string> variables;
  std::vector<GlobalName> globals;       // global number i of the unit's code names globals[i]
  std::vector<MemberNode*> memberSites;  // every member call site of the unit's code
  BlockNode top;
  std::int32_t numTemps = 0;

  // Empties the caches of the member call sites.
  void forgetClasses() const;
};

// Code running inside a procedure (Execute, Eval) sees that procedure's locals and class.
struct CodeScope {
  Procedure* proc = nullptr;
  const ClassDef* cls = nullptr;
};

// Compile errors raise ScriptException; source gives the text of the failing line.
std::shared_ptr<CompiledUnit> compileUnit(const ModuleState& module, const Program& program,
                                          CodeScope scope, std::u16string_view source = {});

// Takes a compiled unit into the module: binds its global names to the module's entries (made
// where missing) and installs its procedures, classes, constants and variables. The module
// keeps the link when the unit defined procedures or classes, which run with it later; held
// receives it otherwise, for the unit's top level to run with.
const UnitLink& takeIn(ModuleState& module, std::shared_ptr<const CompiledUnit> unit,
                       std::unique_ptr<UnitLink>& held);

// An expression, as Eval compiles it, with the hidden slots it needs.
struct CompiledExpression {
  ExprNodePtr node;
  std::vector<GlobalName> globals;
  std::int32_t numTemps = 0;
};
CompiledExpression compileExpression(const ModuleState& module, const Expr& expr, CodeScope scope);
// A link of the names to their entries in the module (made where missing), for the unit's code
// or, without one, an expression's.
std::unique_ptr<UnitLink> linkNames(ModuleState& module, const std::vector<GlobalName>& names,
                                    std::shared_ptr<const CompiledUnit> unit = nullptr);

}  // namespace vantorel::vbs
