#pragma once
// The members of the script host and the template parser as scripts and hosts call them: a
// failure is left in LastErrorText, while a success leaves the text as it was, and what the user
// is to read (a script file that is not there, a nested block) is shown at once. The host and
// the parser return their outcome.
#include <cstdint>
#include <string>

#include "platform/automation/ref.hpp"
#include "platform/automation/variant.hpp"

namespace vantorel {

class AGP;
class AGParser;
class AGScript;
class Object;

// AGScript.Initialize: a text already in LastErrorText stops the loading after the system code,
// as a failure of its own does.
void hostInitialize(AGScript& host, const Ref<Object>& PROJ, const Ref<Object>& DB,
                    const Ref<Object>& controls, const Ref<Object>& Lang,
                    const Ref<Object>& customscripts, const Ref<Object>& filter,
                    const Ref<Object>& EXTS, const Ref<Object>& MenuList);
// AGScript.AddTemplateScript and AGScript.AddUserCode.
void hostAddTemplateScript(AGScript& host, const std::u16string& sFile);
void hostAddUserCode(AGScript& host, const std::u16string& sFile);
// AGScript.Validate: False, running nothing, while LastErrorText holds a text.
bool hostValidate(AGScript& host);
// AGScript.RunModule: Empty, running nothing, while LastErrorText holds a text.
Variant hostRunModule(AGScript& host, const std::u16string& module);
// AGScript.BuildNewCode (see AGScript::buildNewCode).
std::u16string hostBuildNewCode(AGScript& host, const std::u16string& sId,
                                const std::u16string& sScript, std::int16_t bInitType,
                                std::int32_t lTimeout);

// AGParser.Parse: a text that does not parse keeps the blocks before the fault.
void parserParse(AGParser& parser, const std::u16string& sSrc);
// AGParser.GetSession: a named section of a loaded template file with its includes expanded, a
// zero-based array of strings, at least one piece, however far the expansion went.
Variant parserGetSession(AGParser& parser, const std::u16string& sFileID,
                         const std::u16string& sSessID);

// AGP.BuildExParseFunction: the output, or the text itself when it does not parse. The run's
// failure is reported before the set-up's, which the run went on after.
std::u16string buildExParseFunction(AGP& proj, const std::u16string& text);

}  // namespace vantorel
