#include "generator/run_locks.hpp"

#include "foundation/engine_session.hpp"
#include "foundation/product.hpp"
#include "foundation/template_lookup.hpp"
#include "generator/generation_run.hpp"
#include "generator/output_naming.hpp"
#include "output/working_folders.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

void LockTemplateFolders(GenerationRun& run, const std::u16string& templateFile) {
  if (trimBlanks(templateFile).empty()) return;
  const std::u16string unpacked =
      InitAppFolders(run.session(), TemplateWorkName(templateFile), u"Script", false);
  if (unpacked.empty()) return;
  const std::u16string root = fs::parentFolder(unpacked);
  // Without a lock the run goes on as before; the folder's own failures are reported later.
  Expected<std::optional<fs::FolderLock>> lock = fs::FolderLock::acquire(root, false);
  if (!lock) return;
  run.templateLock = std::move(*lock);
  if (!run.templateLock) {
    // Another run holds the set's working folders; a wait without a word looks like a hang.
    run.notify(Notice::warning(u"Waiting for another generation with the template set \"" +
                               templateFile + u"\" to finish (its working folder \"" + root +
                               u"\" is in use)..."));
    lock = fs::FolderLock::acquire(root, true);
    if (!lock) return;
    run.templateLock = std::move(*lock);
  }
  fs::removeStaleTemporaries(root, true);
}

Expected<> LockDestination(GenerationRun& run) {
  const std::u16string destination(trimBlanks(projectSettingText(run.proj(), u"Destination")));
  if (destination.empty()) return {};
  // A folder that cannot be made is the run's one failure: every output would only repeat it,
  // each with a reason of its own that hides the folder's ("No such file or directory").
  if (Expected<> made = fs::makeFolders(destination); !made) {
    return Failure{productTitle() + u": The destination folder \"" + destination +
                   u"\" cannot be created: " + fs::reasonOf(made.failure()) +
                   u". Generation aborted."};
  }
  Expected<std::optional<fs::FolderLock>> lock = fs::FolderLock::acquire(destination, false);
  if (!lock) return {};
  run.destinationLock = std::move(*lock);
  if (!run.destinationLock) {
    return Failure{productTitle() + u": The destination folder \"" + destination +
                   u"\" is in use by another generation. Generation aborted."};
  }
  fs::removeStaleTemporaries(destination, true);
  return {};
}

}  // namespace vantorel
