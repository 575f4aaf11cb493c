#include "foundation/user_folders.hpp"

#include "foundation/engine_session.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/sys/folders.hpp"

namespace vantorel {

void MakeBackupAndReportFolders(EngineSession& session, const std::u16string& userDataFolder) {
  const std::u16string home = sys::configuredUserHome();
  const std::u16string base = home.empty() ? userDataFolder : home;
  if (base.empty()) {
    session.backupFolder.clear();
    session.reportFolder.clear();
    return;
  }
  // The folder of the user's settings store, which may keep passwords, is private when made
  // here first.
  if (!home.empty()) static_cast<void>(fs::makePrivateFolder(home));
  session.backupFolder = fs::joinPath(base, u"Backup");
  static_cast<void>(fs::makePrivateFolder(session.backupFolder));
  session.reportFolder = fs::joinPath(base, u"Report");
  static_cast<void>(fs::makeFolders(session.reportFolder));
}

}  // namespace vantorel
