// The generation entries: each reports its run's outcome once, at its end.
#include "surface/generation_entries.hpp"

#include "agp/agp.hpp"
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

// The project's keep-or-update answer, which a check decides anew: the project keeps what the
// check left however the call ends, a raised stop included, for its next generation.
class CheckedAnswer {
 public:
  explicit CheckedAnswer(AGP& proj) : proj_(proj), answer_(proj.syncKeepAnswer()) {}
  ~CheckedAnswer() { proj_.setSyncKeepAnswer(answer_); }
  CheckedAnswer(const CheckedAnswer&) = delete;
  CheckedAnswer& operator=(const CheckedAnswer&) = delete;

  bool& answer() { return answer_; }

 private:
  AGP& proj_;
  bool answer_;
};

}  // namespace

void generateSite(AGP& proj) {
  RunReport report;
  runGeneration(proj, proj.syncKeepAnswer(), report.outcome, &showNotice);
}

std::int16_t checkSite(AGP& proj) {
  RunReport report;
  CheckedAnswer keep(proj);
  return runGenerationCheck(proj, keep.answer(), report.outcome, &showNotice);
}

void generateSiteNoting(AGP& proj, std::vector<SiteOutput>& outputs) {
  RunReport report;
  runGeneration(proj, proj.syncKeepAnswer(), report.outcome, &showNotice, &outputs);
}

std::int16_t checkSiteForHost(AGP& proj, const HostRunChoices& choices,
                              std::vector<SiteOutput>* outputs) {
  RunReport report;
  CheckedAnswer keep(proj);
  return runGenerationCheck(proj, keep.answer(), report.outcome, &showNotice, choices, outputs);
}

}  // namespace vantorel
