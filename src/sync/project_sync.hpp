#pragma once
// A host's synchronisation of a loaded project, in the open: the database read once into a
// snapshot, the check's count of differences, then the same snapshot and model brought in line,
// or only previewed. The load's own check would ask and synchronise by itself.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/object.hpp"
#include "platform/base/expected.hpp"
#include "sync/sync_driver.hpp"
#include "sync/sync_log.hpp"

namespace vantorel {

class AGP;
class AGPDatabase;
class AGPSchema;

class ProjectSync {
 public:
  // The project must have a database.
  ProjectSync(AGP& project, AGPDatabase& db);
  ~ProjectSync();
  ProjectSync(const ProjectSync&) = delete;
  ProjectSync& operator=(const ProjectSync&) = delete;

  // Reads the live schema whole: a partial reading would have the project lose what the
  // database still holds.
  Expected<> readDatabase();
  // The check's count (tables and views, custom views, reports), in a type wide enough that a
  // database far from its project does not wrap round to "no difference".
  std::int32_t differenceCount();
  // The changes the passes make without a record of their own, as the model stood when the
  // database was read.
  const std::vector<SyncLogEntry>& unrecorded() const { return unrecorded_; }
  // What the reading left out and why, one line each ("TABLE Twin: ..."): a table or view whose
  // name another has in another letter case, a column likewise. The project's names ignore case,
  // so such an object has no place in it; nothing is synchronised for it.
  const std::vector<std::u16string>& leftOut() const { return leftOut_; }

  // What a run would record, a changed key included; the model is changed in memory only and
  // is not to be saved.
  SyncOutcome preview();
  // Brings the model to what a fresh load of the database makes of it, but for what the user
  // chose; removals only when asked. The snapshot is released afterwards.
  SyncOutcome apply(bool removals);
  // After a run without removals: whether it left something the database no longer has.
  bool keptRemovals() const;

 private:
  AGP& project_;
  AGPDatabase& db_;
  Ref<AGPSchema> snapshot_;
  std::vector<SyncLogEntry> unrecorded_;
  std::vector<std::u16string> leftOut_;
};

}  // namespace vantorel
