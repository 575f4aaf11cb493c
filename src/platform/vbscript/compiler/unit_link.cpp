// Compiled units taken into an engine's modules, and whether a unit compiled in one module runs
// as it is in another.
#include <algorithm>
#include <tuple>

#include "platform/vbscript/compiler/compiler.hpp"
#include "platform/vbscript/vm/call_nodes.hpp"

namespace vantorel::vbs {

namespace {

// An entry that was not a procedure loses all three bindings first. Property Let and Set get their
// own slots and everything else goes in the main slot, so a property's Get, Let and Set share one
// entry. Any value the name held is cleared.
void addProcedure(ModuleState& m, Procedure& p, const UnitLink& link) {
  GlobalEntry& e = m.entry(p.name);
  if (e.kind != EntryKind::Procedure) e.proc = e.let = e.set = {};
  e.kind = EntryKind::Procedure;
  const BoundProcedure bound{&p, &link};
  switch (p.kind) {
    case ProcKind::PropertyLet:
      e.let = bound;
      break;
    case ProcKind::PropertySet:
      e.set = bound;
      break;
    default:
      e.proc = bound;
      break;
  }
  e.value.clear();
  // Forms the host-visible listing: the parameter count, plus a return value only for Function and
  // Property Get.
  ProcedureInfo info{p.name, static_cast<std::int32_t>(p.numParams()),
                     p.kind == ProcKind::Function || p.kind == ProcKind::PropertyGet};
  bool replaced = false;
  // For example, Property Get X(i) followed by Property Let X(i, v) leaves one X entry reporting
  // one argument and a return value. With Let first and Get second, the Get's entry replaces the
  // Let's.
  for (ProcedureInfo& old : m.procInfos) {
    if (equalsNoCase(old.name, info.name)) {
      // A property's Let or Set does not hide what its Get reports.
      if (p.kind != ProcKind::PropertyLet && p.kind != ProcKind::PropertySet) old = info;
      replaced = true;
    }
  }
  if (!replaced) m.procInfos.push_back(std::move(info));
}

}  // namespace

UnitLink::~UnitLink() {
  // Clears the class each member call site of the unit had remembered, so no site keeps a class
  // bound through this link.
  if (unit) unit->forgetClasses();
}

void CompiledUnit::forgetClasses() const {
  for (MemberNode* site : memberSites) site->forgetClass();
}

// Builds one entry pointer per name, in the same order as names, so the compiled code's global
// index i reaches entries()[i]. Class names come from the class table and others from the ordinary
// one, each in this module or the global module as the name records.
std::unique_ptr<UnitLink> linkNames(ModuleState& module, const std::vector<GlobalName>& names,
                                    std::shared_ptr<const CompiledUnit> unit) {
  std::unique_ptr<UnitLink> link = UnitLink::make(module, names.size(), std::move(unit));
  GlobalEntry** entries = link->entries();
  for (const GlobalName& g : names) {
    ModuleState& m = g.inGlobalModule ? *module.globalModule : module;
    *entries++ = g.isClass ? &m.classEntry(g.name) : &m.entry(g.name);
  }
  return link;
}

const UnitLink& takeIn(ModuleState& m, std::shared_ptr<const CompiledUnit> unit,
                       std::unique_ptr<UnitLink>& held) {
  // What another engine's run left in the call sites names classes of that engine.
  unit->forgetClasses();
  const std::vector<GlobalName>& names = unit->globals;
  std::unique_ptr<UnitLink> link = linkNames(m, names, std::move(unit));
  const CompiledUnit& u = *link->unit;
  for (const std::unique_ptr<Procedure>& p : u.procedures) addProcedure(m, *p, *link);
  for (const std::shared_ptr<ClassDef>& c : u.classes) {
    GlobalEntry& e = m.classEntry(c->name);
    e.kind = EntryKind::Class;
    e.cls = std::make_shared<const BoundClass>(BoundClass{c, m.rt->weak_from_this(), link.get()});
  }
  for (const auto& [name, value] : u.constants) {
    GlobalEntry& e = m.entry(name);
    e.kind = EntryKind::Constant;
    e.value = value;
  }
  // A name that is already a variable keeps its value, so a repeated Dim x in later code does not
  // reset x. Any other kind, including a constant or procedure, becomes an empty variable appended
  // to variableOrder.
  for (const std::u16string& name : u.variables) {
    GlobalEntry& e = m.entry(name);
    // A named object keeps its name: the host put it there.
    if (e.kind == EntryKind::Variable || e.kind == EntryKind::Object) continue;
    e.kind = EntryKind::Variable;
    e.value.clear();
    m.variableOrder.push_back(&e);
  }
  ++m.generation;
  // Without procedures or classes, no entry stores a pointer to this link, so the caller's held
  // can own it. Otherwise bound procedures and classes point at it and the module keeps it.
  if (u.procedures.empty() && u.classes.empty()) {
    held = std::move(link);
    return *held;
  }
  m.links.push_back(std::move(link));
  return *m.links.back();
}

CompileContext contextOf(const ModuleState& module) {
  // Snapshots every defined name the compiler can see, with its kind and table, plus the classes
  // of the runtime's member objects.
  CompileContext c;
  c.globalModule = module.globalModule == &module;
  const auto add = [&c](const auto& entries, bool isClass, bool inGlobalModule) {
    for (const auto& [name, e] : entries) {
      if (e->kind != EntryKind::Undefined) {
        c.names.push_back(CompileContext::Name{e->name, e->kind, isClass, inGlobalModule});
      }
    }
  };
  add(module.entries, false, false);
  add(module.classEntries, true, false);
  if (!c.globalModule) {
    add(module.globalModule->entries, false, true);
    add(module.globalModule->classEntries, true, true);
  }
  // Sorts by module, then table, then case-insensitive name, so two modules with the same names
  // compare equal whatever order their tables iterate in.
  std::sort(c.names.begin(), c.names.end(), [](const auto& a, const auto& b) {
    return std::tie(a.inGlobalModule, a.isClass) != std::tie(b.inGlobalModule, b.isClass)
               ? std::tie(a.inGlobalModule, a.isClass) < std::tie(b.inGlobalModule, b.isClass)
               : compareNoCase(a.name, b.name) < 0;
  });
  for (const Ref<Object>& o : module.rt->memberObjects) c.memberObjects.push_back(&o->classInfo());
  return c;
}

bool CompileContext::operator==(const CompileContext& other) const {
  const auto same = [](const Name& a, const Name& b) {
    return a.kind == b.kind && a.isClass == b.isClass && a.inGlobalModule == b.inGlobalModule &&
           equalsNoCase(a.name, b.name);
  };
  // Names must match pairwise in order, and the four-iterator equal also fails on differing
  // lengths. Member objects are compared by class pointer identity.
  return globalModule == other.globalModule && memberObjects == other.memberObjects &&
         std::equal(names.begin(), names.end(), other.names.begin(), other.names.end(), same);
}

}  // namespace vantorel::vbs
