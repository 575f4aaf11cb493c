/*
 * Merges the controls of installed generation extensions into the template's controls and keeps
 * file stamps that tell whether an extension's files changed. walkExtensionFiles names the same
 * files, with the same keys, for ExtFilesUnchanged, which compares stamps, and for CacheExtFiles,
 * which stores them under "extensionfiles". MergeExtControls loads an extension's control file
 * into run.extensionControls and applies each control's "add", "change" or "delete" to
 * run.templateControls; "change" merges sessions through MergeCtrlSessions. Each merged control
 * and session is stamped with the extension's name.
 */
#include "generator/extension_merge.hpp"

#include <functional>
#include <optional>

#include "foundation/engine_session.hpp"
#include "foundation/template_lookup.hpp"
#include "generator/generation_extensions.hpp"
#include "generator/generation_run.hpp"
#include "generator/template_freshness.hpp"
#include "output/working_folders.hpp"
#include "platform/automation/variant.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "templates/control.hpp"
#include "templates/control_session.hpp"
#include "templates/controls.hpp"
#include "templates/script_host.hpp"

namespace vantorel {

namespace {

// Section of the template cache under which extension file stamps are kept.
constexpr std::u16string_view kExtensionFiles = u"extensionfiles";

bool extensionInstalled(EngineSession& session, const std::u16string& name) {
  // Without an installed extension registry no extension counts as installed.
  const GenerationExtensions* extensions = Installed<GenerationExtensions>::get();
  return extensions && extensions->exists(session, name);
}

// Calls visit(key, path) for each file of the extension whose stamp is kept: its control file
// first, then each control's input and each session's input file that exists. False when the
// extension is not installed; True without a visit when its control file does not load.
bool walkExtensionFiles(
    GenerationRun& run, const std::u16string& name,
    const std::function<void(const std::u16string&, const std::u16string&)>& visit) {
  if (!extensionInstalled(run.session(), name)) return false;
  const std::optional<std::u16string> folder = ExtensionFolder(run.session(), name);
  // No folder, or a control file that does not load, means no visits, which ExtFilesUnchanged
  // reads as unchanged.
  if (!folder) return true;
  const std::u16string controlFile = fs::joinPath(*folder, u"control.xml");
  if (!fs::fileExists(controlFile) || !run.extensionControls->LoadControls(controlFile))
    return true;
  // Keys are "<name>\<relative path>", so two extensions with files of the same name keep separate
  // stamps.
  visit(name + u"\\control.xml", controlFile);
  auto visitIfPresent = [&](const std::u16string& relative) {
    if (relative.empty()) return;
    // Names that lead outside the extension's folder or do not exist are not visited.
    const std::optional<std::u16string> path = fs::joinInside(*folder, relative);
    if (path && fs::fileExists(*path)) visit(name + u"\\" + relative, *path);
  };
  for (const Ref<AGPControl>& control : run.extensionControls->items()) {
    // "copy" controls are skipped whatever their case.
    if (equalsNoCase(control->CtrlType(), u"copy")) continue;
    // The input list is taken as one path, as the stamps were always keyed.
    std::u16string input = control->CtrlIFiles();
    if (!input.empty() && !control->CtrlIFolder().empty()) {
      // A folder "js" with input "a.js" gives the key "<name>\js\a.js".
      input = control->CtrlIFolder() + u"\\" + input;
    }
    visitIfPresent(input);
    // Each session's input file of the control is visited too.
    for (const Ref<AGPSession>& session : control->Sessions()->items()) {
      visitIfPresent(session->SessIFile());
    }
  }
  return true;
}

}  // namespace

bool ExtFilesUnchanged(GenerationRun& run, const std::u16string& name) {
  bool unchanged = true;
  const bool installed =
      walkExtensionFiles(run, name, [&](const std::u16string& key, const std::u16string& path) {
        // Any non-zero answer marks a change; the walk still visits the remaining files.
        if (IsFileChanged(run.templateCache.get(), std::u16string(kExtensionFiles), key, path) !=
            0) {
          unchanged = false;
        }
      });
  // An extension that is not installed never counts as unchanged.
  return installed && unchanged;
}

void CacheExtFiles(GenerationRun& run, const std::u16string& name) {
  // Stamps are stored for exactly the files ExtFilesUnchanged compares; a missing extension stores
  // nothing.
  walkExtensionFiles(run, name, [&](const std::u16string& key, const std::u16string& path) {
    CacheFileStamp(run.templateCache.get(), std::u16string(kExtensionFiles), key, path);
  });
}

Expected<> MergeExtControls(GenerationRun& run, const std::u16string& name) {
  const std::optional<std::u16string> folder =
      extensionInstalled(run.session(), name) ? ExtensionFolder(run.session(), name) : std::nullopt;
  // An installed extension whose folder was refused, while an extension work folder exists, fails
  // with that reason rather than as a missing control file.
  if (!folder && extensionInstalled(run.session(), name) &&
      !run.session().extensionWorkFolder.empty()) {
    return Failure{u"its name \"" + name +
                       u"\" was refused: it names the extension's folder among the unpacked "
                       u"extensions, and this one would lead outside them",
                   kControlFileUnloadable};
  }
  const std::u16string controlFile =
      folder ? fs::joinPath(*folder, u"control.xml") : std::u16string();
  // A failure with empty text lets MergeFailureReason name the archive instead.
  if (controlFile.empty() || !fs::fileExists(controlFile)) {
    return Failure{{}, kControlFileUnloadable};
  }
  if (Expected<> loaded = run.extensionControls->loadControlFile(controlFile); !loaded) {
    return loaded;
  }
  AGPControls& target = *run.templateControls;
  for (const Ref<AGPControl>& control : run.extensionControls->items()) {
    // Each control takes the extension's name, which later selects the folder it is run from and
    // is passed on to its sessions.
    control->setCtrlExt(name);
    const std::u16string& action = control->CtrlAction();
    // Actions are compared case-sensitively; any other action leaves the template untouched.
    if (action == u"add") {
      target.AddControl(control);
    } else if (action == u"change") {
      // "change" merges into the first template control with the same ID; a control that is not
      // there is ignored.
      for (const Ref<AGPControl>& existing : target.items()) {
        if (existing->CtrlID() == control->CtrlID()) {
          MergeCtrlSessions(*existing, *control);
          break;
        }
      }
    } else if (action == u"delete") {
      target.DeleteControl(control->CtrlID());
    }
  }
  return {};
}

std::u16string MergeFailureReason(EngineSession& session,
                                  const GenerationExtensions::Entry& extension,
                                  const Failure& failure) {
  // A failure's own text wins; only an empty one is explained by the archive path.
  if (!failure.text.empty()) return failure.text;
  return u"no control file was unpacked from its archive \"" +
         extensionArchivePath(session, extension) + u"\"";
}

void MergeCtrlSessions(AGPControl& templateControl, const AGPControl& extensionControl) {
  AGPSessions& sessions = *templateControl.Sessions();
  for (const Ref<AGPSession>& session : extensionControl.Sessions()->items()) {
    // The control's extension name comes from MergeExtControls, which sets it before calling here.
    session->setSessExt(extensionControl.CtrlExt());
    const std::u16string& action = session->SessAction();
    if (action == u"add") {
      sessions.AddSession(session, session->SessLocation(), session->SessLocType());
    } else if (action == u"change") {
      // A "change" for a session value the control lacks is dropped rather than added.
      if (sessions.SessionExist(session->SessValue())) {
        sessions.ChangeSession(session->SessValue(), session);
      }
    } else if (action == u"delete") {
      sessions.DeleteSession(session->SessValue());
    }
  }
}

}  // namespace vantorel
