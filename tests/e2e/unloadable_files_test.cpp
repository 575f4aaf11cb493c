// The host program with a keyword file that is missing and a custom settings file that is
// malformed: each is said once on standard error, the keywords first, and the command still
// does its work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/site_pages.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace fs = std::filesystem;

namespace {

const std::string kCli = VANTOREL_CLI_PATH;

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// A project made by `new` from the shop example's database, with the user's settings naming a
// keyword file that is missing and a custom settings file that is malformed.
struct UnloadableFilesProject {
  explicit UnloadableFilesProject(const fs::path& home)
      : env("env -u VANTOREL_ANSWERS VANTOREL_HOME=" + (home / "config").string() +
            " XDG_DOCUMENTS_DIR=" + (home / "docs").string() + " HOME=" + home.string() + " "),
        project((home / "shop.vtp").string()),
        keywords((home / "missing.keyword.xml").string()),
        settings((home / "broken.settings.xml").string()) {
    const fs::path examples = fs::path(VANTOREL_TEST_DATA).parent_path().parent_path() / "examples";
    fs::copy_file(examples / "shop" / "shop.sqlite", home / "shop.sqlite");
    std::string output;
    EXPECT_EQ(vantorel::test::runCommand(env + kCli + " new " + project +
                                             " --connect 'Driver=SQLite3;Database=" +
                                             (home / "shop.sqlite").string() + "' </dev/null 2>&1",
                                         output),
              0)
        << output;
    // The first run wrote the settings; both files are named anew.
    const fs::path store = home / "config" / "registry.reg";
    std::string text = vantorel::test::readFile(store);
    text = std::regex_replace(text, std::regex("\n\"Keyword\"=\"[^\n]*"),
                              "\n\"Keyword\"=\"" + keywords + "\"");
    text = std::regex_replace(text, std::regex("\n\"ConfigFile\"=\"[^\n]*"),
                              "\n\"ConfigFile\"=\"" + settings + "\"");
    std::ofstream(store, std::ios::binary | std::ios::trunc) << text;
    std::ofstream(settings, std::ios::binary) << "<zt-setting><section name='Project'>";
  }

  std::string keywordLine() const {
    return "Vantorel: Load keyword file \"" + keywords +
           "\" failed. Please check your keyword file.\n";
  }
  std::string settingsLine() const {
    return "Unable to load custom setting file: '" + settings + "'. Please check.\n";
  }

  std::string env;
  std::string project;
  std::string keywords;
  std::string settings;
};

TEST(UnloadableFiles, EachIsSaidOnceInItsTurnAndTheCommandGoesOn) {
  const vantorel::test::TempDir dir;
  const UnloadableFilesProject files(dir.path());
  std::string output;
  ASSERT_EQ(vantorel::test::runCommand(
                files.env + kCli + " sync " + files.project + " </dev/null 2>&1", output),
            0)
      << output;
  const std::string keywordLine = files.keywordLine();
  const std::string settingsLine = files.settingsLine();
  EXPECT_EQ(occurrences(output, keywordLine), 1u) << output;
  EXPECT_EQ(occurrences(output, settingsLine), 1u) << output;
  EXPECT_LT(output.find(keywordLine), output.find(settingsLine)) << output;
  EXPECT_NE(output.find("the project matches its database"), std::string::npos) << output;
}

// The load's notes on the file come as the file is read: after the boxes of the files read as
// the load began and at its root, before anything the command says, for every command that loads.
TEST(UnloadableFiles, TheNotesOnTheProjectFileComeInTheirTurn) {
  const vantorel::test::TempDir dir;
  const UnloadableFilesProject files(dir.path());
  std::string text = vantorel::test::readFile(files.project);
  const std::size_t table = text.find("<Table ");
  ASSERT_NE(table, std::string::npos);
  text.insert(text.find('>', table) + 1, "<Bogus/>");
  std::ofstream(files.project, std::ios::binary | std::ios::trunc) << text;
  const std::string noteEnd = ": <Bogus> left out: no such element is read here\n";
  for (const std::string command : {"sync", "check", "generate"}) {
    SCOPED_TRACE(command);
    std::string output;
    vantorel::test::runCommand(
        files.env + kCli + " " + command + " " + files.project + " </dev/null 2>&1", output);
    const std::size_t keyword = output.find(files.keywordLine());
    const std::size_t settings = output.find(files.settingsLine());
    const std::size_t note = output.find(noteEnd);
    ASSERT_NE(keyword, std::string::npos) << output;
    ASSERT_NE(note, std::string::npos) << output;
    EXPECT_LT(keyword, settings) << output;
    EXPECT_LT(settings, note) << output;
    EXPECT_EQ(note, output.rfind(noteEnd)) << output;
    // The note's line names the file (with the line and the column), and the command speaks
    // after it.
    EXPECT_EQ(
        output.compare(output.rfind('\n', note) + 1, files.project.size() + 1, files.project + ":"),
        0)
        << output;
    EXPECT_GT(output.size(), note + noteEnd.size()) << output;
  }
}

}  // namespace
