// The progress display of the commands on a terminal: it moves with the work in every phase,
// however short, and nothing is drawn after the command's last line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/temp_home.hpp"
#include "support/test_files.hpp"
#include "terminal_run.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path();

// The percentages a display with a bar whose caption starts so showed (a long caption is cut
// to make room for the percentage).
std::set<int> percentagesOf(const std::string& screen, const std::string& caption) {
  std::set<int> shown;
  const std::regex drawn("\r" + caption + "[^\r]*\\] ([0-9]+)%");
  for (std::sregex_iterator it(screen.begin(), screen.end(), drawn), end; it != end; ++it) {
    shown.insert(std::stoi((*it)[1].str()));
  }
  return shown;
}

TEST(ProgressOnATerminal, MovesWithTheWorkAndEndsBeforeTheLastLine) {
  vantorel::test::TempDir dir;
  const fs::path vtp = dir.path() / "shop.vtp";
  vantorel::test::writeFile(vtp,
                            vantorel::test::readFile(kSource / "examples" / "shop" / "shop.vtp"));
  const std::string site = (dir.path() / "site").string();
  for (const char* command : {"generate", "check"}) {
    SCOPED_TRACE(command);
    vantorel::test::TerminalRun run({command, vtp.string(), "--destination", site});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.wait(), 0) << run.screen();
    const std::string& screen = run.screen();
    const std::string last = command == std::string("generate") ? "Generated " : " files\r\n";
    const std::size_t end = screen.find(last);
    ASSERT_NE(end, std::string::npos) << screen;
    // The loading of the project file and the walk over the pages pass through their steps.
    const std::set<int> loading = percentagesOf(screen, "Loading Project File\\.\\.\\.");
    EXPECT_GT(loading.size(), 5u) << screen;
    EXPECT_EQ(loading.count(100), 1u) << screen;
    if (command == std::string("generate")) {
      const std::set<int> pages = percentagesOf(screen, "Vantorel - Generating ASP Scri");
      EXPECT_GT(pages.size(), 10u) << screen;
      EXPECT_EQ(pages.count(100), 1u) << screen;
    }
    // Nothing is drawn after the last line, an unloading of the database least of all (a
    // command leaves the database's model to the process's end; a build with the sanitizers
    // unloads it before the last line).
    EXPECT_EQ(screen.find("\x1b[K", end), std::string::npos) << screen.substr(end);
    EXPECT_EQ(screen.find("Unloading", end), std::string::npos) << screen.substr(end);
  }
}

// `new` and `sync` end with their last line too: the project they hold to the end is released
// without a display.
TEST(ProgressOnATerminal, NothingIsDrawnAfterTheLastLineOfNewAndSync) {
  vantorel::test::TempDir dir;
  const fs::path database = dir.path() / "shop.sqlite";
  fs::copy_file(kSource / "examples" / "shop" / "shop.sqlite", database);
  const std::string vtp = (dir.path() / "made.vtp").string();
  const struct {
    std::vector<std::string> arguments;
    std::string last;  // the start of the command's last line
  } commands[] = {
      {{"new", vtp, "--connect", "Driver=SQLite3;Database=" + database.string()},
       "No database password is stored"},
      {{"sync", vtp}, "the project matches its database"},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.arguments[0]);
    vantorel::test::TerminalRun run(c.arguments);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.wait(), 0) << run.screen();
    const std::string& screen = run.screen();
    const std::size_t end = screen.find(c.last);
    ASSERT_NE(end, std::string::npos) << screen;
    EXPECT_NE(screen.find("Loading "), std::string::npos) << screen;
    EXPECT_EQ(screen.find("\x1b[K", end), std::string::npos) << screen.substr(end);
  }
}

}  // namespace
