// The generation entries: each reports its run's outcome once, at its end.
#include "surface/generation_entries.hpp"

#include "foundation/project_context.hpp"
#include "surface/entry_error_text.hpp"
#include "surface/notice_boxes.hpp"

namespace vantorel {

namespace {

// Empties LastErrorText for the run, which scripts read while it goes, and reports the outcome
// however the call ends.
class RunReport {
 public:
  RunReport() { projectContext().lastErrorText.clear(); }
  ~RunReport() { reportEntry(outcome); }
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  Expected<> outcome;
};

}  // namespace

void generateSite(AGP& proj) {
  RunReport report;
  runGeneration(proj, report.outcome, &showNotice);
}

std::int16_t checkSite(AGP& proj) {
  RunReport report;
  return runGenerationCheck(proj, report.outcome, &showNotice);
}

void generateSiteNoting(AGP& proj, std::vector<SiteOutput>& outputs) {
  RunReport report;
  runGeneration(proj, report.outcome, &showNotice, &outputs);
}

std::int16_t checkSiteForHost(AGP& proj, const HostRunChoices& choices,
                              std::vector<SiteOutput>* outputs) {
  RunReport report;
  return runGenerationCheck(proj, report.outcome, &showNotice, choices, outputs);
}

}  // namespace vantorel
