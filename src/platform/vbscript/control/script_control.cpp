/*
 * Implements the script control's automation objects on top of one Engine that the ScriptControl
 * owns. The Modules, Module and Procedures wrappers hold a reference back to the control and a
 * module name, not the module itself. Each of their calls therefore looks the module up again
 * through guarded and fails with an error once Reset or a language change has dropped it. Every
 * public operation runs its work inside protect, which clears Error first and, on a
 * ScriptException or AutomationError, records the failure in Error and rethrows it as an
 * AutomationError. Each classInfo builds its dispatch table once, in a function-local static.
 */
#include "platform/vbscript/control/script_control.hpp"

#include <utility>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/safe_array.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/vbscript/control/indexed_get.hpp"

namespace vantorel::vbs {

namespace {

constexpr char16_t kControlSource[] = u"ScriptControl";

// Every control-level error carries the source text "ScriptControl", whatever the number.
[[noreturn]] void raiseControlError(std::int32_t number, std::u16string description) {
  throw AutomationError(number, kControlSource, std::move(description));
}
// Takes the description from the standard text for that error number.
[[noreturn]] void raiseControlError(std::int32_t number) {
  raiseControlError(number, std::u16string(vberr::errorText(number)));
}

// Packs the values into a SafeArray and enumerates that array, so the enumeration is a snapshot
// that does not see later changes.
Ref<Enumerator> enumerate(std::vector<Variant> values) {
  return makeArrayEnumerator(Variant(SafeArray::fromValues(std::move(values))));
}

// Run's ParamArray: everything after the procedure name, passed on by value.
std::vector<Variant> trailingArguments(CallArgs args) {
  std::vector<Variant> out;
  for (std::size_t i = 1; i < args.size(); ++i) out.push_back(args[i]);
  return out;
}

}  // namespace

// ---- Error -------------------------------------------------------------------------------

const ClassInfo& ScriptControlError::classInfo() const noexcept {
  // Number is the default member, so using the Error object as a plain value yields its error
  // number.
  static const ClassInfo& info = describeClass(u"Error", [](ClassInfo& c) {
    ClassBuilder<ScriptControlError>(c)
        .get<&ScriptControlError::number>(u"Number")
        .get<&ScriptControlError::source>(u"Source")
        .get<&ScriptControlError::description>(u"Description")
        .get<&ScriptControlError::helpFile>(u"HelpFile")
        .get<&ScriptControlError::helpContext>(u"HelpContext")
        .get<&ScriptControlError::text>(u"Text")
        .get<&ScriptControlError::line>(u"Line")
        .get<&ScriptControlError::column>(u"Column")
        .method<&ScriptControlError::clear>(u"Clear")
        .defaultMember(u"Number");
  });
  return info;
}

// ---- Procedures ----------------------------------------------------------------------------

const ClassInfo& ScriptProcedure::classInfo() const noexcept {
  static const ClassInfo& info = describeClass(u"Procedure", [](ClassInfo& c) {
    ClassBuilder<ScriptProcedure>(c)
        .get<&ScriptProcedure::name>(u"Name")
        .get<&ScriptProcedure::numArgs>(u"NumArgs")
        .get<&ScriptProcedure::hasReturnValue>(u"HasReturnValue")
        .defaultMember(u"Name");
  });
  return info;
}

ScriptProcedures::ScriptProcedures(Ref<ScriptControl> control, std::u16string module)
    : control_(std::move(control)), module_(std::move(module)) {}

const ClassInfo& ScriptProcedures::classInfo() const noexcept {
  static const ClassInfo& info = describeClass(u"Procedures", [](ClassInfo& c) {
    ClassBuilder<ScriptProcedures>(c)
        .get<&ScriptProcedures::count>(u"Count")
        .get<&ScriptProcedures::item>(u"Item")
        .defaultMember(u"Item")
        .enumerator<&ScriptProcedures::newEnum>();
  });
  return info;
}

// Each call re-reads the module through guarded, so a count or lookup reflects code added since
// the wrapper was made and fails if the module no longer exists.
std::vector<ProcedureInfo> ScriptProcedures::list() {
  return control_->guarded(module_, [](Module& m) { return m.procedures(); });
}

std::int32_t ScriptProcedures::count() {
  return static_cast<std::int32_t>(list().size());
}

// The list is read before this call's own protect, so a missing module is reported by list's
// guarded. defaultValue unwraps an object argument to its default value first.
Ref<ScriptProcedure> ScriptProcedures::item(const Variant& index) {
  std::vector<ProcedureInfo> all = list();
  return control_->protect([&] {
    const Variant key = defaultValue(index);
    // Only a string counts as a name, matched case-insensitively. A numeric string such as "1" is
    // looked up as a name, not as an index.
    if (key.isString()) {
      for (ProcedureInfo& p : all) {
        if (equalsNoCase(p.name, key.stringValue())) return makeRef<ScriptProcedure>(std::move(p));
      }
    } else {
      // Any other key is converted to a 1-based position. For example, with three procedures, 3
      // selects all[2] and both 0 and 4 raise subscript out of range.
      const std::int32_t i = toLong(key);
      if (i >= 1 && static_cast<std::size_t>(i) <= all.size()) {
        return makeRef<ScriptProcedure>(std::move(all[static_cast<std::size_t>(i - 1)]));
      }
    }
    raiseVbError(vberr::kSubscriptOutOfRange);
  });
}

// Builds a snapshot of the procedures as they are now.
Ref<Enumerator> ScriptProcedures::newEnum() {
  std::vector<Variant> values;
  for (ProcedureInfo& p : list()) values.emplace_back(makeRef<ScriptProcedure>(std::move(p)));
  return enumerate(std::move(values));
}

// ---- Module ----------------------------------------------------------------------------------

ScriptModule::ScriptModule(Ref<ScriptControl> control, std::u16string name)
    : control_(std::move(control)), name_(std::move(name)) {}

const ClassInfo& ScriptModule::classInfo() const noexcept {
  static const ClassInfo& info = describeClass(u"Module", [](ClassInfo& c) {
    ClassBuilder<ScriptModule>(c)
        .get<&ScriptModule::name>(u"Name")
        .get<&ScriptModule::codeObject>(u"CodeObject")
        .rawGet(u"Procedures", &indexedGet<&ScriptModule::procedures>)
        .method<&ScriptModule::addCode>(u"AddCode")
        .method<&ScriptModule::eval>(u"Eval")
        .method<&ScriptModule::executeStatement>(u"ExecuteStatement")
        .rawMethod(u"Run",
                   [](Object& self, CallArgs args) -> Variant {
                     // The procedure name is required; the remaining arguments become Run's
                     // trailing values.
                     if (args.size() < 1) bind_detail::raiseWrongArgumentCount();
                     std::vector<Variant> rest = trailingArguments(args);
                     return static_cast<ScriptModule&>(self).run(toString(args[0]), rest);
                   })
        .defaultMember(u"Name");
  });
  return info;
}

Ref<Object> ScriptModule::codeObject() {
  return control_->guarded(name_, [](Module& m) { return m.codeObject(); });
}

Ref<ScriptProcedures> ScriptModule::procedures() {
  // Checks the language and the module now, so an invalid module fails at this access. The
  // returned wrapper checks them again on every later use.
  control_->guarded(name_, [](Module&) {});  // a module dropped by Reset fails here
  return makeRef<ScriptProcedures>(control_, name_);
}

void ScriptModule::addCode(const std::u16string& code) {
  control_->guarded(name_, [&](Module& m) { m.addCode(code); });
}

Variant ScriptModule::eval(const std::u16string& expression) {
  return control_->guarded(name_, [&](Module& m) { return m.eval(expression); });
}

void ScriptModule::executeStatement(const std::u16string& statement) {
  control_->guarded(name_, [&](Module& m) { m.executeStatement(statement); });
}

Variant ScriptModule::run(const std::u16string& procedure, std::span<const Variant> args) {
  return control_->guarded(name_, [&](Module& m) { return m.run(procedure, args); });
}

// ---- Modules ---------------------------------------------------------------------------------

ScriptModules::ScriptModules(Ref<ScriptControl> control) : control_(std::move(control)) {}

const ClassInfo& ScriptModules::classInfo() const noexcept {
  static const ClassInfo& info = describeClass(u"Modules", [](ClassInfo& c) {
    ClassBuilder<ScriptModules>(c)
        .method<&ScriptModules::add>(u"Add")
        .get<&ScriptModules::item>(u"Item")
        .get<&ScriptModules::count>(u"Count")
        .defaultMember(u"Item")
        .enumerator<&ScriptModules::newEnum>();
  });
  return info;
}

// The second argument is never read. The language must be set, and a name the engine already finds
// raises key-already-exists.
Ref<ScriptModule> ScriptModules::add(const std::u16string& name, std::optional<Variant>) {
  return control_->protect([&] {
    control_->requireLanguage();
    if (control_->engine_.findModule(name)) {
      raiseControlError(vberr::kKeyAlreadyExists, u"Specified name is already in use");
    }
    Module m = control_->engine_.addModule(name);
    // The wrapper keeps the name as the engine stored it, not as the caller wrote it.
    return makeRef<ScriptModule>(control_, m.name());
  });
}

// A string key is looked up by name. Any other key is a 1-based position in the engine's module
// order.
Ref<ScriptModule> ScriptModules::item(const Variant& index) {
  return control_->protect([&] {
    const Variant key = defaultValue(index);
    if (key.isString()) {
      if (std::optional<Module> m = control_->engine_.findModule(key.stringValue())) {
        return makeRef<ScriptModule>(control_, m->name());
      }
    } else {
      const std::int32_t i = toLong(key);
      std::vector<Module> all = control_->engine_.modules();
      if (i >= 1 && static_cast<std::size_t>(i) <= all.size()) {
        return makeRef<ScriptModule>(control_, all[static_cast<std::size_t>(i - 1)].name());
      }
    }
    raiseVbError(vberr::kSubscriptOutOfRange);
  });
}

// Runs inside protect but does not check the language.
std::int32_t ScriptModules::count() {
  return control_->protect(
      [&] { return static_cast<std::int32_t>(control_->engine_.modules().size()); });
}

// The wrappers are collected inside protect and the enumerator is built outside it, once no error
// has been raised.
Ref<Enumerator> ScriptModules::newEnum() {
  std::vector<Variant> values;
  control_->protect([&] {
    for (Module& m : control_->engine_.modules()) {
      values.emplace_back(makeRef<ScriptModule>(control_, m.name()));
    }
  });
  return enumerate(std::move(values));
}

// ---- ScriptControl ---------------------------------------------------------------------------

ScriptControl::ScriptControl(Ref<CreationContext> context) : error_(makeRef<ScriptControlError>()) {
  // The default timeout reaches the engine before any code runs.
  engine_.setTimeout(timeout_);
  engine_.setCreationContext(std::move(context));
}

const ClassInfo& ScriptControl::classInfo() const noexcept {
  static const ClassInfo& info = describeClass(u"ScriptControl", [](ClassInfo& c) {
    ClassBuilder<ScriptControl>(c)
        .prop<&ScriptControl::language, &ScriptControl::setLanguage>(u"Language")
        .prop<&ScriptControl::state, &ScriptControl::setState>(u"State")
        .prop<&ScriptControl::sitehWnd, &ScriptControl::setSitehWnd>(u"SitehWnd")
        .prop<&ScriptControl::timeout, &ScriptControl::setTimeout>(u"Timeout")
        .prop<&ScriptControl::allowUI, &ScriptControl::setAllowUI>(u"AllowUI")
        .prop<&ScriptControl::useSafeSubset, &ScriptControl::setUseSafeSubset>(u"UseSafeSubset")
        .rawGet(u"Modules", &indexedGet<&ScriptControl::modules>)
        .get<&ScriptControl::error>(u"Error")
        .get<&ScriptControl::codeObject>(u"CodeObject")
        .rawGet(u"Procedures", &indexedGet<&ScriptControl::procedures>)
        .method<&ScriptControl::reset>(u"Reset")
        .method<&ScriptControl::addObject>(u"AddObject")
        .method<&ScriptControl::addCode>(u"AddCode")
        .method<&ScriptControl::executeStatement>(u"ExecuteStatement")
        .method<&ScriptControl::eval>(u"Eval")
        .rawMethod(u"Run", [](Object& self, CallArgs args) -> Variant {
          if (args.size() < 1) bind_detail::raiseWrongArgumentCount();
          std::vector<Variant> rest = trailingArguments(args);
          return static_cast<ScriptControl&>(self).run(toString(args[0]), rest);
        });
  });
  return info;
}

// keepAlive holds a reference until f returns, so the control outlives any call that drops the
// last outside reference. Both the control's Error and the engine's error are cleared before each
// call. Exceptions of other types pass through and leave Error untouched.
template <class F>
auto ScriptControl::protect(F&& f) -> decltype(f()) {
  // A script may drop the last reference to the control while one of its calls runs.
  Ref<ScriptControl> keepAlive(this);
  error_->clear();
  try {
    engine_.clearError();
    return f();
  } catch (const ScriptException& e) {
    // fail never returns, so neither catch block falls through to the end of the function.
    fail(e.error());
  } catch (const AutomationError& e) {
    fail(ScriptError{e.number(), e.source(), e.description()});
  }
}

template <class F>
auto ScriptControl::guarded(std::u16string_view module, F&& f)
    -> decltype(f(std::declval<Module&>())) {
  // The order is: language check, then module lookup, then f. A module that cannot be found raises
  // subscript out of range with the text "The module does not exist".
  return protect([&] {
    requireLanguage();
    std::optional<Module> m = engine_.findModule(module);
    if (!m) raiseControlError(vberr::kSubscriptOutOfRange, u"The module does not exist");
    return f(*m);
  });
}

void ScriptControl::fail(ScriptError e) {
  // Records the error before throwing, so the host sees it both in Error and in the thrown
  // AutomationError.
  error_->assign(e);
  throw AutomationError(e.number, std::move(e.source), std::move(e.description));
}

void ScriptControl::requireLanguage() {
  // language_ stays empty until setLanguage succeeds, and nothing else assigns it.
  if (language_.empty()) {
    raiseControlError(vberr::kInvalidProcedureCall,
                      u"The operation could not be completed because the script engine has not "
                      u"been initialized to a valid language");
  }
}

// The language name is compared case-insensitively and stored in the fixed spelling "VBScript", so
// "vbscript" reads back as "VBScript". Setting the same language again still resets the engine,
// the added object names and the state.
void ScriptControl::setLanguage(const std::u16string& language) {
  protect([&] {
    if (!equalsNoCase(language, u"VBScript")) {
      raiseControlError(vberr::kInvalidPropertyValue,
                        u"The script language '" + language + u"' is not available; use VBScript");
    }
    engine_.reset();
    objectNames_.clear();
    state_ = 0;
    language_ = u"VBScript";
  });
}

void ScriptControl::setState(std::int32_t state) {
  protect([&] {
    // Only 0 and 1 are accepted; any other value raises invalid-property-value and leaves the
    // state unchanged.
    if (state != 0 && state != 1) raiseControlError(vberr::kInvalidPropertyValue);
    state_ = state;
  });
}

void ScriptControl::setTimeout(std::int32_t milliseconds) {
  protect([&] {
    // kNoTimeout is -1, so -1 and every value from 0 up are accepted. The control and the engine
    // are updated together.
    if (milliseconds < kNoTimeout) raiseControlError(vberr::kInvalidPropertyValue);
    timeout_ = milliseconds;
    engine_.setTimeout(milliseconds);
  });
}

// The language check happens once, here. The returned collection goes through protect again on
// each call.
Ref<ScriptModules> ScriptControl::modules() {
  protect([&] { requireLanguage(); });
  return makeRef<ScriptModules>(Ref<ScriptControl>(this));
}

Ref<Object> ScriptControl::codeObject() {
  return guarded(kGlobalModuleName, [](Module& m) { return m.codeObject(); });
}

Ref<ScriptProcedures> ScriptControl::procedures() {
  protect([&] { requireLanguage(); });
  return makeRef<ScriptProcedures>(Ref<ScriptControl>(this), kGlobalModuleName);
}

// Unlike setLanguage, a reset keeps language_, the timeout and the UI and safe-subset settings.
void ScriptControl::reset() {
  protect([&] {
    engine_.reset();
    objectNames_.clear();
    state_ = 0;
  });
}

void ScriptControl::addObject(const std::u16string& name, Ref<Object> object,
                              std::optional<bool> addMembers) {
  // Checks run in order: language, non-null object, non-empty name, then a case-insensitive
  // duplicate name, which raises key-already-exists. addMembers defaults to false.
  protect([&] {
    requireLanguage();
    if (!object) raiseVbError(vberr::kObjectRequired);
    if (name.empty()) raiseVbError(vberr::kInvalidProcedureCall);
    for (const std::u16string& n : objectNames_) {
      if (equalsNoCase(n, name)) {
        raiseControlError(vberr::kKeyAlreadyExists, u"Specified name is already in use");
      }
    }
    engine_.addObject(name, std::move(object), addMembers.value_or(false));
    // The name is recorded only after the engine accepts the object, so a failed add does not
    // reserve it.
    objectNames_.push_back(name);
  });
}

// The control's own AddCode, ExecuteStatement, Eval and Run all act on the module named "Global".
void ScriptControl::addCode(const std::u16string& code) {
  guarded(kGlobalModuleName, [&](Module& m) { m.addCode(code); });
}

void ScriptControl::executeStatement(const std::u16string& statement) {
  guarded(kGlobalModuleName, [&](Module& m) { m.executeStatement(statement); });
}

Variant ScriptControl::eval(const std::u16string& expression) {
  return guarded(kGlobalModuleName, [&](Module& m) { return m.eval(expression); });
}

Variant ScriptControl::run(const std::u16string& procedure, std::span<const Variant> args) {
  return guarded(kGlobalModuleName, [&](Module& m) { return m.run(procedure, args); });
}

void registerScriptControl(ClassFactory& factory) {
  // The creation context passed in may be null; it is wrapped in a Ref and given to the new
  // control.
  factory.registerClass(kScriptControlProgId, [](CreationContext* context) {
    return Ref<Object>(makeRef<ScriptControl>(Ref<CreationContext>(context)));
  });
}

}  // namespace vantorel::vbs
