// vantorel: the host program of the engine.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "check_command.hpp"
#include "command_line.hpp"
#include "engine/engine_setup.hpp"
#include "foundation/product.hpp"
#include "generate_command.hpp"
#include "new_command.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/data/driver_fault_guard.hpp"
#include "platform/sys/folders.hpp"
#include "platform/sys/memory_tuning.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/answer_script.hpp"
#include "platform/ui/backend.hpp"
#include "platform/ui/interrupt.hpp"
#include "run_command.hpp"
#include "sync_command.hpp"

namespace {

using vantorel::cli::CommandSpec;
using vantorel::cli::OptionSpec;

// The third field is null for a switch that takes no value, as --update-templates; options that
// take one name it there ("DIR", "CONNECTION").
constexpr OptionSpec kHelp{"--help", "-h", nullptr, "show this help and exit"};
constexpr OptionSpec kDestination{"--destination", "-d", "DIR",
                                  "the site's folder for this run instead of the project's"};
constexpr OptionSpec kUpdateTemplates{"--update-templates", nullptr, nullptr,
                                      "unpack a changed template archive without asking"};

// Both check and generate point at this one list in kCommands, so an option added here shows in
// the help of both.
constexpr OptionSpec kCheckOptions[] = {kDestination, kUpdateTemplates, kHelp};
// The --type option's accepted words are not listed here; valuesOf hands them over from kTypes,
// and only for this command.
constexpr OptionSpec kNewOptions[] = {
    {"--connect", nullptr, "CONNECTION",
     "a data source name, a connection string (with \"=\") or an Access file"},
    {"--type", nullptr, "KIND", "access, odbc or string: the kind of CONNECTION"},
    {"--destination", "-d", "DIR", "the folder the site is generated into"},
    {"--dynamic", nullptr, nullptr, "only list the tables and views, to load one by one later"},
    {"--user", nullptr, "NAME", "the user; without it a data source's stored login is used"},
    {"--password-file", nullptr, "FILE",
     "the password is FILE's first line, else VANTOREL_PASSWORD"},
    {"--language", nullptr, "FILE", "the language file, one of the language folder (lang.xml)"},
    {"--force", nullptr, nullptr, "replace an existing PROJECT.vtp, keeping a numbered backup"},
    kHelp,
};
constexpr OptionSpec kSyncOptions[] = {
    {"--dry-run", "-n", nullptr, "only list how the project differs; change nothing"},
    {"--yes", "-y", nullptr, "answer Update, and allow removals without a terminal"},
    kHelp,
};
// The ARGUMENTS after FILE.vbs belong to the script, so run lists no option of its own beyond
// help.
constexpr OptionSpec kRunOptions[] = {kHelp};

// The list ends with an empty value.
constexpr std::string_view kTypes[] = {"access", "odbc", "string", ""};

// dispatch compares argv[1] with each name exactly, first entry first, and printUsage writes one
// synopsis line per entry in this order; a command's run function gets the words after its name,
// with the program name and the command name both dropped.
constexpr CommandSpec kCommands[] = {
    {"run", &vantorel::cli::runScript, "FILE.vbs [ARGUMENTS]",
     "Runs a VBScript file with the WScript object; the ARGUMENTS after the file are the "
     "script's.\nA file without a byte-order mark is read as UTF-8 when it is valid UTF-8, else "
     "in the code page.",
     kRunOptions, "FILE.vbs", true},
    {"check", &vantorel::cli::checkProject, "PROJECT.vtp [--destination DIR] [--update-templates]",
     "Lists the files a generation of the project would write, relative to the destination,\n"
     "without writing any.",
     kCheckOptions, "PROJECT.vtp", false},
    {"generate", &vantorel::cli::generateProject,
     "PROJECT.vtp [--destination DIR] [--update-templates]",
     "Generates the project's site. Exits with 1 when the project's database cannot be read, and\n"
     "names each output it could not write and each part it went without.",
     kCheckOptions, "PROJECT.vtp", false},
    {"new", &vantorel::cli::newProject,
     "PROJECT.vtp --connect CONNECTION [--type KIND] [--destination DIR]\n"
     "                    [--dynamic] [--user NAME] [--password-file FILE] [--language FILE] "
     "[--force]",
     "Makes a project from a database and saves its project file; an existing file is kept\n"
     "unless --force is given.",
     kNewOptions, "PROJECT.vtp", false},
    {"sync", &vantorel::cli::syncProject, "PROJECT.vtp [--dry-run] [--yes]",
     "Brings the project up to date with its changed database and saves it; a second sync of\n"
     "the same project file stops at once while one runs.",
     kSyncOptions, "PROJECT.vtp", false},
};

// Gives the fixed set of words an option accepts, or nullptr; only new's --type has such a set,
// kTypes, whose empty last entry ends it.
const std::string_view* valuesOf(const CommandSpec& command, const OptionSpec& option) {
  if (std::strcmp(command.name, "new") == 0 && std::strcmp(option.longName, "--type") == 0) {
    return kTypes;
  }
  return nullptr;
}

// The synopsis lines come from kCommands, but the Commands summary below is written by hand, so a
// new command must be added in both places.
void printUsage(std::FILE* out) {
  std::fputs("Usage: vantorel [--help | -h] [--version | -V]\n", out);
  for (const CommandSpec& command : kCommands) {
    std::fprintf(out, "       vantorel %s %s\n", command.name, command.synopsis);
  }
  std::fputs(
      "\n"
      "Builds a classic ASP web application from a database and a template set.\n"
      "\n"
      "Options:\n"
      "  -h, --help     show this help and exit\n"
      "  -V, --version  print the program's name and full version and exit\n"
      "`vantorel COMMAND --help` shows a command's own options.\n"
      "\n"
      "Commands:\n"
      "  run       run a VBScript file with the WScript object\n"
      "  check     list the files a generation of the project would write\n"
      "  generate  generate the project's site\n"
      "  new       make a project from a database and save its project file\n"
      "  sync      bring the project up to date with its changed database and save it\n"
      "\n"
      "Without a terminal, every message the engine shows goes to standard error.\n"
      "VANTOREL_ANSWERS names a file of answers to the engine's questions; one that cannot be\n"
      "read or parsed stops every command before it starts, with exit code 2.\n",
      out);
}

// An unattended run must not take answers its file did not mean: a file that cannot be read or
// parsed stops every command before it starts, as a wrong argument does.
bool answersFileReadable(const char* command) {
  // No answers file named means nothing to check, and the command goes on.
  const vantorel::ui::BackendEnvironment environment = vantorel::ui::detectEnvironment();
  if (!environment.answersFile) return true;
  // The script is loaded here only to find out whether it can be read and parsed; what it holds is
  // dropped when this function returns.
  const vantorel::Expected<vantorel::ui::AnswerScript> loaded =
      vantorel::ui::AnswerScript::load(*environment.answersFile);
  if (loaded) return true;
  std::fprintf(stderr, "vantorel %s: %s\n", command,
               vantorel::toUtf8(loaded.failure().text).c_str());
  return false;
}

// A command's own failures end with its message; this is for an answer that came too late to
// be checked (one that does not fit its question), which must not end the program by abort.
int runCommand(const CommandSpec& command, int argc, char** argv) {
  // Help is answered before the words are checked and before the answers file is read, so
  // `vantorel check --help` works even while VANTOREL_ANSWERS names a broken file.
  if (vantorel::cli::wantsHelp(command, argc, argv)) {
    vantorel::cli::printCommandHelp(command, stdout);
    return 0;
  }
  // A non-empty result is the message for the first word the command does not accept; it ends with
  // exit code 2, like any other wrong argument, and the command's help goes to standard error.
  if (const std::string bad = vantorel::cli::badWord(command, argc, argv, &valuesOf);
      !bad.empty()) {
    std::fprintf(stderr, "vantorel %s: %s\n", command.name, bad.c_str());
    vantorel::cli::printCommandHelp(command, stderr);
    return 2;
  }
  if (!answersFileReadable(command.name)) return 2;
  // Only AutomationError is caught here; any other exception leaves main.
  try {
    return command.run(argc, argv);
  } catch (const vantorel::AutomationError& e) {
    // Whatever the command wrote to standard output goes out before the message, so the two keep
    // their order on a shared terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "vantorel %s: %s\n", command.name,
                 vantorel::toUtf8(e.description()).c_str());
    // An interrupted run exits as shells report a signal: 128 plus its number, so SIGINT (2) gives
    // 130.
    const bool interrupted = vantorel::ui::interruptRequested();
    return interrupted ? 128 + vantorel::ui::interruptSignal() : 1;
  }
}

// The program's own options; each must stand alone as the only word after the program name.
bool isProgramOption(const char* word) {
  for (const char* option : {"--version", "-V", "--help", "-h"}) {
    if (std::strcmp(word, option) == 0) return true;
  }
  return false;
}

int dispatch(int argc, char** argv) {
  // With a word after it, `vantorel --help check` is refused with code 2 instead of being taken as
  // help.
  if (argc > 2 && isProgramOption(argv[1])) {
    std::fprintf(stderr, "vantorel: '%s' takes no other word, and '%s' was given\n", argv[1],
                 argv[2]);
    printUsage(stderr);
    return 2;
  }
  // Exactly one word, so a lone --version or -V prints the version and nothing else runs.
  if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
    std::printf("vantorel %s\n", vantorel::toUtf8(vantorel::fullVersion()).c_str());
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    printUsage(stdout);
    return 0;
  }
  // Only the program name was given.
  if (argc < 2) {
    std::fputs("vantorel: no command given\n", stderr);
    printUsage(stderr);
    return 2;
  }
  // Each command gets argc - 2 and argv + 2: for `vantorel check p.vtp` that is argc 1 with
  // argv[0] "p.vtp".
  for (const CommandSpec& command : kCommands) {
    if (std::strcmp(argv[1], command.name) == 0) return runCommand(command, argc - 2, argv + 2);
  }
  // A word starting with '-' is reported as an option, any other as a command: `vantorel
  // --verbose` gives "unknown option '--verbose'".
  const bool option = argv[1][0] == '-';
  std::fprintf(stderr, "vantorel: unknown %s '%s'\n", option ? "option" : "command", argv[1]);
  printUsage(stderr);
  return 2;
}

}  // namespace

// The setup steps run before dispatch, so help, version and usage errors go through them as well
// as every command.
int main(int argc, char** argv) {
  // A reader that went away (`vantorel check p.vtp | head -1`) makes a write fail, and the run
  // ends with 1 as for any output that was not written, rather than dying of SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  vantorel::data::installDriverFaultGuard(
      "vantorel: the database driver failed after the connection to the server broke; the run "
      "ends here and nothing was saved\n");
  vantorel::sys::keepFreedMemoryMapped();
  vantorel::sys::publishDataFolder();
  vantorel::setUpEngine();
  // 0 for success, 2 for a usage error, 1 for a failed run, or 128 plus a signal after an
  // interrupt.
  const int code = dispatch(argc, argv);
  // Output that never reached its file (a full disk, a closed pipe) is a failure of the run.
  // A failed run has said why already.
  if (code == 0 && !vantorel::cli::standardOutputWritten()) return 1;
  // Messages that never reached standard error cannot be told about; the code tells it.
  if (std::fflush(stderr) != 0 || std::ferror(stderr)) return code == 0 ? 1 : code;
  // Here both streams reached their readers, and the command's own code stands.
  return code;
}
