#include "project_session.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "model_at_exit.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_factory.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/interrupt.hpp"
#include "platform/ui/ui.hpp"
#include "schema/sync_question.hpp"
#include "surface/notice_boxes.hpp"
#include "surface/project_file_entries.hpp"

namespace vantorel::cli {

ProjectSession::ProjectSession(std::string command)
    : command_(std::move(command)), session_(makeRef<EngineSession>()) {}

ProjectSession::~ProjectSession() {
  if (!project_) return;
  ui::endProgressDisplays();
  // The session ends with its command, and the command with the process.
  leaveModelForExit(*project_);
}

void ProjectSession::fail(std::string_view message) const {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %.*s\n", command_.c_str(), static_cast<int>(message.size()),
               message.data());
}

void ProjectSession::fail(const std::u16string& message) const {
  fail(toUtf8(message));
}

int ProjectSession::failureCode() const {
  if (ui::interruptRequested()) return 128 + ui::interruptSignal();
  return cancelledAtLoad_ ? 130 : 1;
}

bool ProjectSession::open(const std::string& projectFile, LoadSchemaCheck check) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(projectFile, ec);
  const bool there = !ec && std::filesystem::exists(path, ec);
  if (!there && !ec) {
    fail("no project file " + projectFile);
    return false;
  }
  // Not to be reached (a loop of links) or no file to read (a folder, a device): the system's
  // reason, as for any file.
  if (ec) {
    fail("the project file " + projectFile + " cannot be read: " + ec.message());
    return false;
  }
  if (!std::filesystem::is_regular_file(path, ec)) {
    const Expected<> readable = fs::checkReadable(fs::fromNative(path));
    fail("the project file " + projectFile + " cannot be read: " +
         (readable ? std::string("it is not a file") : toUtf8(fs::reasonOf(readable.failure()))));
    return false;
  }
  if (!create()) return false;
  project_->setProjErr(u"");
  const std::u16string file = fs::fromNative(path.lexically_normal());
  ProjectLoad load;
  try {
    // The file read as AGP.Load reads it, with the warning kept for the commands to act on.
    // Cancel (or Ctrl-C) at the keep-or-update question ends the command before it does
    // anything with what it loaded.
    const KeepOldDefinition keepOrCancel = [this](const std::u16string& question) {
      const ui::Answer answer = AskKeepOrUpdate(question);
      cancelledAtLoad_ = answer == ui::Answer::Cancel;
      return keepsDefinition(answer);
    };
    load = check == LoadSchemaCheck::Skip
               ? readProjectFile(*project_, file, {}, LoadSchemaCheck::Skip, &tryShowNotice)
               : readProjectFile(*project_, file, keepOrCancel, check, &tryShowNotice);
    if (cancelledAtLoad_ || ui::interruptRequested()) {
      cancelledAtLoad_ = true;
      fail("cancelled; nothing was changed");
      return false;
    }
    // The answer decides whether the command's generation reuses the compiled templates.
    if (load.keepAnswer) project_->setSyncKeepAnswer(*load.keepAnswer);
    unreadableDatabase_ = load.warnings.unreadableDatabase;
    showLoadWarnings(load.warnings);
  } catch (const AutomationError& e) {
    fail(toUtf8(e.description()));
    return false;
  }
  return succeeded(load.outcome);
}

bool ProjectSession::runStep(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const AutomationError& e) {
    fail(toUtf8(e.description()));
    return false;
  }
}

bool ProjectSession::databaseUsable() {
  if (!unreadableDatabase_.empty()) {
    fail("the project's database could not be read; nothing was done");
    return false;
  }
  const Ref<AGPDatabase> db = project_->DB();
  if (!db) return true;  // the engine's own check names this
  AGPTables& tables = db->tables();
  bool anyLoaded = tables.count() == 0;
  for (std::int32_t i = 0; i < tables.count() && !anyLoaded; ++i) {
    anyLoaded =
        settingAsBool(tables.at(static_cast<std::size_t>(i)).properties().setting(kTblLoaded));
  }
  if (anyLoaded) return true;
  fail("none of the database's " + std::to_string(tables.count()) +
       " tables and views is loaded (the project loads them one by one: AGP.LoadTable); "
       "nothing was done");
  return false;
}

void ProjectSession::release() {
  if (!project_) return;
  releasedDestination_ = project_->Destination();
  leaveModelForExit(*project_);
  project_ = nullptr;
}

void ProjectSession::reportTableNotes() {
  const Ref<AGPDatabase> db = project_->DB();
  if (!db) return;
  AGPTables& tables = db->tables();
  bool headed = false;
  for (std::size_t i = 0, n = static_cast<std::size_t>(tables.count()); i < n; ++i) {
    AGPTable& table = tables.at(i);
    const std::u16string type = table.tblType();
    if (type != u"TABLE" && type != u"VIEW") continue;
    const std::u16string error = settingAsText(table.properties().setting(kTblError));
    for (std::u16string_view line : split(replaceAll(error, u"\r\n", u"\n"), u"\n")) {
      line = trimBlanks(line);
      if (line.empty()) continue;
      if (!headed) {
        std::printf(
            "Not read, or read without what a project cannot hold (its names ignore "
            "letter case):\n");
        headed = true;
      }
      std::printf("  %s %s: %s\n", toUtf8(type).c_str(), toUtf8(table.tblName()).c_str(),
                  toUtf8(line).c_str());
    }
  }
}

namespace {

// The part of file after root and a separator when that part has nothing a normal form would
// change (no empty, "." or ".." element) and root is a normal form that ends in a name: then it
// is file's path relative to root.
std::optional<std::string> plainlyBelow(const std::string& file, const std::string& root) {
  if (root.empty() || root.back() == '/' || root == "." || root == "..") return std::nullopt;
  if (file.size() <= root.size() + 1 || file.compare(0, root.size(), root) != 0 ||
      file[root.size()] != '/') {
    return std::nullopt;
  }
  const std::string_view rest = std::string_view(file).substr(root.size() + 1);
  for (std::size_t from = 0; from <= rest.size();) {
    const std::size_t cut = std::min(rest.find('/', from), rest.size());
    const std::string_view element = rest.substr(from, cut - from);
    if (element.empty() || element == "." || element == "..") return std::nullopt;
    from = cut + 1;
  }
  return std::string(rest);
}

}  // namespace

std::string ProjectSession::sitePath(const std::u16string& path) {
  const std::u16string destination = project_ ? project_->Destination() : releasedDestination_;
  if (!destination.empty()) {
    if (siteRoot_.empty() || siteRootOf_ != destination) {
      siteRoot_ = fs::toNative(destination).lexically_normal();
      siteRootOf_ = destination;
    }
    const std::filesystem::path native = fs::toNative(path);
    // A check lists thousands of outputs, nearly all plainly below the destination.
    if (std::optional<std::string> below = plainlyBelow(native.native(), siteRoot_.native())) {
      return std::move(*below);
    }
    const std::filesystem::path file = native.lexically_normal();
    const std::filesystem::path relative = file.lexically_relative(siteRoot_);
    if (!relative.empty() && *relative.begin() != "..") return relative.string();
  }
  return toUtf8(path);
}

bool ProjectSession::create() {
  try {
    // Made by the class factory, as CreateObject makes it: the same set-up as for a script, in
    // the command's own session.
    project_ = Ref<AGP>(
        &static_cast<AGP&>(*ClassFactory::instance().create(u"vantorel4.AGP", session_.get())));
  } catch (const AutomationError& e) {
    fail(toUtf8(e.description()));
    return false;
  }
  // What steps with no operation of their own tell (a settings file read on first use) is said
  // as it comes, as an operation's notices are.
  showSessionNotices(project_->session());
  return true;
}

bool parseProjectArguments(int argc, char** argv, ProjectArguments& out) {
  for (int i = 0; i < argc; ++i) {
    const char* word = argv[i];
    if (std::strcmp(word, "--destination") == 0 || std::strcmp(word, "-d") == 0) {
      if (++i == argc || argv[i][0] == '\0') return false;
      out.destination = argv[i];
    } else if (std::strncmp(word, "--destination=", 14) == 0 && word[14] != '\0') {
      out.destination = word + 14;
    } else if (std::strcmp(word, "--update-templates") == 0) {
      out.updateTemplates = true;
    } else if (word[0] == '-' || word[0] == '\0' || !out.project.empty()) {
      return false;
    } else {
      out.project = word;
    }
  }
  return !out.project.empty();
}

bool ProjectSession::requireDestination(const std::string& folder) {
  if (!applyDestination(folder)) return false;
  if (!trimBlanks(project_->Destination()).empty()) return true;
  fail("the project names no destination folder for its site: give one with --destination DIR");
  return false;
}

bool ProjectSession::applyDestination(const std::string& folder) {
  if (folder.empty()) return true;
  // The engine takes the folder as given; a relative one would depend on where it runs.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  if (ec) {
    fail("cannot use the destination " + folder);
    return false;
  }
  return runStep([&] { project_->setDestination(fs::fromNative(absolute.lexically_normal())); });
}

void ProjectSession::rootAtDestination() {
  AGP& project = *project_;
  runStep([&] {
    const Variant root = project.GetV(u"AppRootFolder");
    if (root.isString() && !trimBlanks(root.stringValue()).empty()) return;
    const std::u16string destination = project.Destination();
    if (!trimBlanks(destination).empty()) project.SetV(u"AppRootFolder", Variant(destination));
  });
}

}  // namespace vantorel::cli
