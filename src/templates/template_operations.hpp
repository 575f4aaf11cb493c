#pragma once
// AGP.BuildExParseFunction: one piece of template text run as a template of its own.
#include <string>

#include "templates/script_host.hpp"

namespace vantorel {

class AGP;

// Its output, or the text itself when it does not parse. A template text that does not parse,
// or a script that fails, is the run's failure. An engine made for the call that fails to load
// its code is the set-up's failure; the run goes on after it. What the user is to read (a
// script file that is not there, a nested block) goes to tell. A generation that runs sets the
// engine it uses (AGP::exParseEngine).
struct ExParseResult {
  ScriptResult<std::u16string> run;
  ScriptOutcome setUp;
};
ExParseResult runExParseFunction(AGP& proj, const std::u16string& text, NoticeList& tell);

}  // namespace vantorel
