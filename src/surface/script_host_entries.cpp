#include "surface/script_host_entries.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "foundation/engine_session.hpp"
#include "platform/automation/safe_array.hpp"
#include "platform/base/expected.hpp"
#include "surface/entry_error_text.hpp"
#include "surface/notice_boxes.hpp"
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
  const bool pending = !projectContext().lastErrorText.empty();
  reportFailureOnly(host.initialize(
      ScriptObjects{PROJ, DB, controls, Lang, customscripts, filter, EXTS, MenuList}, pending,
      &showNotice));
}

void hostAddTemplateScript(AGScript& host, const std::u16string& sFile) {
  reportFailureOnly(host.addTemplateScript(sFile, &showNotice));
}

void hostAddUserCode(AGScript& host, const std::u16string& sFile) {
  reportFailureOnly(host.addUserCode(sFile, &showNotice));
}

bool hostValidate(AGScript& host) {
  if (!projectContext().lastErrorText.empty()) return false;
  ScriptResult<bool> result = host.validate();
  reportFailureOnly(std::move(result.outcome));
  return result.value;
}

Variant hostRunModule(AGScript& host, const std::u16string& module) {
  if (!projectContext().lastErrorText.empty()) {
    host.releaseLastResult();
    return Variant();
  }
  ScriptResult<Variant> result = host.runModule(module);
  reportFailureOnly(std::move(result.outcome));
  return std::move(result.value);
}

std::u16string hostBuildNewCode(AGScript& host, const std::u16string& sId,
                                const std::u16string& sScript, std::int16_t bInitType,
                                std::int32_t lTimeout) {
  ScriptResult<std::u16string> result = host.buildNewCode(sId, sScript, bInitType, lTimeout);
  reportFailureOnly(std::move(result.outcome));
  return std::move(result.value);
}

void parserParse(AGParser& parser, const std::u16string& sSrc) {
  if (const std::optional<TemplateParseError> error = parser.parse(sSrc)) {
    templates::tellParseError(*error, &showNotice);
    projectContext().lastErrorText = error->message;
  }
}

Variant parserGetSession(AGParser&, const std::u16string& sFileID, const std::u16string& sSessID) {
  templates::ExpandedSection expanded =
      templates::expandSection(projectContext(), sFileID, sSessID);
  reportFailureOnly(std::move(expanded.outcome));
  std::vector<Variant> values;
  values.reserve(expanded.pieces.size());
  for (std::u16string& piece : expanded.pieces) values.emplace_back(std::move(piece));
  return Variant(SafeArray::fromValues(std::move(values), VarType::String));
}

std::u16string buildExParseFunction(AGP& proj, const std::u16string& text) {
  ExParseResult result = runExParseFunction(proj, text, &showNotice);
  reportFailureOnly(!result.run.outcome ? std::move(result.run.outcome) : std::move(result.setUp));
  return std::move(result.run.value);
}

}  // namespace vantorel
