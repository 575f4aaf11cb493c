#pragma once
// What the commands that work on a project share: a project object, made as a script makes it,
// with the project file loaded, driven through the engine's own functions.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "platform/base/expected.hpp"
#include "projectfile/project_reader.hpp"

namespace vantorel::cli {

// The arguments of the commands that work on a project file:
// PROJECT.vtp [--destination DIR] [--update-templates].
struct ProjectArguments {
  std::string project;
  std::string destination;
  bool updateTemplates = false;  // --update-templates: unpack a changed template archive
};
// False for anything else (the caller prints its usage).
bool parseProjectArguments(int argc, char** argv, ProjectArguments& out);

class ProjectSession {
 public:
  // `command` prefixes every message ("vantorel generate"). The command's project is made in an
  // engine session of its own.
  explicit ProjectSession(std::string command);
  // The command's output is complete: the project is released without a progress display, its
  // database model left to the process's end (leaveModelForExit).
  ~ProjectSession();
  ProjectSession(const ProjectSession&) = delete;
  ProjectSession& operator=(const ProjectSession&) = delete;

  // Creates the project object; false (with a message printed) on failure.
  bool create();
  // Creates the project object and loads the file; false (with a message printed) on failure.
  // A load that skips the schema check reads the file without asking or synchronising.
  bool open(const std::string& projectFile, LoadSchemaCheck check = LoadSchemaCheck::AsProjectAsks);
  // Sets the project's Destination to the folder made absolute; nothing for "". False (with a
  // message printed) when the folder cannot be used.
  bool applyDestination(const std::string& folder);
  // The same, for a run that writes a site: a project without a destination and no folder
  // given ends with a message saying how to give one.
  bool requireDestination(const std::string& folder);
  // A project without an application root (AppRootFolder) has the destination as its root for
  // this run, so that what lies below the root (an Access file's DBPath, "~/" folders) lands in
  // the site.
  void rootAtDestination();

  // Whether an entry of the engine succeeded; after a failure, false with its text printed.
  template <class T>
  bool succeeded(const Expected<T>& outcome) const {
    if (!outcome) fail(outcome.failure().text);
    return outcome.ok();
  }
  // Runs a step of the engine; false (with the message printed) when it raised. Ctrl-C while it
  // runs is reported as a cancel.
  bool runStep(const std::function<void()>& step);

  // False, with the reason printed, when the project's database could not be read when the
  // project was loaded, or when a project that loads its tables one by one has none loaded: a
  // site made then would be made from nothing or from a definition the database may no longer
  // have.
  bool databaseUsable();

  // Prints each table or view of the project that its load could not read, or read without an
  // object the project has no place for (a column, or a table or view of the catalogue, whose
  // name another has in another letter case), with the reason its TblError keeps.
  void reportTableNotes();

  // A path of the site as the user reads it: relative to the destination when it lies below it.
  std::string sitePath(const std::u16string& path);

  // The exit code after a failure: 128 + the signal after Ctrl-C or SIGTERM, 130 after a Cancel
  // at the load's question, else 1.
  int failureCode() const;
  void fail(std::string_view message) const;
  void fail(const std::u16string& message) const;

  AGP& project() { return *project_; }
  // Releases the project, its database model left to the process's end (leaveModelForExit), so
  // that nothing is shown after the command's last line; sitePath goes on working. Only for a
  // command that is about to end.
  void release();

 private:
  std::string command_;
  bool cancelledAtLoad_ = false;
  Ref<EngineSession> session_;
  Ref<AGP> project_;
  std::u16string releasedDestination_;  // the project's Destination when it was released
  // The destination sitePath last saw and its normal form: a check lists thousands of paths
  // below the same one.
  std::u16string siteRootOf_;
  std::filesystem::path siteRoot_;
  // The load's warning that the database could not be read; empty when it was, or was not tried.
  std::u16string unreadableDatabase_;
};

}  // namespace vantorel::cli
