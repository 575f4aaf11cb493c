// The user's settings follow the program: the paths into the data folder that the first program
// to run copied into them lead, for another installation and for a program moved elsewhere, to
// that program's own data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/host_run.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace {

namespace fs = std::filesystem;
using vantorel::test::HostExit;
using vantorel::test::runHost;

const fs::path kSource = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();
const fs::path kBuildData = fs::path(VANTOREL_CLI_PATH).parent_path() / "data";

// The program and its data folder laid out as `cmake --install` lays them out below prefix.
fs::path install(const fs::path& prefix) {
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share");
  fs::copy_file(VANTOREL_CLI_PATH, prefix / "bin" / "vantorel");
  fs::copy(kBuildData, prefix / "share" / "vantorel", fs::copy_options::recursive);
  return prefix / "bin" / "vantorel";
}

TEST(MovedProgram, EachProgramReadsItsOwnDataFolder) {
  ASSERT_TRUE(fs::exists(kBuildData / "machine.reg"));
  const vantorel::test::TempDir dir;
  const fs::path work = dir.path() / "work";
  fs::create_directories(work);
  fs::copy_file(kSource / "examples" / "shop" / "shop.sqlite", work / "shop.sqlite");
  // Both programs find their data folder beside them, as installed programs do.
  const std::vector<std::string> environment{"VANTOREL_HOME=" + (dir.path() / "home").string(),
                                             "XDG_DOCUMENTS_DIR=" + (dir.path() / "docs").string(),
                                             "HOME=" + dir.path().string(),
                                             "VANTOREL_DATA",
                                             "VANTOREL_DATA_DIR",
                                             "VANTOREL_PASSWORD"};
  const fs::path first = install(dir.path() / "first");
  const fs::path second = install(dir.path() / "second");
  const auto generateWith = [&](const fs::path& program, const fs::path& site) {
    return runHost({"generate", "shop.vtp", "--destination", site.string()}, work, environment,
                   program);
  };

  HostExit exit = runHost({"new", "shop.vtp", "--connect", "Driver=SQLite3;Database=shop.sqlite"},
                          work, environment, first);
  ASSERT_EQ(exit.code, 0) << exit.out << exit.err;
  const std::string firstData = (dir.path() / "first" / "share" / "vantorel").string();
  ASSERT_NE(vantorel::test::readFile(dir.path() / "home" / "registry.reg").find(firstData),
            std::string::npos);

  // The first installation lost its user code: the second one does not read it from there.
  fs::remove(dir.path() / "first" / "share" / "vantorel" / "templates" / "usercode.vbs");
  exit = generateWith(second, dir.path() / "site2");
  EXPECT_EQ(exit.code, 0) << exit.out << exit.err;
  EXPECT_EQ(exit.err.find("not found"), std::string::npos) << exit.err;
  EXPECT_TRUE(fs::exists(dir.path() / "site2" / "default.asp"));

  // The first installation removed and the second moved: it still reads its own data.
  fs::remove_all(dir.path() / "first");
  fs::rename(dir.path() / "second", dir.path() / "moved");
  exit = generateWith(dir.path() / "moved" / "bin" / "vantorel", dir.path() / "site3");
  EXPECT_EQ(exit.code, 0) << exit.out << exit.err;
  EXPECT_EQ(exit.err.find("not found"), std::string::npos) << exit.err;
  EXPECT_TRUE(fs::exists(dir.path() / "site3" / "default.asp"));
  EXPECT_EQ(vantorel::test::readFile(dir.path() / "site3" / "default.asp"),
            vantorel::test::readFile(dir.path() / "site2" / "default.asp"));
}

}  // namespace
