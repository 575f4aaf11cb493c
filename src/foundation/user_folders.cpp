#include "foundation/user_folders.hpp"

#include "foundation/engine_session.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/folders.hpp"

namespace vantorel {

void MakeBackupAndReportFolders(const std::u16string& userDataFolder) {
  const std::u16string home = sys::configuredUserHome();
  const std::u16string base = home.empty() ? userDataFolder : home;
  EngineSession& context = projectContext();
  if (base.empty()) {
    context.backupFolder.clear();
    context.reportFolder.clear();
    return;
  }
  // The folder of the user's settings store, which may keep passwords, is private when made
  // here first.
  if (!home.empty()) static_cast<void>(fs::makePrivateFolder(home));
  context.backupFolder = fs::joinPath(base, u"Backup");
  static_cast<void>(fs::makePrivateFolder(context.backupFolder));
  context.reportFolder = fs::joinPath(base, u"Report");
  static_cast<void>(fs::makeFolders(context.reportFolder));
}

}  // namespace vantorel
