// AGP.BuildExParseFunction: one piece of template text run as a template of its own, for the
// project-level files whose settings may hold template blocks.
#include <string>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/string_builder.hpp"
#include "foundation/value_conversion.hpp"
#include "model/database.hpp"
#include "platform/automation/variant_convert.hpp"
#include "project/advanced_filter.hpp"
#include "project/language.hpp"
#include "project/menus.hpp"
#include "templates/controls.hpp"
#include "templates/empty_model_list.hpp"
#include "templates/script_files.hpp"
#include "templates/script_host.hpp"
#include "templates/script_translation.hpp"
#include "templates/template_operations.hpp"

namespace vantorel {

namespace {

constexpr char16_t kExParse[] = u"ztExParse";

// Drops an expression engine made for one call, whatever way the call ends; the engine of a
// running generation is the run's to release.
struct OneCallEngine {
  Ref<Object>* holder = nullptr;
  ~OneCallEngine() {
    if (!holder) return;
    if (auto* engine = static_cast<AGScript*>(holder->get())) engine->Reset();
    *holder = nullptr;
  }
};

}  // namespace

ExParseResult runExParseFunction(AGP& proj, const std::u16string& text, NoticeList& tell) {
  OneCallEngine guard;
  ScriptOutcome setUp;
  EngineSession& session = proj.session();
  Ref<AGScript> engine(static_cast<AGScript*>(proj.exParseEngine().get()));
  if (!engine) {
    session.scriptEngineTimeout = toLong(
        ConvertSetting(GetRegValue(session, Variant(u"HKCU"), Variant(installation().generalKey),
                                   Variant(u"ScriptEngineTimeout")),
                       Variant(u"Long")));
    engine = makeRef<AGScript>(Ref<EngineSession>(&session));
    if (!engine->IsInitialized()) return {{text, {}}, {}};
    SharedFilter(session).load();
    proj.exParseEngine() = engine;
    guard.holder = &proj.exParseEngine();
    // A text already there stops the loading after the system code, as a failure of its own does.
    const bool pending = !session.lastErrorText.empty();
    setUp = engine->initialize(
        ScriptObjects{Ref<Object>(&proj), proj.DB(), projectTemplateControls(proj),
                      Ref<Object>(&SharedLanguage(session)), ScriptCustomScriptsObject(session),
                      Ref<Object>(&SharedFilter(session)), ScriptExtensionsObject(session),
                      Ref<Object>(&SharedMenus(session))},
        pending, tell);
  }
  // Builders of their own: the compiler's would still hold the last template compiled.
  Ref<AGPStringBuilder> arrays = makeRef<AGPStringBuilder>();
  Ref<AGPStringBuilder> body = makeRef<AGPStringBuilder>();
  std::int32_t count = 0;
  if (Expected<> translated = templates::translateTemplateText(session, text, *arrays, *body, count);
      !translated) {
    templates::tellParseFailure(translated.failure(), text, tell);
    return {{text, std::move(translated).failure()}, std::move(setUp)};
  }
  const std::u16string crLf = u"\r\n";
  const std::u16string function =
      u"Function " + std::u16string(kExParse) + u"()" + crLf +
      u"If bHandleTemplateError Then On Error Resume Next" + crLf + u"Dim ztAr(" +
      toString(Variant(count)) + u")" + crLf + u"Dim ztSB" + crLf +
      u"Set ztSB = New StringBuilder" + crLf + u"Dim SYSTEMFUNCTIONS" + crLf +
      u"Set SYSTEMFUNCTIONS = New cSystemFunctions" + crLf + toString(arrays->toString()) + crLf +
      toString(body->toString()) + crLf + kExParse + u" = ztSB.ToString()" + crLf +
      u"Set SYSTEMFUNCTIONS = Nothing" + crLf + u"End Function";
  return {engine->buildNewCode(kExParse, function, 0, session.scriptEngineTimeout),
          std::move(setUp)};
}

}  // namespace vantorel
