/*
 * Script-facing entries of the script host, the template parser and the project's ex-parse
 * function. Each calls the host, parser or project and hands the outcome to reportFailureOnly,
 * except parserParse, which writes the text itself on failure. Entries that may tell the user
 * something build a NoticeList over tryShowNotice and pass it down. hostValidate and hostRunModule
 * do nothing while LastErrorText is non-empty, so a failure in initialising or in adding code
 * stops later runs until the text is emptied.
 */
#include "surface/script_host_entries.hpp"

#include <utility>
#include <vector>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "platform/automation/safe_array.hpp"
#include "platform/base/expected.hpp"
#include "surface/entry_error_text.hpp"
#include "surface/notice_boxes.hpp"
#include "surface/served_session.hpp"
#include "templates/script_host.hpp"
#include "templates/section_expansion.hpp"
#include "templates/template_operations.hpp"
#include "templates/template_parser.hpp"

namespace vantorel {

// These members leave a success's LastErrorText as it was (reportFailureOnly): scripts test it
// after a series of calls, and the first failure must still be there.

void hostInitialize(AGScript& host, const Ref<Object>& PROJ, const Ref<Object>& DB,
                    const Ref<Object>& controls, const Ref<Object>& Lang,
                    const Ref<Object>& customscripts, const Ref<Object>& filter,
                    const Ref<Object>& EXTS, const Ref<Object>& MenuList) {
  EngineSession& session = sessionServed(host);
  // Taken before initialize runs, so it records only whether an earlier call left failure text.
  const bool pending = !session.lastErrorText.empty();
  NoticeList shown(&tryShowNotice);
  reportFailureOnly(session, host.initialize(ScriptObjects{PROJ, DB, controls, Lang, customscripts,
                                                           filter, EXTS, MenuList},
                                             pending, shown));
}

void hostAddTemplateScript(AGScript& host, const std::u16string& sFile) {
  NoticeList shown(&tryShowNotice);
  reportFailureOnly(sessionServed(host), host.addTemplateScript(sFile, shown));
}

void hostAddUserCode(AGScript& host, const std::u16string& sFile) {
  NoticeList shown(&tryShowNotice);
  reportFailureOnly(sessionServed(host), host.addUserCode(sFile, shown));
}

bool hostValidate(AGScript& host) {
  EngineSession& session = sessionServed(host);
  // An earlier failure short-circuits validation: the host is not asked and false is returned.
  if (!session.lastErrorText.empty()) return false;
  ScriptResult<bool> result = host.validate();
  reportFailureOnly(session, std::move(result.outcome));
  return result.value;
}

Variant hostRunModule(AGScript& host, const std::u16string& module) {
  EngineSession& session = sessionServed(host);
  if (!session.lastErrorText.empty()) {
    // The previous result is still released even though nothing runs, and an empty Variant is
    // returned.
    host.releaseLastResult();
    return Variant();
  }
  ScriptResult<Variant> result = host.runModule(module);
  reportFailureOnly(session, std::move(result.outcome));
  // The value is returned even after a failure, and reportFailureOnly only records the text.
  return std::move(result.value);
}

std::u16string hostBuildNewCode(AGScript& host, const std::u16string& sId,
                                const std::u16string& sScript, std::int16_t bInitType,
                                std::int32_t lTimeout) {
  ScriptResult<std::u16string> result = host.buildNewCode(sId, sScript, bInitType, lTimeout);
  reportFailureOnly(sessionServed(host), std::move(result.outcome));
  return std::move(result.value);
}

void parserParse(AGParser& parser, const std::u16string& sSrc) {
  if (Expected<> parsed = parser.parse(sSrc); !parsed) {
    NoticeList shown(&tryShowNotice);
    templates::tellParseFailure(parsed.failure(), sSrc, shown);
    // Notices are given first and the failure's text is then moved into LastErrorText; a
    // successful parse leaves the text untouched.
    sessionServed(parser).lastErrorText = std::move(parsed).failure().text;
  }
}

Variant parserGetSession(AGParser& parser, const std::u16string& sFileID,
                         const std::u16string& sSessID) {
  templates::ExpandedSection expanded =
      templates::expandSection(sessionServed(parser), sFileID, sSessID);
  reportFailureOnly(sessionServed(parser), std::move(expanded.outcome));
  std::vector<Variant> values;
  values.reserve(expanded.pieces.size());
  for (std::u16string& piece : expanded.pieces) values.emplace_back(std::move(piece));
  // Each piece becomes a String element of the SafeArray in its order; after a failure the array
  // holds whatever pieces expandSection returned.
  return Variant(SafeArray::fromValues(std::move(values), VarType::String));
}

std::u16string buildExParseFunction(AGP& proj, const std::u16string& text) {
  NoticeList shown(&tryShowNotice);
  ExParseResult result = runExParseFunction(proj, text, shown);
  // A failed run wins, and otherwise the setup's outcome is reported, so a setup failure is
  // recorded only when the run itself succeeded.
  reportFailureOnly(proj.session(),
                    !result.run.outcome ? std::move(result.run.outcome) : std::move(result.setUp));
  return std::move(result.run.value);
}

}  // namespace vantorel
