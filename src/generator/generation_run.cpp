/*
 * Builds and tears down a generation run and keeps its bookkeeping. The two constructors wire up
 * the notice list, the shared file cache and the settings scope. The destructor closes the status
 * display before it releases the engines and the stamp cache. Outputs are noted only when a host
 * list is attached. Committing deferred writes turns each file that failed into an unwritten
 * notice and, when no failure is set yet, into the run's failure.
 */
#include "generator/generation_run.hpp"

#include <utility>

#include "agp/agp.hpp"
#include "fields/field.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/status.hpp"
#include "foundation/string_builder.hpp"
#include "model/table.hpp"
#include "platform/text/unicode.hpp"
#include "templates/control.hpp"
#include "templates/controls.hpp"
#include "templates/file_cache.hpp"
#include "templates/script_host.hpp"
#include "templates/stamp_cache.hpp"

namespace vantorel {

GenerationRun::GenerationRun(AGP& proj, NoticeList& entryNotices)
    : templateControls(projectTemplateControls(proj)),
      fileCache(&SharedFileCache(proj.session())),
      extensionControls(makeRef<AGPControls>()),
      notices(entryNotices),
      proj_(proj),
      userSettings_(proj.session()) {}

// notices refers to ownNotices_ here, and handEachTo forwards each notice added to it on to the
// session's list.
GenerationRun::GenerationRun(AGP& proj) : GenerationRun(proj, ownNotices_) {
  ownNotices_.handEachTo(proj.session().notices);
}

GenerationRun::~GenerationRun() {
  Status(session()).CloseStatus();
  releaseEngines();
  templateCache = nullptr;
}

EngineSession& GenerationRun::session() const noexcept {
  return proj_.session();
}

void GenerationRun::releaseEngines() {
  // Both engines are treated alike: each is reset when one is held, then dropped, and a null one
  // is simply set null again.
  for (Ref<AGScript>* engine : {&scriptEngine, &exParseEngine}) {
    if (*engine) (*engine)->Reset();
    *engine = nullptr;
  }
  // The project keeps its own reference to the expression engine, which setExParseEngine gives it,
  // so that reference is cleared too.
  proj_.exParseEngine() = nullptr;
}

void GenerationRun::commitOutputs() {
  // This is cleared before committing, so from here on outputWrites returns null and later writes
  // go in place.
  deferOutputs = false;
  for (const fs::DeferredWrites::Failure& f : outputs.commit()) {
    notify(Notice::unwritten(f.path, fromUtf8(f.reason)));
    // Only the first failed file becomes the failure, and a failure an earlier step already set is
    // kept.
    if (!failure) failure = Failure{productTitle() + u": " + fromUtf8(f.description)};
  }
}

void GenerationRun::noteOutput(const std::u16string& path, const std::u16string& itemId,
                               bool fieldPage) {
  // Without a host list nothing is recorded.
  if (!siteOutputs) return;
  siteOutputs->push_back(
      {path, currentTable ? currentTable->tblName() : std::u16string(), itemId, fieldPage});
}

void GenerationRun::noteProjectOutput(const std::u16string& path, const std::u16string& itemId) {
  if (siteOutputs) siteOutputs->push_back({path, {}, itemId, false});
}

void GenerationRun::setExParseEngine(Ref<AGScript> engine) {
  exParseEngine = std::move(engine);
  proj_.exParseEngine() = exParseEngine;
}

}  // namespace vantorel
