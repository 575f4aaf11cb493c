/*
 * Copies the project's file database into the site, after creating the upload folder below the
 * application root. DatabaseSourceFile picks the file from the database settings; DBPath, cleaned
 * by normalDbPath, chooses a folder below the application root, and an empty DBPath chooses the
 * destination. joinInside keeps both folder settings inside the root, and a missing target folder
 * is offered to the user for creation. Failures become count 1 with a message through failWith;
 * every skip returns count 0.
 */
#include "generator/database_copy.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include "agp/agp.hpp"
#include "foundation/control_items.hpp"
#include "foundation/installation.hpp"
#include "foundation/product.hpp"
#include "foundation/properties.hpp"
#include "foundation/question.hpp"
#include "generator/generation_run.hpp"
#include "generator/output_items.hpp"
#include "generator/output_paths.hpp"
#include "generator/page_generation.hpp"
#include "generator/run_end.hpp"
#include "model/database.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

// Leading separators make a path look absolute, so "/uploads" is cut to "uploads" before
// joinInside.
std::u16string_view withoutLeadingSeparators(std::u16string_view path) {
  while (!path.empty() && fs::isSeparator(path.front())) path.remove_prefix(1);
  return path;
}

// "~" goes, and then one separator; what is left is read below the application root.
std::u16string normalDbPath(std::u16string_view dbPath) {
  // Blanks are trimmed first, so " ~/db/ " becomes "db/"; only one separator after "~" is dropped.
  dbPath = trimBlanks(dbPath);
  if (!dbPath.empty() && dbPath.front() == u'~') {
    dbPath.remove_prefix(1);
    if (!dbPath.empty() && fs::isSeparator(dbPath.front())) dbPath.remove_prefix(1);
  }
  return std::u16string(dbPath);
}

bool isAbsoluteDbPath(std::u16string_view dbPath) {
  // A UNC prefix or any colon, as in a drive letter, counts as absolute; CopyDatabase then copies
  // nothing.
  return dbPath.starts_with(u"\\\\") || dbPath.find(u':') != std::u16string_view::npos;
}

bool sameFile(const std::u16string& a, const std::u16string& b) {
  std::error_code ec;
  // A failed comparison, such as for a target that does not exist yet, counts as different files.
  return std::filesystem::equivalent(fs::toNative(a), fs::toNative(b), ec) && !ec;
}

// A failed step still counts one, as the check pass has always added it.
StepOutcome failWith(std::u16string message) {
  return {1, Failure{std::move(message)}};
}

std::u16string outsideRoot(std::u16string_view setting, std::u16string_view value,
                           std::u16string_view root) {
  return productTitle() + u": The " + std::u16string(setting) + u" " + inQuotes(value) +
         u" leads outside the folder " + inQuotes(root) + u". Generation aborted.";
}

std::u16string noAppRoot(std::u16string_view setting) {
  return productTitle() + u": The project has no application root folder (\"AppRootFolder\" " +
         u"is empty), so the " + std::u16string(setting) + u" has no place. Generation aborted.";
}

Expected<> copyFile(AGP& proj, const std::u16string& source, const std::u16string& target) {
  // The failure's own text forms the message, so the reason the system gave is kept.
  if (Expected<> copied = fs::copyFile(source, target, true, OutputRootOf(proj, target)); !copied) {
    return Failure{u"Copying to file " + inQuotes(target) + u" failed! Error = " +
                   copied.failure().text};
  }
  return {};
}

}  // namespace

// The match is case-insensitive, so "access" counts as an Access database; its physical path is
// returned as it is.
std::u16string DatabaseSourceFile(std::u16string_view dbType, std::u16string_view phyPath,
                                  std::u16string_view connStr) {
  if (equalsNoCase(dbType, u"ACCESS")) return std::u16string(phyPath);
  // Both "AttachDbFilename" and "\SQLExpress" must appear somewhere in the string; either missing
  // gives no file.
  const std::size_t attach = findTextNoCase(connStr, u"AttachDbFilename");
  if (attach == std::u16string_view::npos ||
      findTextNoCase(connStr, u"\\SQLExpress") == std::u16string_view::npos) {
    return {};
  }
  // The value runs from the first "=" after the key to the next ";", or to the end:
  // "AttachDbFilename = db\site.mdf ;Integrated Security=true" gives "db\site.mdf".
  const std::size_t equals = connStr.find(u'=', attach);
  if (equals == std::u16string_view::npos) return {};
  const std::size_t end = connStr.find(u';', equals);
  const std::u16string_view value = connStr.substr(
      equals + 1, end == std::u16string_view::npos ? std::u16string_view::npos : end - equals - 1);
  return std::u16string(trimBlanks(value));
}

StepOutcome CopyDatabase(GenerationRun& run, bool checkOnly, std::u16string* copied) {
  AGP& proj = run.proj();
  AGProperties& settings = proj.properties();
  const std::u16string appRoot(trimBlanks(settingValueText(settings, u"AppRootFolder")));

  const std::u16string uploadText(trimBlanks(settingValueText(settings, u"UploadPath")));
  std::u16string_view upload = uploadText;
  // One leading "~" is dropped from the upload setting only.
  if (!upload.empty() && upload.front() == u'~') upload.remove_prefix(1);
  // Without an application root the upload folder would land in the current folder.
  if (!upload.empty() && !appRoot.empty()) {
    const std::optional<std::u16string> folder =
        fs::joinInside(appRoot, withoutLeadingSeparators(upload));
    // The message quotes the setting as written, not the cleaned path.
    if (!folder) return failWith(outsideRoot(u"upload folder", uploadText, appRoot));
    MakeOutputFolder(proj, *folder);
  }

  const Ref<AGPDatabase> db = proj.DB();
  // A project without a database stops here with count 0, after the upload folder has been made.
  if (!db) return {};
  AGProperties& dbSettings = db->properties();
  const std::u16string source = DatabaseSourceFile(settingValueText(dbSettings, u"DBType"),
                                                   settingValueText(dbSettings, u"DBPhyPath"),
                                                   settingValueText(dbSettings, u"DBConnstr"));
  // A source with no separator, an empty one included, is not copied.
  if (source.find_first_of(u"\\/") == std::u16string::npos) return {};
  const std::u16string fileName = fileNamePart(source);
  const std::u16string dbPathText = settingValueText(dbSettings, u"DBPath");
  const std::u16string dbPath = normalDbPath(dbPathText);
  // A source that no longer exists or an absolute DBPath ends the step quietly with count 0.
  if (fileName.empty() || !fs::fileExists(source) || isAbsoluteDbPath(dbPath)) return {};

  std::u16string folder;
  if (dbPath.empty()) {
    // The destination is used only once CheckOutputRoot accepts the project's output root; its
    // failure becomes the message.
    if (Expected<> root = CheckOutputRoot(proj); !root)
      return failWith(std::move(root.failure().text));
    folder = fs::normalizeSeparators(trimBlanks(settingValueText(settings, u"Destination")));
  } else {
    // A relative DBPath needs the application root; without it the step fails rather than guess a
    // folder.
    if (appRoot.empty()) return failWith(noAppRoot(u"database folder"));
    const std::optional<std::u16string> inside =
        fs::joinInside(appRoot, withoutLeadingSeparators(dbPath));
    if (!inside) return failWith(outsideRoot(u"database folder", dbPathText, appRoot));
    folder = *inside;
  }
  // A trailing "/" is ensured so the file name can be appended directly.
  if (folder.empty() || folder.back() != u'/') folder += u'/';
  const std::u16string target = folder + fileName;

  if (!fs::folderExists(folder)) {
    const ui::Answer answer =
        askUser(ui::messageQuestion(
                    u"Folder " + inQuotes(folder) + u" does not exist! Do you want to create it?",
                    productTitle(), ui::Buttons::YesNoCancel, ui::Icon::Question))
            .button;
    // Cancel ends the whole run; No gives a notice and skips the copy with count 0.
    if (answer == ui::Answer::Cancel) RaiseCancelled(run.session());
    if (answer != ui::Answer::Yes) {
      run.notify(Notice{u"Database Folder " + inQuotes(folder) +
                            u" not created! Database will not be copied. Make sure you set up "
                            u"the correct database path for the " +
                            installation().techName + u" scripts to work correctly!",
                        productTitle(), ui::Icon::Exclamation});
      return {};
    }
    MakeOutputFolder(proj, folder);
    // A folder that still does not exist after creation skips the copy without a message.
    if (!fs::folderExists(folder)) return {};
  }

  // Copying a file onto itself is skipped, so a database already in its target place is left
  // alone.
  if (sameFile(source, target)) return {};
  if (copied) *copied = target;
  // When a target exists, the check pass lists "@db" switched on and stops; the generation pass
  // replaces it only when the user left that item on. A new target is written by the generation
  // pass without asking.
  if (fs::fileExists(target)) {
    if (checkOnly) {
      proj.controlList().Add(u"@db", fileName, true, u"Copy database");
      return {};
    }
    if (!IsOutputItemOn(proj, u"@db")) return {};
    StepProgress(run);
  } else if (checkOnly) {
    return {};
  }

  if (Expected<> copied = copyFile(proj, source, target); !copied)
    return failWith(std::move(copied.failure().text));
  // The suffix test ignores case; for "site.mdf" the log "site_log.ldf" is copied beside the
  // target, and only when it exists next to the source.
  if (source.size() >= 4 &&
      toLower(std::u16string_view(source).substr(source.size() - 4)) == u".mdf") {
    const std::u16string sourceLog = source.substr(0, source.size() - 4) + u"_log.ldf";
    const std::u16string targetLog = target.substr(0, target.size() - 4) + u"_log.ldf";
    if (fs::fileExists(sourceLog)) {
      if (Expected<> copied = copyFile(proj, sourceLog, targetLog); !copied)
        return failWith(std::move(copied.failure().text));
    }
  }
  return {};
}

}  // namespace vantorel
