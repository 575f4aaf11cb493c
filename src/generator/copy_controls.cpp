/*
 * Unpacks zipped template sets into their working folders, loads the script files of "function"
 * controls into the run's script engine, and carries out the "copy" controls. CopyTemplateFiles
 * walks the template controls, enters each copy control's extension folder and hands the control
 * to one CopyRun, whose copyFiles or copyFolder resolves sources below
 * run_.folders.currentSourceFolder and targets through GetDestPath. CopyRun keeps the check-pass
 * count and the last failure across all controls of the pass. A false return from either copy
 * method ends the walk at once, with count 1 and that failure.
 */
#include "generator/copy_controls.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/status.hpp"
#include "foundation/template_lookup.hpp"
#include "generator/control_conditions.hpp"
#include "generator/generation_run.hpp"
#include "generator/output_items.hpp"
#include "generator/output_naming.hpp"
#include "generator/output_paths.hpp"
#include "generator/overwrite.hpp"
#include "generator/page_generation.hpp"
#include "generator/unzip_component.hpp"
#include "output/working_folders.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/clock.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/ui.hpp"
#include "templates/control.hpp"
#include "templates/controls.hpp"
#include "templates/script_host.hpp"

namespace vantorel {

namespace {

// A working folder that already holds this file is not unpacked again unless force is set.
constexpr std::u16string_view kControlFile = u"control.xml";

// Strips every trailing separator, so "img//" becomes "img" and a path of separators only becomes
// empty.
std::u16string withoutTrailingSeparator(std::u16string_view path) {
  while (!path.empty() && fs::isSeparator(path.back())) path.remove_suffix(1);
  return std::u16string(path);
}

// Without a source folder a name would be read from the current folder.
std::u16string fromSourceFolder(EngineSession& session, const TemplateFolders& folders,
                                std::u16string_view name) {
  if (folders.currentSourceFolder.empty()) return {};
  // An empty result means the name was not found; every caller reports that as a missing source.
  return CheckPathExists(session, folders.currentSourceFolder, name);
}

bool hasContent(const std::u16string& folder) {
  // One error code serves both calls: a path that is not a folder is empty, and a folder whose
  // emptiness cannot be read counts as having content, since std::filesystem::is_empty reports
  // false on error.
  std::error_code ec;
  const std::filesystem::path native = fs::toNative(folder);
  return std::filesystem::is_directory(native, ec) && !std::filesystem::is_empty(native, ec);
}

// A name of the template set that climbs out of its folder (an absolute path, a drive, "..").
bool leavesFolder(std::u16string_view name) {
  // The name is joined to a placeholder base; when joinInside gives no value the name would have
  // escaped any base it is joined to.
  return !fs::joinInside(u"folder", name).has_value();
}

std::u16string outsideMessage(std::u16string_view kind, std::u16string_view name) {
  return productTitle() + u": " + std::u16string(kind) + u" " + inQuotes(name) +
         u" leads outside its folder! Check if correct template.";
}

// year, month, day, hour, minute and second, without separators.
std::u16string timeStamp() {
  // Fourteen digits and the terminating zero fit in the 16-byte buffer.
  const std::time_t now = std::chrono::system_clock::to_time_t(sys::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return fromUtf8(text);
}

// The reason the archive could not be unpacked; empty when it was.
std::u16string unpackTemplate(EngineSession& session, const std::u16string& templateFile,
                              const std::u16string& folder) {
  // Trailing separators are dropped so that a plain file bearing the folder's name is found by
  // fileExists.
  const std::u16string f = withoutTrailingSeparator(folder);
  if (fs::fileExists(f)) {
    // The file is moved to "<name>.<stamp>"; a failed rename ends the unpack with the system's
    // text, before the archive is touched.
    if (Expected<> moved = fs::renamePath(f, f + u"." + timeStamp()); !moved) {
      return moved.failure().text;
    }
  }
  // The unzip component is shared by the session, so every setting it needs is set again before
  // each extraction.
  UnzipComponent& unzip = SharedUnzipComponent(session);
  unzip.setZipFile(templateFile);
  unzip.setOverwrite(true);
  unzip.setUseFolders(true);
  unzip.setAction(UnzipComponent::kExtract);
  unzip.setTargetFolder(folder);
  // A failed extraction returns the component's own last message as the reason.
  if (unzip.Extract() != UnzipComponent::kOk) return unzip.LastMessage();
  // An archive that extracts zero files is reported as a failure as well.
  if (unzip.FileCount() == 0) return u"Archive \"" + templateFile + u"\" holds no files.";
  return {};
}

bool controlRuns(GenerationRun& run, const Ref<AGPControl>& control) {
  // The control is current only while its condition is evaluated, since conditions may refer to
  // the current control.
  const CurrentControlScope scope(run, control);
  return EvalCtrlCond(run, control->CtrlCond());
}

// Holds the state of one copy pass over all "copy" controls: the count of targets the check pass
// would write and the last failure. Its methods return false only when the whole pass has to stop;
// outcome() then reports both.
class CopyRun {
 public:
  CopyRun(GenerationRun& run, bool checkOnly)
      : run_(run), proj_(run.proj()), checkOnly_(checkOnly) {}

  // False when the whole operation has to stop.
  bool copyFiles(const AGPControl& control) {
    const AGControlFields& c = control.fields();
    // The source folder is checked before it is looked up, so a name such as "..\x" never reaches
    // CheckPathExists.
    if (leavesFolder(c.CtrlIFolder)) return stop(outsideMessage(u"Source folder", c.CtrlIFolder));
    const std::u16string sourceFolder =
        fromSourceFolder(run_.session(), run_.folders, c.CtrlIFolder);
    // CtrlIFiles is a comma-separated list; each entry is a path relative to the source folder and
    // may hold sub-folders.
    const std::vector<std::u16string> entries = split(c.CtrlIFiles, u",");
    // With an output folder named by ID or by name, each entry keeps only its file name; without
    // one, the entry's sub-folders are repeated below the site.
    const bool namedFolder = !c.CtrlOFolderID.empty() || !c.CtrlOFolder.empty();
    for (const std::u16string& entry : entries) {
      if (leavesFolder(entry)) return stop(outsideMessage(u"Source file", entry));
      const std::u16string source = sourceFolder.empty()
                                        ? std::u16string()
                                        : CheckPathExists(run_.session(), sourceFolder, entry);
      std::u16string targetName = entry;
      if (namedFolder) targetName = fileNamePart(entry);
      // A missing source file stops the whole pass, unlike a missing source folder in copyFolder.
      if (source.empty()) {
        return stop(productTitle() + u": Source file does not exist - " + inQuotes(entry) +
                    u"! Check if correct template.");
      }
      // CtrlOFile renames the target only for a single entry: "a.css" with CtrlOFile set takes the
      // generated name, while "a.css,b.css" keeps both names.
      if (entries.size() == 1 && !c.CtrlOFile.empty()) {
        targetName = GetOutputFileName(proj_, control, u"", u"");
      }
      const std::u16string target = GetDestPath(
          proj_, GetOutputFolder(*run_.templateControls, c.CtrlOFolderID, c.CtrlOFolder),
          targetName, checkOnly_);
      // The target is noted before the backup decision, so a file the user declines is still
      // listed among the project's outputs.
      run_.noteProjectOutput(target, control.CtrlID());
      // A false answer skips only this entry; the remaining entries are still copied.
      if (!BackupFile(run_, target, c.CtrlOverwrite, false, checkOnly_, proj_.BackupFileFlag())) {
        continue;
      }
      // The check pass counts the target and writes nothing.
      if (checkOnly_) {
        ++count_;
        continue;
      }
      Status(run_.session()).DispStatus(Variant(u"Copying file " + entry + u"..."));
      try {
        // An entry with sub-folders keeps them below the site: the copy makes them.
        if (Expected<> copied = fs::copyFile(source, target, true, OutputRootOf(proj_, target));
            !copied) {
          // Both a returned failure and a thrown exception go through copyFailed, which notes the
          // unwritten file and stops the pass.
          return copyFailed(target, fs::reasonOf(copied.failure()));
        }
      } catch (const std::exception& e) {
        return copyFailed(target, fromUtf8(e.what()));
      }
    }
    return true;
  }

  bool copyFolder(const AGPControl& control) {
    const AGControlFields& c = control.fields();
    if (leavesFolder(c.CtrlIFolder)) return stop(outsideMessage(u"Source folder", c.CtrlIFolder));
    const std::u16string source = fromSourceFolder(run_.session(), run_.folders, c.CtrlIFolder);
    // The folder as the template names it, without trailing separators, is what the messages show.
    const std::u16string shownFolder = withoutTrailingSeparator(c.CtrlIFolder);
    // A missing source folder is recorded but the pass goes on; a later failure overwrites this
    // message.
    if (source.empty()) {
      result_ = Failure{productTitle() + u": Source folder does not exist - " +
                        inQuotes(c.CtrlIFolder) + u"! Check if correct template."};
      return true;
    }
    // Without a named output folder the copy lands under the same relative name as its source,
    // e.g. "images" goes to the site's "images".
    const bool namedFolder = !c.CtrlOFolderID.empty() || !c.CtrlOFolder.empty();
    const std::u16string folder =
        namedFolder ? GetOutputFolder(*run_.templateControls, c.CtrlOFolderID, c.CtrlOFolder)
                    : c.CtrlIFolder;
    // The folder is made by GetDestPath (or by the folder controls before the run), so whether
    // anything could be overwritten is asked of it as it was before: missing or empty, nothing.
    const bool occupied = hasContent(GetDestPath(proj_, folder, u"", true));
    // Unlike the probe above, the real target is asked with checkOnly_, so the generation pass may
    // create it.
    const std::u16string target =
        withoutTrailingSeparator(GetDestPath(proj_, folder, u"", checkOnly_));
    // Every file of the source is listed only when the run collects site outputs.
    if (run_.siteOutputs) noteFolderCopy(source, target, control.CtrlID());
    // The check pass always asks about the backup; the generation pass asks only when the target
    // already holds files, so copying into a new or empty folder never prompts.
    if ((checkOnly_ || occupied) &&
        !BackupFolder(run_, target, c.CtrlOverwrite, false, checkOnly_, proj_.BackupFileFlag())) {
      return true;
    }
    if (checkOnly_) {
      ++count_;
      return true;
    }
    Status(run_.session()).DispStatus(Variant(u"Copying folder " + shownFolder + u"..."));
    if (Expected<> copied =
            fs::copyFolder(withoutTrailingSeparator(source), target, OutputRootOf(proj_, target));
        !copied) {
      // The failure is first noted as an unwritten target, then stops the pass with the folder
      // name as the template gives it.
      const std::u16string reason = fs::reasonOf(copied.failure());
      run_.notify(Notice::unwritten(target, reason));
      return stop(u"Copying to folder " + inQuotes(shownFolder) + u" failed! Error = " + reason);
    }
    return true;
  }

  StepOutcome outcome() const { return {count_, result_}; }

 private:
  // Each file the copy of the folder source makes below target.
  void noteFolderCopy(const std::u16string& source, const std::u16string& target,
                      const std::u16string& id) {
    // Walks the source recursively and collects each regular file relative to it; a walk error
    // ends the walk silently with what was found so far.
    const std::filesystem::path from = fs::toNative(withoutTrailingSeparator(source));
    std::error_code ec;
    std::vector<std::u16string> files;
    for (std::filesystem::recursive_directory_iterator it(from, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      files.push_back(fs::fromNative(std::filesystem::relative(it->path(), from, ec)));
    }
    // Sorting keeps the notes in one order whatever order the directory iteration yields.
    std::sort(files.begin(), files.end());
    for (const std::u16string& file : files) {
      run_.noteProjectOutput(fs::joinPath(target, fs::normalizeSeparators(file)), id);
    }
  }

  // The system's reason goes with the message, as the database copy gives it: a full disk and a
  // missing permission must not read the same.
  bool copyFailed(const std::u16string& target, const std::u16string& reason) {
    run_.notify(Notice::unwritten(target, reason));
    return stop(u"Copying to file " + inQuotes(target) + u" failed! Error = " + reason);
  }

  bool stop(std::u16string message) {
    // Records the message as the failure and returns false, which callers pass up to end the pass.
    result_ = Failure{std::move(message)};
    return false;
  }

  GenerationRun& run_;
  AGP& proj_;
  bool checkOnly_;
  // Counts the check-pass targets that BackupFile or BackupFolder let through.
  std::int16_t count_ = 0;
  // The last failure; the one that stopped the copies, if one did.
  Expected<> result_;
};

}  // namespace

// An extension's working folder takes the archive's file name; a template set's takes
// TemplateWorkName of it.
PreparedTemplates PrepareTemplatePath(EngineSession& session, const std::u16string& templateFile,
                                      const std::u16string& folderKind, bool forExtension,
                                      bool unpack, bool force) {
  if (templateFile.empty()) return {};
  std::u16string folder;
  std::u16string failure;
  try {
    folder = InitAppFolders(
        session, forExtension ? fileNamePart(templateFile) : TemplateWorkName(templateFile),
        folderKind, forExtension);
    // Unpacking needs all of: the unpack flag, a working folder, force or a missing "control.xml",
    // and an existing archive; a missing archive is not a failure here.
    if (unpack && !folder.empty() &&
        (force || !fs::fileExists(fs::joinPath(folder, kControlFile))) &&
        fs::fileExists(templateFile)) {
      if (forExtension) {
        DeleteFolderIfExists(folder);
        MakeFolderPath(folder);
      }
      failure = unpackTemplate(session, templateFile, folder);
    }
  } catch (const std::exception& e) {
    failure = fromUtf8(e.what());
  }
  if (failure.empty()) return {std::move(folder), {}};
  return {std::move(folder), Failure{std::move(failure)}};
}

// Controls are taken in list order; the first one that fails ends the walk, so later scripts are
// not loaded.
Expected<> CheckScriptFiles(GenerationRun& run) {
  for (const Ref<AGPControl>& control : run.templateControls->items()) {
    if (control->CtrlType() != u"function" || !controlRuns(run, control)) continue;
    // The control's extension folder is entered first, so an extension's script is looked up in
    // that extension's folder.
    const std::u16string folder = run.folders.enter(run.session(), control->CtrlExt());
    const std::u16string& file = control->CtrlIFiles();
    // A "function" control that names no file loads nothing and is not an error.
    if (file.empty()) continue;
    const std::u16string path =
        folder.empty() ? std::u16string() : CheckPathExists(run.session(), folder, file);
    if (path.empty()) {
      return Failure{productTitle() + u": Script file does not exist - " + inQuotes(file) +
                     u"! Check if correct template."};
    }
    if (!run.scriptEngine) {
      return Failure{productTitle() + u": No script engine to load " + inQuotes(file) + u" into."};
    }
    if (ScriptOutcome added = run.scriptEngine->addTemplateScript(path, run.notices); !added)
      return added;
  }
  return {};
}

// Only the outcome of this one CopyRun is returned, so the count and failure cover the whole pass.
StepOutcome CopyTemplateFiles(GenerationRun& run, bool checkOnly) {
  CopyRun copies(run, checkOnly);
  // A copy control may change the list (none does today), so the controls are taken first.
  const std::vector<Ref<AGPControl>> controls = run.templateControls->items();
  for (const Ref<AGPControl>& control : controls) {
    if (control->CtrlType() != u"copy") continue;
    // A control runs only when its condition holds and its output item is on in the project.
    if (!controlRuns(run, control) || !IsOutputItemOn(run.proj(), control->CtrlID())) continue;
    // Entering the control's extension folder comes before the copy, which reads
    // run_.folders.currentSourceFolder.
    run.folders.enter(run.session(), control->CtrlExt());
    bool goOn = true;
    // A file list takes precedence over a source folder; a control with neither copies nothing but
    // still counts progress.
    if (!control->CtrlIFiles().empty()) {
      goOn = copies.copyFiles(*control);
    } else if (!control->CtrlIFolder().empty()) {
      goOn = copies.copyFolder(*control);
    }
    // A stop always reports count 1, whatever the check pass had counted before it.
    if (!goOn) return {1, copies.outcome().result};
    StepProgress(run);
  }
  return copies.outcome();
}

}  // namespace vantorel
