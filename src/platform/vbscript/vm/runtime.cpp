/*
 * Runs the parts of the interpreter that sit behind compiled code: the default expression node
 * behaviours, module entry lookup, building a unit's link, binding arguments for calls, the time
 * limit and stack depth checks, and turning thrown errors into VmErrors placed at a source
 * position. A compiled call goes through Runtime::call into callInFrame, and CallFrame's CallDepth
 * calls checkDeep once calls nest deeply. startTimer and stopTimer must be paired; tick runs down
 * budget_ until checkTime looks at the interrupt flag and the clock. Statement handlers call
 * rethrowPlaced or currentAsVmError from inside a catch block.
 */
#include "platform/vbscript/vm/runtime.hpp"

#include "platform/ui/interrupt.hpp"

#include <pthread.h>

#include <limits>
#include <memory>
#include <new>

#include "platform/automation/safe_array.hpp"
#include "platform/vbscript/script_error.hpp"
#include "platform/vbscript/vm/err_object.hpp"
#include "platform/vbscript/vm/operator_nodes.hpp"
#include "platform/vbscript/vm/script_class.hpp"

namespace vantorel::vbs {

namespace {

// Below this much C++ stack left a script call fails with "Out of stack space", whatever the
// thread's stack size; it is what deeply nested expressions need.
constexpr std::size_t kStackReserve = 256 * 1024;

// The lowest usable address of the current thread's stack.
char* stackLimit() {
  // Worked out once per thread; if pthread cannot report the stack, the limit stays null and
  // stackLow always answers false, leaving only the call depth count.
  thread_local char* limit = [] {
    pthread_attr_t attr;
    char* low = nullptr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* addr = nullptr;
      std::size_t size = 0;
      if (pthread_attr_getstack(&attr, &addr, &size) == 0) low = static_cast<char*>(addr);
      pthread_attr_destroy(&attr);
    }
    return low;
  }();
  return limit;
}

bool stackLow() {
  char probe;
  char* limit = stackLimit();
  // What is left is the distance from a local down to the low end: with the probe 200 KiB above
  // it, 204800 < 262144 and the stack counts as low.
  return limit && &probe - limit < static_cast<std::ptrdiff_t>(kStackReserve);
}

}  // namespace

void ExprNode::assign(Frame&, Variant, bool) {
  raiseVbError(vberr::kObjectRequired);
}

bool ExprNode::test(Frame& f) {
  return conditionTrue(eval(f));
}

// Out of line: an operator over calls then asks its operands without first guessing this one.
Whole ExprNode::evalWholeOr(Frame& f, Variant* spill) {
  // The value is built in raw storage, and kNoWhole tells the caller to read and destroy the
  // Variant in spill.
  new (spill) Variant(eval(f));
  return kNoWhole;
}

void ExprNode::evalInto(Frame& f, Variant& dst) {
  Variant v = eval(f);
  // Let assigns an object's default value, not the object.
  if (v.isObject()) v = letValue(std::move(v));
  // Swapping leaves dst's old value in v, so it is destroyed only after dst already holds the new
  // one.
  dst.swap(v);
}

GlobalEntry* ModuleState::find(std::u16string_view n) const {
  auto it = entries.find(n);
  return it == entries.end() ? nullptr : it->second.get();
}

// Finds or creates the entry. The reference stays good across later inserts, because each entry
// has its own heap allocation that a rehash does not move.
GlobalEntry& ModuleState::entry(std::u16string_view n) {
  auto it = entries.find(n);
  if (it != entries.end()) return *it->second;
  auto e = std::make_unique<GlobalEntry>();
  e->name = std::u16string(n);
  GlobalEntry& ref = *e;
  entries.emplace(e->name, std::move(e));
  return ref;
}

GlobalEntry* ModuleState::findClass(std::u16string_view n) const {
  auto it = classEntries.find(n);
  return it == classEntries.end() ? nullptr : it->second.get();
}

GlobalEntry& ModuleState::classEntry(std::u16string_view n) {
  auto it = classEntries.find(n);
  if (it != classEntries.end()) return *it->second;
  auto e = std::make_unique<GlobalEntry>();
  e->name = std::u16string(n);
  GlobalEntry& ref = *e;
  classEntries.emplace(e->name, std::move(e));
  return ref;
}

std::unique_ptr<UnitLink> UnitLink::make(ModuleState& module, std::size_t count,
                                         std::shared_ptr<const CompiledUnit> unit) {
  // One block holds the link followed by count entry pointers, which UnitLink::entries and
  // UnitLink::of rely on; the class's operator delete frees it the same way.
  void* memory = ::operator new(sizeof(UnitLink) + count * sizeof(GlobalEntry*));
  std::unique_ptr<UnitLink> link(new (memory) UnitLink(module, std::move(unit)));
  std::uninitialized_fill_n(link->entries(), count, nullptr);
  return link;
}

Runtime::Runtime() : err_(makeRef<ErrObject>()) {}

Runtime::~Runtime() {
  // Values go before the code: an object a global holds may point into a module.
  for (auto& m : modules) {
    for (auto& [name, e] : m->entries) e->value.clear();
  }
  memberObjects.clear();
}

Ref<Object> Runtime::errRef() const {
  return Ref<Object>(err_.get());
}

void Runtime::recordError(const AutomationError& e) {
  err_->setFrom(e);
}

void CallDepth::checkDeep() const {
  if (rt.depth >= kMaxCallDepth || stackLow()) raiseVbError(vberr::kOutOfStackSpace);
}

Variant Runtime::call(Procedure& p, GlobalEntry* const* globals, ScriptObject* me,
                      Variant* const* args, std::size_t n, Variant* temps) {
  // The count is checked before any argument is bound; a mismatch raises the wrong-argument-count
  // error.
  if (n != p.numParams()) raiseVbError(vberr::kWrongArgumentCount);
  const auto fill = [&](Variant* vals, Variant** refs) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!p.byVal[i]) {
        refs[i] = args[i];
        continue;
      }
      // The caller reads a by-value argument's temporary no more (only by-reference ones are
      // stored back), so it is taken over rather than copied.
      if (temps && args[i] == temps + i) {
        vals[i].swap(*args[i]);
      } else {
        vals[i] = *args[i];
      }
      // A by-value copy of a fixed array is the procedure's own, free to ReDim.
      if (vals[i].isArray() && vals[i].arrayValue().fixed())
        vals[i].arrayForWrite().setFixed(false);
      refs[i] = &vals[i];
    }
  };
  // Nothing is stored back afterwards: by-reference parameters already point at the caller's
  // variables.
  return callInFrame(p, globals, me, fill, [](Variant*) {});
}

void Runtime::startTimer(std::int32_t timeoutMs) {
  // Only the outermost start sets the limit: startTimer(5000) and then startTimer(100) still
  // leaves the 5-second deadline.
  if (timerNesting++ > 0) return;
  // A negative timeout runs without a deadline, though interrupts are still seen.
  timed_ = timeoutMs >= 0;
  if (timed_) deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // tick counts this many calls and backward jumps before checkTime first looks at the clock.
  budget_ = 1024;
}

void Runtime::stopTimer() {
  if (--timerNesting == 0) timed_ = false;
}

void Runtime::checkTime() {
  budget_ = 1024;
  // A user interrupt is checked before the deadline, and each raises ScriptAbort, which On Error
  // does not catch.
  if (ui::interruptRequested()) throw ScriptAbort(true);
  if (timed_ && std::chrono::steady_clock::now() >= deadline_) throw ScriptAbort();
}

const BoundProcedure& readableProc(const GlobalEntry& e) {
  if (!e.proc) raiseVbError(vberr::kWrongArgumentCount);
  return e.proc;
}

void assignThroughProperty(Runtime& rt, GlobalEntry& e, bool isSet, Variant* const* args,
                           std::size_t n) {
  // Set prefers Property Set and Let prefers Property Let; each falls back to the other before
  // raising.
  const BoundProcedure& p = isSet ? (e.set ? e.set : e.let) : (e.let ? e.let : e.set);
  if (!p) raiseNamed(vberr::kIllegalAssignment, e.name);
  rt.call(p, args, n);
}

std::int32_t vbErrorNumber(std::int32_t number) {
  const auto u = static_cast<std::uint32_t>(number);
  // Example: 0x800A000D becomes 13.
  if ((u & 0xFFFF0000u) == 0x800A0000u) return static_cast<std::int32_t>(u & 0xFFFFu);
  // The system and automation HRESULTs that have a VB number of their own.
  struct Mapped {
    std::uint32_t hresult;
    std::int32_t number;
  };
  static constexpr Mapped kMapped[] = {
      {0x8007000Eu, vberr::kOutOfMemory},         {0x80070057u, vberr::kInvalidProcedureCall},
      {0x80070005u, vberr::kPermissionDenied},    {0x80070002u, vberr::kFileNotFound},
      {0x80070003u, vberr::kPathNotFound},        {0x80070050u, vberr::kFileAlreadyExists},
      {0x800700B7u, vberr::kFileAlreadyExists},   {0x80070070u, vberr::kDiskFull},
      {0x80004001u, vberr::kActionNotSupported},  {0x80004002u, vberr::kNoAutomationSupport},
      {0x80020003u, vberr::kNotSupported},        {0x80020006u, vberr::kNotSupported},
      {0x80020005u, vberr::kTypeMismatch},        {0x8002000Au, vberr::kOverflow},
      {0x8002000Bu, vberr::kSubscriptOutOfRange}, {0x8002000Du, vberr::kArrayFixedOrLocked},
      {0x8002000Eu, vberr::kWrongArgumentCount},  {0x8002000Fu, vberr::kArgumentNotOptional},
      {0x80020011u, vberr::kObjectNotCollection}, {0x80020012u, vberr::kDivisionByZero},
  };
  for (const Mapped& m : kMapped) {
    if (m.hresult == u) return m.number;
  }
  // Numbers not in the table come back unchanged.
  return number;
}

VmError currentAsVmError(SourcePos pos) {
  try {
    // Rethrows the exception being handled, so this must be called from inside a catch block.
    throw;
  } catch (const VmError& e) {
    // A line of 0 means the error has not been placed yet; errors that already have a position
    // keep it.
    if (e.pos.line != 0) return e;
    return VmError(e.number(), e.source(), e.description(), pos, e.name);
  } catch (const AutomationError& e) {
    std::int32_t number = vbErrorNumber(e.number());
    std::u16string description = e.description();
    if (description.empty()) description = vbErrorDescription(number);
    // Empty descriptions and sources are filled with the VB text for the number and the runtime's
    // own source.
    std::u16string source = e.source().empty() ? std::u16string(kRuntimeErrorSource) : e.source();
    return VmError(number, std::move(source), std::move(description), pos);
  } catch (const ScriptException& e) {
    const ScriptError& se = e.error();
    return VmError(se.number, se.source, se.description, pos);
  } catch (const std::bad_alloc&) {
    return VmError(vberr::kOutOfMemory, kRuntimeErrorSource,
                   vbErrorDescription(vberr::kOutOfMemory), pos);
  } catch (...) {
    return VmError(vberr::kInternalError, kRuntimeErrorSource,
                   vbErrorDescription(vberr::kInternalError), pos);
  }
}

void rethrowPlaced(SourcePos pos) {
  try {
    throw;
  } catch (const ScriptAbort&) {
    // An abort passes through untouched, so neither the statement's position nor On Error can hold
    // it.
    throw;
  } catch (...) {
    throw currentAsVmError(pos);
  }
}

void raiseNamed(std::int32_t number, std::u16string_view name) {
  throw VmError(number, std::u16string(kRuntimeErrorSource), vbErrorDescription(number),
                SourcePos{}, std::u16string(name));
}

ArrayBound boundFromZeroTo(std::int32_t upper) {
  if (upper < -1) raiseVbError(vberr::kSubscriptOutOfRange);
  if (upper == std::numeric_limits<std::int32_t>::max()) raiseVbError(vberr::kOutOfMemory);
  // The second field is upper + 1, so upper -1 gives {0, 0}, an empty dimension, and upper 9 gives
  // {0, 10}; the maximum is refused first because upper + 1 would overflow.
  return ArrayBound{0, upper + 1};
}

std::u16string VmError::hostDescription() const {
  if (name.empty()) return description();
  // Example: a name of x gives the description followed by ": 'x'".
  return description() + u": '" + name + u"'";
}

}  // namespace vantorel::vbs
