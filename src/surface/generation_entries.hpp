#pragma once
// AGP.GenScript and AGP.GenCheck as scripts call them: LastErrorText is empty while the run goes,
// and holds its outcome when the call ends, a raised stop included. The same runs as the host
// makes them return their outcome instead. What the run has for the user is shown as it comes,
// among the run's questions.
#include <cstdint>
#include <vector>

#include "generator/generation_driver.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class AGP;
struct SiteOutput;

// AGP.GenScript: a fatal failure or the user's cancel raises -1.
void generateSite(AGP& proj);
// AGP.GenCheck: how many outputs exist already (0 when it ends early).
std::int16_t checkSite(AGP& proj);

// The same runs for a host, noting what they write or would write (see runGeneration). The
// failure is the message the run stopped with (a fatal failure or the user's cancel, -1), else
// the one it went on after; the check gives how many outputs exist already. Into incomplete go
// the outputs the run could not write and the parts of the site it went without (for the check:
// would go without), in the order they came (Notice::leavesRunIncomplete), however the run
// ended: the host names them, and a run that left one behind is no success.
Expected<> generateSiteNoting(AGP& proj, std::vector<SiteOutput>& outputs,
                              std::vector<Notice>& incomplete);
Expected<std::int16_t> checkSiteForHost(AGP& proj, const HostRunChoices& choices,
                                        std::vector<SiteOutput>* outputs = nullptr,
                                        std::vector<Notice>* incomplete = nullptr);

}  // namespace vantorel
