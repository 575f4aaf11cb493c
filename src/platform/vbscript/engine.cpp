/*
 * Hosts a VBScript runtime behind the Engine and Module facades. EngineImpl owns the Runtime,
 * whose first ModuleState is the global module, and one ModuleImpl handle per module; Module
 * values point at those handles. Every Module operation goes through EngineImpl::guarded, which
 * starts the timer, puts the engine's locale in force and turns any failure into a ScriptException
 * that is also kept as lastError. Code is parsed, compiled against the module's names, then linked
 * and run on a Frame with its own temporaries. reset() tears the runtime down and builds a new
 * one: module handles stay valid but detached, while host classes and the creation context carry
 * over.
 */
#include "platform/vbscript/engine.hpp"

#include "platform/automation/number_locale.hpp"
#include "platform/vbscript/compiler/compiler.hpp"
#include "platform/vbscript/parser.hpp"
#include "platform/vbscript/vm/code_object.hpp"
#include "platform/vbscript/vm/err_object.hpp"

namespace vantorel::vbs {

namespace {

// Name under which findModule, comparing without regard to case, also returns the global module.
constexpr char16_t kGlobalModuleName[] = u"Global";
// What a script past its time limit reports: the operation was aborted (E_ABORT).
constexpr std::int32_t kScriptTimeout = static_cast<std::int32_t>(0x80004004u);

// Puts the engine's locale in force on the thread while one of its operations runs, as number
// and date text follow the thread's; the caller's comes back after. Within a nested operation of
// the same engine, what a SetLocale there chose stays in force for the outer one.
class LocaleInForce {
 public:
  // Remembers the thread's current LCID before switching to the runtime's, so the destructor can
  // put it back.
  explicit LocaleInForce(Runtime& rt) noexcept : rt_(rt), previous_(currentNumberLocale().lcid) {
    setCurrentLcid(rt.state.lcid);
  }
  // guarded declares this object after its Stop guard, so this destructor runs before stopTimer,
  // while the nesting count still includes the operation now ending.
  ~LocaleInForce() { setCurrentLcid(rt_.timerNesting > 1 ? rt_.state.lcid : previous_); }
  LocaleInForce(const LocaleInForce&) = delete;
  LocaleInForce& operator=(const LocaleInForce&) = delete;

 private:
  Runtime& rt_;
  std::int32_t previous_;
};

}  // namespace

// What a Script shares between engines: the text, for compiling again, the unit compiled from it,
// and the context it was bound in, which addCode(const Script&) compares with the target module's
// context.
struct CompiledScript {
  std::u16string source;
  std::shared_ptr<const CompiledUnit> unit;
  CompileContext context;  // of the module compiled in
};

class ModuleImpl {
 public:
  // Keeps its own copy of the name so that name() still answers after the state is dropped.
  ModuleImpl(EngineImpl* e, ModuleState* s) : engine(e), state(s), name(s->name) {}
  EngineImpl* engine;
  ModuleState* state;  // null once the engine dropped the module
  std::u16string name;
};

// Owns the runtime and the handles that Module values point at. Module holds a raw ModuleImpl*, so
// stop moves handles to retired instead of destroying them.
class EngineImpl {
 public:
  EngineImpl() { start(); }
  ~EngineImpl() { stop(); }

  void start() {
    rt = std::make_shared<Runtime>();
    // Host classes and the creation context are kept on the engine, so each runtime that a reset
    // builds gets them again.
    rt->hostClasses = hostClasses;
    rt->state.creationContext = creationContext;
    auto g = std::make_unique<ModuleState>();
    g->name = kGlobalModuleName;
    g->rt = rt.get();
    // The global module is its own globalModule, which is how Module::run tells it apart from
    // named modules.
    g->globalModule = g.get();
    ModuleState* gs = g.get();
    rt->modules.push_back(std::move(g));
    // After a reset the global handle is reused and pointed at the new state, so Module values for
    // the global module taken earlier stay usable.
    if (!globalHandle) {
      globalHandle = std::make_unique<ModuleImpl>(this, gs);
    } else {
      globalHandle->state = gs;
    }
    handles.clear();
  }

  void stop() {
    // Objects held by globals are released while the runtime still runs their Class_Terminate.
    if (rt) {
      // Terminate code may define names: walk a copy of the entry list, not the maps.
      std::vector<GlobalEntry*> all;
      for (auto& m : rt->modules) {
        for (auto& [name, e] : m->entries) all.push_back(e.get());
      }
      // Each value is moved out and its entry cleared before the moved value is destroyed at the
      // end of the iteration, so terminate code that reads this global already sees it empty.
      for (GlobalEntry* e : all) {
        Variant released = std::move(e->value);
        e->value.clear();
      }
      // Releases the objects that addObject listed with addMembers.
      rt->memberObjects.clear();
    }
    // Named modules' handles are detached and retired, not destroyed, so Module values the host
    // still holds raise Object required instead of dangling.
    for (auto& h : handles) h->state = nullptr;
    for (auto& h : handles) retired.push_back(std::move(h));
    handles.clear();
    if (globalHandle) globalHandle->state = nullptr;
    rt.reset();
  }

  static Module handle(ModuleImpl* m) { return Module(m); }

  ModuleState& stateOf(ModuleImpl* m) {
    if (!m->state) raiseVbError(vberr::kObjectRequired);
    return *m->state;
  }

  // Runs one operation: the timer, and every failure turned into a ScriptException that is
  // also kept as lastError.
  template <class Fn>
  auto guarded(Fn&& fn) -> decltype(fn()) {
    // Each operation starts with no error, so lastError reports only what the latest operation
    // raised.
    lastError = {};
    // The local copy keeps this runtime alive for the timer and locale guards even if rt is
    // replaced while fn runs.
    std::shared_ptr<Runtime> keep = rt;
    keep->startTimer(timeout);
    // Declared before the locale guard, so the timer stops after the locale is restored, on every
    // exit path including a throw.
    struct Stop {
      Runtime& rt;
      ~Stop() { rt.stopTimer(); }
    } stopTimer{*keep};
    const LocaleInForce locale(*keep);
    try {
      return fn();
    } catch (const ScriptException& e) {
      lastError = e.error();
      throw;
    } catch (const ScriptAbort& abort) {
      // An abort means either a user interrupt or the time limit; the time limit reports the
      // E_ABORT number with its own description.
      lastError.number = abort.interrupted() ? vberr::kUserInterrupt : kScriptTimeout;
      lastError.source = kRuntimeErrorSource;
      lastError.description = abort.interrupted()
                                  ? std::u16string(vberr::errorText(vberr::kUserInterrupt))
                                  : u"The script ran past its time limit";
      throw ScriptException(lastError);
    } catch (...) {
      // Any other exception is converted to a VmError, whose number, source, description and
      // position fill lastError.
      VmError e = currentAsVmError({});
      lastError.number = e.number();
      lastError.source = e.source();
      lastError.description = e.hostDescription();
      lastError.line = e.pos.line;
      lastError.column = e.pos.column;
      throw ScriptException(lastError);
    }
  }

  // Takes the unit into the module and runs its top level.
  void run(ModuleState& m, std::shared_ptr<const CompiledUnit> unit) {
    std::unique_ptr<UnitLink> held;
    // held takes ownership of any link takeIn creates, keeping it alive until the top level has
    // finished running.
    const UnitLink& link = takeIn(m, unit, held);
    std::vector<Variant> temps(static_cast<std::size_t>(unit->numTemps) + 1);
    Frame f;
    f.rt = rt.get();
    f.enter(link);
    f.temps = temps.data();
    unit->top.run(f);
  }

  std::shared_ptr<Runtime> rt;
  std::unique_ptr<ModuleImpl> globalHandle;
  std::vector<std::unique_ptr<ModuleImpl>> handles;  // named modules
  std::vector<std::unique_ptr<ModuleImpl>> retired;  // handles of dropped modules stay valid
  ScriptError lastError;
  std::int32_t timeout = -1;
  HostClasses hostClasses;               // given to each runtime start() makes
  Ref<CreationContext> creationContext;  // the same
};

const std::u16string& Module::name() const {
  return impl_->name;
}

void Module::addCode(std::u16string_view code) {
  EngineImpl& e = *impl_->engine;
  e.guarded([&] {
    ModuleState& m = e.stateOf(impl_);
    // Parsing and compiling finish before anything runs, so a compile error leaves the module
    // untouched.
    const Program program = parseProgram(code);
    e.run(m, compileUnit(m, program, {}, code));
    return 0;
  });
}

Script Module::compile(std::u16string_view code) {
  EngineImpl& e = *impl_->engine;
  return e.guarded([&] {
    const ModuleState& m = e.stateOf(impl_);
    const Program program = parseProgram(code);
    auto compiled = std::make_shared<CompiledScript>();
    compiled->unit = compileUnit(m, program, {}, code);
    compiled->source = std::u16string(code);
    // The binding context is recorded so that addCode(const Script&) reuses the unit only where
    // names resolve the same way.
    compiled->context = contextOf(m);
    return Script(std::move(compiled));
  });
}

void Module::addCode(const Script& script) {
  EngineImpl& e = *impl_->engine;
  e.guarded([&] {
    ModuleState& m = e.stateOf(impl_);
    const CompiledScript& compiled = *script.compiled_;
    // Example: a script compiled in module A of one engine runs its unit as is in module A of a
    // second engine that has the same named objects and earlier code. In a module whose context
    // differs, the kept source is parsed and compiled afresh.
    if (compiled.context == contextOf(m)) {
      e.run(m, compiled.unit);
    } else {
      // Its names would be bound otherwise here: compiled as its text would be.
      e.run(m, compileUnit(m, parseProgram(compiled.source), {}, compiled.source));
    }
    return 0;
  });
}

void Module::executeStatement(std::u16string_view statement) {
  // A statement is handled exactly like code added to the module: it runs at once, and any
  // procedures it defines stay.
  addCode(statement);
}

Variant Module::eval(std::u16string_view expression) {
  EngineImpl& e = *impl_->engine;
  return e.guarded([&] {
    ModuleState& m = e.stateOf(impl_);
    ExprPtr parsed = parseExpression(expression);
    const CompiledExpression compiled = compileExpression(m, *parsed, {});
    // Links only the globals the expression uses; the link lives for this call only.
    const std::unique_ptr<UnitLink> link = linkNames(m, compiled.globals);
    std::vector<Variant> temps(static_cast<std::size_t>(compiled.numTemps) + 1);
    Frame f;
    f.rt = e.rt.get();
    f.enter(*link);
    f.temps = temps.data();
    try {
      return compiled.node->eval(f);
    } catch (...) {
      rethrowPlaced(SourcePos{1, 1});
    }
  });
}

Variant Module::run(std::u16string_view procedure, std::span<const Variant> args) {
  EngineImpl& e = *impl_->engine;
  return e.guarded([&] {
    ModuleState& m = e.stateOf(impl_);
    GlobalEntry* entry = m.find(procedure);
    // A name not found as a procedure in a named module falls back to the global module; for the
    // global module itself the second lookup is skipped.
    if ((!entry || entry->kind != EntryKind::Procedure || !entry->proc) && m.globalModule != &m) {
      entry = m.globalModule->find(procedure);
    }
    // Example: running "Foo" on module M finds M's Foo first, then Global's Foo, and otherwise
    // raises error 35 with the standard description.
    if (!entry || entry->kind != EntryKind::Procedure || !entry->proc) {
      ScriptError err;
      err.number = vberr::kSubOrFunctionNotDefined;
      err.source = kRuntimeErrorSource;
      err.description = vbErrorDescription(vberr::kSubOrFunctionNotDefined);
      throw ScriptException(std::move(err));
    }
    // The arguments are copied and passed as pointers to the copies, so a procedure that assigns
    // to a ByRef parameter changes only the copy, never the caller's span.
    std::vector<Variant> copies(args.begin(), args.end());
    std::vector<Variant*> ptrs;
    for (Variant& v : copies) ptrs.push_back(&v);
    return e.rt->call(entry->proc, ptrs.data(), ptrs.size());
  });
}

std::vector<ProcedureInfo> Module::procedures() const {
  // A dropped module reports no procedures instead of raising.
  if (!impl_->state) return {};
  return impl_->state->procInfos;
}

Ref<Object> Module::codeObject() {
  ModuleState& m = impl_->engine->stateOf(impl_);
  // The code object gets a weak reference to the runtime, so it does not keep a runtime alive
  // after a reset.
  return makeRef<CodeObject>(impl_->engine->rt->weak_from_this(), &m);
}

Engine::Engine() : impl_(std::make_unique<EngineImpl>()) {}
Engine::~Engine() = default;

void Engine::reset() {
  // stop runs Class_Terminate code while the old runtime still exists; start then builds an empty
  // runtime that holds only the global module.
  impl_->stop();
  impl_->start();
  // Cleared last, so the engine leaves reset with no error recorded.
  impl_->lastError = {};
}

void Engine::setTimeout(std::int32_t milliseconds) {
  // guarded reads this at the start of each operation, so a change takes effect from the next
  // call.
  impl_->timeout = milliseconds;
}
std::int32_t Engine::timeout() const {
  return impl_->timeout;
}

void Engine::addObject(std::u16string_view name, Ref<Object> object, bool addMembers) {
  // Objects always go into the global module, which start pushed first onto modules.
  GlobalEntry& e = impl_->rt->modules.front()->entry(name);
  e.kind = EntryKind::Object;
  e.value = Variant(object);
  ++impl_->rt->modules.front()->generation;
  // With addMembers the object is also listed for member lookup; stop clears that list, so a reset
  // drops it.
  if (addMembers && object) impl_->rt->memberObjects.push_back(object);
}

void Engine::addClass(std::u16string_view name, std::function<Ref<Object>()> make) {
  // Kept twice: the engine's list survives reset and seeds the next runtime, and the runtime's
  // copy serves scripts now.
  impl_->hostClasses.emplace_back(std::u16string(name), make);
  impl_->rt->hostClasses.emplace_back(std::u16string(name), std::move(make));
}

void Engine::setCreationContext(Ref<CreationContext> context) {
  // Stored on both the current runtime and the engine, so start gives it to the runtime after a
  // reset.
  impl_->rt->state.creationContext = context;
  impl_->creationContext = std::move(context);
}

CreationContext* Engine::creationContext() const noexcept {
  return impl_->creationContext.get();
}

Module Engine::globalModule() {
  return EngineImpl::handle(impl_->globalHandle.get());
}

Module Engine::addModule(std::u16string_view name) {
  // The check ignores case and includes the name Global, so neither a repeat in other case nor
  // Global itself can be added.
  if (findModule(name)) {
    ScriptError err;
    err.number = vberr::kSubOrFunctionNotDefined;
    err.source = kRuntimeErrorSource;
    err.description = u"Module already exists: " + std::u16string(name);
    // This path does not go through guarded, so lastError is set here directly.
    impl_->lastError = err;
    throw ScriptException(std::move(err));
  }
  auto s = std::make_unique<ModuleState>();
  s->name = std::u16string(name);
  s->rt = impl_->rt.get();
  s->globalModule = impl_->rt->modules.front().get();
  ModuleState* state = s.get();
  impl_->rt->modules.push_back(std::move(s));
  // The ModuleState is owned by the runtime and the handle by the engine; Module values point at
  // the handle.
  impl_->handles.push_back(std::make_unique<ModuleImpl>(impl_.get(), state));
  return EngineImpl::handle(impl_->handles.back().get());
}

std::optional<Module> Engine::findModule(std::u16string_view name) {
  if (equalsNoCase(name, kGlobalModuleName)) return globalModule();
  for (auto& h : impl_->handles) {
    if (equalsNoCase(h->name, name)) return EngineImpl::handle(h.get());
  }
  return std::nullopt;
}

std::vector<Module> Engine::modules() {
  std::vector<Module> out{globalModule()};
  // Named modules follow in the order addModule created them.
  for (auto& h : impl_->handles) out.push_back(EngineImpl::handle(h.get()));
  return out;
}

const ScriptError& Engine::lastError() const {
  return impl_->lastError;
}
void Engine::clearError() {
  impl_->lastError = {};
}

}  // namespace vantorel::vbs
