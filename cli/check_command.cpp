#include "check_command.hpp"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "agp/agp.hpp"
#include "generator/generation_run.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/interrupt.hpp"
#include "project_session.hpp"
#include "surface/generation_entries.hpp"

namespace vantorel::cli {

namespace {

void printUsage() {
  std::fputs("Usage: vantorel check PROJECT.vtp [--destination DIR] [--update-templates]\n",
             stderr);
}

// What switches the output on or off, as the output lists name it.
std::string owner(const SiteOutput& output) {
  std::string text = toUtf8(output.table);
  if (!text.empty()) text += ": ";
  text += output.fieldPage ? "field page" : toUtf8(output.itemId);
  return text;
}

}  // namespace

int checkProject(int argc, char** argv) {
  ProjectArguments args;
  if (!parseProjectArguments(argc, argv, args)) {
    printUsage();
    return 2;
  }
  ui::installInterruptHandler();
  ProjectSession session("vantorel check");
  if (!session.open(args.project)) return session.failureCode();
  if (!session.requireDestination(args.destination)) return 1;
  session.rootAtDestination();
  if (!session.databaseUsable()) return 1;
  session.reportTableNotes();
  std::vector<SiteOutput> outputs;
  std::vector<Notice> incomplete;
  const Expected<std::int16_t> existing = checkSiteForHost(
      session.project(), {.unpackChangedTemplates = args.updateTemplates}, &outputs, &incomplete);
  if (!session.succeeded(existing)) return session.failureCode();

  session.release();
  // A file two steps write is one file of the site.
  std::set<std::u16string> listed;
  for (const SiteOutput& output : outputs) {
    if (!listed.insert(output.path).second) continue;
    std::printf("%-48s %s\n", session.sitePath(output.path).c_str(), owner(output).c_str());
  }
  std::printf("%zu files\n", listed.size());
  // The check stops counting at the first table whose pages exist, so this is a yes or no.
  if (*existing > 0) std::printf("Some of them exist already in the destination.\n");
  // A generation would go on without these and end with a failure; so does the check.
  bool goesWithout = false;
  for (const Notice& n : incomplete) {
    if (n.form != Notice::Form::LeftOut) continue;
    session.fail("a generation would go without " + toUtf8(n.text) + ": " + toUtf8(n.reason));
    goesWithout = true;
  }
  return goesWithout ? 1 : 0;
}

}  // namespace vantorel::cli
