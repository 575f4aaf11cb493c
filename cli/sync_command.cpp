#include "sync_command.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "model/database.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/backend.hpp"
#include "platform/ui/interrupt.hpp"
#include "platform/ui/ui.hpp"
#include "project_session.hpp"
#include "projectfile/project_file_lock.hpp"
#include "surface/project_file_entries.hpp"
#include "sync/project_sync.hpp"

namespace vantorel::cli {

namespace {

constexpr char kCommand[] = "vantorel sync";

void printUsage() {
  std::fputs(
      "Usage: vantorel sync PROJECT.vtp [--dry-run] [--yes]\n"
      "Lists how the project differs from its database and, when confirmed, brings it up to\n"
      "date and saves it. --dry-run only lists the differences. Without a terminal, tables and\n"
      "fields the database no longer has are removed only with --yes.\n",
      stderr);
}

struct SyncArguments {
  std::string project;
  bool dryRun = false;
  bool yes = false;
};

bool parse(int argc, char** argv, SyncArguments& out) {
  for (int i = 0; i < argc; ++i) {
    const char* word = argv[i];
    if (std::strcmp(word, "--dry-run") == 0 || std::strcmp(word, "-n") == 0) {
      out.dryRun = true;
    } else if (std::strcmp(word, "--yes") == 0 || std::strcmp(word, "-y") == 0) {
      out.yes = true;
    } else if (word[0] == '-' || word[0] == '\0' || !out.project.empty()) {
      return false;
    } else {
      out.project = word;
    }
  }
  return !out.project.empty();
}

// What was (or would be) changed, one line each, so a count printed before the lines is theirs;
// then, under a heading of their own, the objects that could not be synchronised.
void printChanges(const std::vector<SyncLogEntry>& records,
                  const std::vector<SyncLogEntry>& unrecorded) {
  const auto print = [](const SyncLogEntry& e) {
    std::printf("  %s\n", toUtf8(formatSyncLogLine(e)).c_str());
  };
  for (const SyncLogEntry& e : records) {
    if (!e.failure) print(e);
  }
  for (const SyncLogEntry& e : unrecorded) print(e);
  if (std::none_of(records.begin(), records.end(), [](const auto& e) { return e.failure; })) {
    return;
  }
  std::printf("Not synchronized (kept as they are):\n");
  for (const SyncLogEntry& e : records) {
    if (e.failure) print(e);
  }
}

std::size_t changeCount(const std::vector<SyncLogEntry>& records,
                        const std::vector<SyncLogEntry>& unrecorded) {
  return unrecorded.size() +
         static_cast<std::size_t>(std::count_if(records.begin(), records.end(),
                                                [](const auto& e) { return !e.failure; }));
}

std::u16string absolutePath(const std::string& file) {
  std::error_code ec;
  return fs::fromNative(std::filesystem::absolute(file, ec).lexically_normal());
}

// Ctrl-C or a Cancel: the model may be half synchronised, and none of it is saved. The lock
// goes with the run.
int cancelled(const ProjectSession& session) {
  session.fail("cancelled; the project file is unchanged");
  return ui::interruptRequested() ? 128 + ui::interruptSignal() : 130;
}

}  // namespace

int syncProject(int argc, char** argv) {
  SyncArguments args;
  if (!parse(argc, argv, args)) {
    printUsage();
    return 2;
  }
  // Ctrl-C at a question or during the reading ends the run as a Cancel does, lock removed.
  ui::installInterruptHandler();
  const std::u16string projectFile = absolutePath(args.project);
  // From the first read to the save no other process may save the file: its save would undo
  // this one or be undone by it. A dry run changes nothing and needs no lock.
  const Expected<std::optional<ProjectFileLock>> lock =
      args.dryRun ? Expected<std::optional<ProjectFileLock>>(std::optional<ProjectFileLock>())
                  : ProjectFileLock::tryAcquire(projectFile);
  if (!lock) {
    ProjectSession(kCommand).fail(toUtf8(projectFileNotLocked(projectFile, lock.failure())) +
                                  " Nothing was changed.");
    return 1;
  }
  if (!args.dryRun && !*lock) {
    ProjectSession(kCommand).fail(toUtf8(projectFileInUse(projectFile)) + " Nothing was changed.");
    return 1;
  }
  // The project is loaded without its own check, which would ask and synchronise by itself.
  ProjectSession session(kCommand);
  if (!session.open(args.project, LoadSchemaCheck::Skip)) return session.failureCode();
  AGP& project = session.project();
  const Ref<AGPDatabase> db = project.DB();
  if (!db) {
    session.fail("the project has no database");
    return 1;
  }
  ProjectSync sync(project, *db);
  const Expected<> read = sync.readDatabase();
  if (ui::interruptRequested()) return cancelled(session);
  if (!read) {
    session.fail(toUtf8(read.failure().text));
    return session.failureCode();
  }
  if (!sync.leftOut().empty()) {
    // Nothing is synchronised for these, and the project cannot hold them.
    std::printf("Left out (a project's names ignore letter case):\n");
    for (const std::u16string& line : sync.leftOut()) std::printf("  %s\n", toUtf8(line).c_str());
  }
  if (sync.differenceCount() == 0) {
    std::printf("%s: the project matches its database\n", args.project.c_str());
    return 0;
  }
  const std::vector<SyncLogEntry>& unrecorded = sync.unrecorded();
  if (args.dryRun) {
    // Nothing is saved. A changed key is listed as a difference, not kept without a word.
    const SyncOutcome preview = sync.preview();
    const std::size_t count = changeCount(preview.changes, unrecorded);
    if (count == 0) {
      // Only what could not be read stands apart.
      std::printf("%s: no difference found in what could be read of its database\n",
                  args.project.c_str());
    } else {
      std::printf("%s differs from its database (%zu difference(s) found):\n", args.project.c_str(),
                  count);
    }
    printChanges(preview.changes, unrecorded);
    return 0;
  }
  // The lines are known only once the passes ran; their count is given with them.
  std::printf("%s differs from its database.\n", args.project.c_str());

  const bool removals = args.yes || ui::detectEnvironment().interactive;
  if (!args.yes) {
    const ui::Answer answer = ui::askKeepOrUpdate(
        u"Database has been modified since last change. Do you want to keep old definition or "
        u"update to new definition?",
        productTitle(), ui::Answer::Keep);
    if (answer == ui::Answer::Cancel || ui::interruptRequested()) return cancelled(session);
    if (answer != ui::Answer::Update) {
      std::printf(
          "Kept the old definition: the project file is unchanged (--dry-run lists the "
          "differences).\n");
      return 0;
    }
  }
  // The project is to equal what `vantorel new` makes of the database now, but for what the
  // user chose.
  const SyncOutcome done = sync.apply(removals);
  if (done.cancelled || ui::interruptRequested()) return cancelled(session);
  if (!done.logFailure.empty()) session.fail(toUtf8(done.logFailure));
  // A custom view or report whose query failed, or a table that could not be read, is recorded,
  // but nothing of it was changed.
  const std::size_t applied = changeCount(done.changes, unrecorded);
  if (applied == 0) {
    std::printf("Nothing could be synchronized: %s is unchanged\n", args.project.c_str());
    printChanges(done.changes, unrecorded);
    const std::u16string log = project.SyncLog();
    if (!log.empty()) std::printf("Log: %s\n", toUtf8(log).c_str());
    return done.logFailure.empty() ? 0 : 1;
  }
  if (ui::interruptRequested()) return cancelled(session);
  project.setProjErr(u"");
  Expected<> saved;
  if (!session.runStep([&] { saved = saveProjectFile(project, projectFile); }) ||
      !session.succeeded(saved)) {
    return 1;
  }
  std::printf("Synchronized %zu change(s); saved %s\n", applied, args.project.c_str());
  printChanges(done.changes, unrecorded);
  if (!removals && sync.keptRemovals()) {
    std::printf(
        "Tables and fields the database no longer has were kept: run with --yes to remove "
        "them.\n");
  }
  const std::u16string log = project.SyncLog();
  if (!log.empty()) std::printf("Log: %s\n", toUtf8(log).c_str());
  return done.logFailure.empty() ? 0 : 1;
}

}  // namespace vantorel::cli
