// A project file that is there but cannot be read is named with the system's reason, by the
// commands and by a script's AGP.Load alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/host_run.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace {

namespace fs = std::filesystem;
using vantorel::test::HostExit;
using vantorel::test::runHost;

TEST(UnreadableProject, TheReasonIsSaid) {
  const vantorel::test::TempDir dir;
  // A folder in the project file's place, and a link that leads to itself: neither can be read,
  // whoever runs the program.
  const fs::path folder = dir.path() / "folder.vtp";
  fs::create_directory(folder);
  const fs::path loop = dir.path() / "loop.vtp";
  fs::create_symlink(loop, loop);
  const fs::path script = dir.path() / "load.vbs";
  vantorel::test::writeFile(script,
                            "Set p = CreateObject(\"vantorel4.AGP\")\r\n"
                            "p.Load WScript.Arguments(0)\r\nWScript.Echo p.ProjErr\r\n");
  const struct {
    fs::path file;
    std::string reason;
  } cases[] = {{folder, "Is a directory"}, {loop, "Too many levels of symbolic links"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    for (const char* command : {"check", "sync", "generate"}) {
      const HostExit exit = runHost({command, c.file.string()}, dir.path());
      EXPECT_EQ(exit.code, 1) << exit.out << exit.err;
      EXPECT_NE(exit.err.find("vantorel " + std::string(command) + ": the project file " +
                              c.file.string() + " cannot be read: " + c.reason),
                std::string::npos)
          << exit.err;
    }
    const HostExit exit = runHost({"run", script.string(), c.file.string()}, dir.path());
    EXPECT_NE(exit.err.find(c.file.string() + ": the file cannot be read: " + c.reason),
              std::string::npos)
        << exit.err;
    EXPECT_NE(exit.out.find("Load Project File failed!"), std::string::npos) << exit.out;
  }
}

}  // namespace
