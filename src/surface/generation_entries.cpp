// The generation entries: the members report their run's outcome once, at its end; the host's
// entries return it.
#include "surface/generation_entries.hpp"

#include <type_traits>
#include <utility>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "platform/automation/automation_error.hpp"
#include "surface/entry_error_text.hpp"
#include "surface/notice_boxes.hpp"

namespace vantorel {

namespace {

// Empties LastErrorText for the run, which scripts read while it goes, and reports the outcome
// however the call ends.
class RunReport {
 public:
  explicit RunReport(EngineSession& session) : session_(session) { session_.lastErrorText.clear(); }
  ~RunReport() { reportEntry(session_, outcome); }
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  Expected<> outcome;

 private:
  EngineSession& session_;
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

// A run as the host makes it: an error that ends it early (the stop, a fatal failure or the
// user's cancel, among them) is its failure. One that says nothing ends it with the failure the
// run had, as the member's LastErrorText would have told.
template <class T, class Steps>
Expected<T> hostRun(Steps&& steps) {
  Expected<> outcome;
  try {
    if constexpr (std::is_void_v<T>) {
      std::forward<Steps>(steps)(outcome);
      return outcome;
    } else {
      T value = std::forward<Steps>(steps)(outcome);
      if (!outcome) return std::move(outcome).failure();
      return value;
    }
  } catch (const AutomationError& e) {
    Failure ended{e.description(), e.number()};
    if (ended.text.empty() && !outcome) ended.text = outcome.failure().text;
    return ended;
  }
}

}  // namespace

void generateSite(AGP& proj) {
  RunReport report(proj.session());
  NoticeList notices(&tryShowNotice);
  runGeneration(proj, proj.syncKeepAnswer(), report.outcome, notices);
}

std::int16_t checkSite(AGP& proj) {
  RunReport report(proj.session());
  CheckedAnswer keep(proj);
  NoticeList notices(&tryShowNotice);
  return runGenerationCheck(proj, keep.answer(), report.outcome, notices);
}

Expected<> generateSiteNoting(AGP& proj, std::vector<SiteOutput>& outputs,
                              std::vector<Notice>& incomplete) {
  NoticeList notices(&tryShowNotice);
  Expected<> ended = hostRun<void>([&](Expected<>& outcome) {
    runGeneration(proj, proj.syncKeepAnswer(), outcome, notices, &outputs);
  });
  incomplete = notices.incomplete();
  return ended;
}

Expected<std::int16_t> checkSiteForHost(AGP& proj, const HostRunChoices& choices,
                                        std::vector<SiteOutput>* outputs,
                                        std::vector<Notice>* incomplete) {
  CheckedAnswer keep(proj);
  NoticeList notices(&tryShowNotice);
  Expected<std::int16_t> ended = hostRun<std::int16_t>([&](Expected<>& outcome) {
    return runGenerationCheck(proj, keep.answer(), outcome, notices, choices, outputs);
  });
  if (incomplete) *incomplete = notices.incomplete();
  return ended;
}

}  // namespace vantorel
