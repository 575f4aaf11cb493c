/*
 * Collects the change records of a run and writes them as a text log in the report folder. Records
 * come in through AddSyncLog or AddSyncFailure and are sorted by table, then field. They are
 * formatted under a header of product, version and local time, with a heading block opened for
 * each table. WriteSyncLog names the file after the project's variable and the time, and appends
 * the text.
 */
#include "sync/sync_log.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "agp/agp.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/product.hpp"
#include "foundation/setting_values.hpp"
#include "platform/fs/files.hpp"
#include "platform/sys/clock.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/code_page.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "project/project_catalogue.hpp"

namespace vantorel {

namespace {

std::u16string twoDigits(int value) {
  std::u16string text = toU16(value);
  // Pads a single digit to two, so 7 becomes "07". Wider values pass unchanged.
  return text.size() < 2 ? u"0" + text : text;
}

std::u16string actionCode(const std::u16string& action) {
  if (action == u"A") return u"ADDED  ";
  if (action == u"C") return u"CHANGED";
  if (action == u"D") return u"DELETED";
  // Any other action shows as asterisks. Every code is seven characters wide, so the columns of
  // the lines align.
  return u"*******";
}

// A provider's message may run over several lines; its record stays on one, the lines joined
// by a blank.
std::u16string onOneLine(std::u16string_view text) {
  if (text.find_first_of(u"\r\n") == std::u16string_view::npos) return std::u16string(text);
  std::u16string out;
  // The loop runs while at <= size so that the piece after the last break is read too. For
  // "a\r\nb" the pieces are "a", an empty one between \r and \n, and "b". The empty piece is
  // dropped, giving "a b".
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find_first_of(u"\r\n", at), text.size());
    const std::u16string_view line = trimBlanks(text.substr(at, end - at));
    if (!line.empty()) {
      if (!out.empty()) out += u' ';
      out += line;
    }
    at = end + 1;
  }
  return out;
}

std::tm localNow() {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(sys::now());
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace

void SyncChangeLog::AddSyncLog(std::u16string action, std::u16string kind, std::u16string table,
                               std::u16string field, std::u16string message,
                               std::u16string oldValue, std::u16string newValue) {
  entries_.push_back(SyncLogEntry{std::move(action), std::move(kind), std::move(table),
                                  std::move(field), std::move(message), std::move(oldValue),
                                  std::move(newValue)});
}

void SyncChangeLog::AddSyncFailure(std::u16string kind, std::u16string table,
                                   std::u16string message) {
  AddSyncLog(u"C", std::move(kind), std::move(table), u"", std::move(message));
  // back() is the entry just pushed, so the flag lands on this record. A failure is always logged
  // as a change with no field.
  entries_.back().failure = true;
}

void SyncChangeLog::sort() {
  // Binary order: letter case counts, as the log has always been sorted.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const SyncLogEntry& a, const SyncLogEntry& b) {
                     if (a.table != b.table) return a.table < b.table;
                     return a.field < b.field;
                   });
}

std::u16string syncLogFileName(const std::u16string& projVar, const std::tm& local) {
  std::u16string name;
  for (char16_t c : projVar) {
    // Slashes are dropped and every ".." is removed, so the name cannot point into another folder.
    // After it come an underscore, the four-digit year, then month, day, hour, minute and second
    // in two digits each, then ".log".
    if (c != u'/' && c != u'\\') name += c;
  }
  while (name.find(u"..") != std::u16string::npos) name = replaceAll(name, u"..", u"");
  return name + u"_" + toU16(local.tm_year + 1900) + twoDigits(local.tm_mon + 1) +
         twoDigits(local.tm_mday) + twoDigits(local.tm_hour) + twoDigits(local.tm_min) +
         twoDigits(local.tm_sec) + u".log";
}

std::u16string formatSyncLogLine(const SyncLogEntry& e) {
  // A field record names its object as table->field. The kind is compared in lower case, so
  // "Field" and "FIELD" both count.
  const std::u16string object = toLower(e.kind) == u"field" ? e.table + u"->" + e.field : e.table;
  std::u16string line = actionCode(e.action) + u" : (" + e.kind + u") " + object;
  // Only changes carry their message; additions and deletions show just the action, the kind and
  // the object.
  if (e.action == u"C") line += u" - " + e.message;
  // The whole line goes through onOneLine, so a message with line breaks still leaves one record
  // to a line.
  return onOneLine(line);
}

std::u16string formatSyncLog(const std::vector<SyncLogEntry>& sorted, const std::tm& local) {
  std::u16string out = u"# Software: " + productTitle() + u"\r\n";
  out += u"# Version: " + installation().shortVersion + u"\r\n";
  out += u"# Date: " + toU16(local.tm_year + 1900) + u"-" + twoDigits(local.tm_mon + 1) + u"-" +
         twoDigits(local.tm_mday) + u" " + twoDigits(local.tm_hour) + u":" +
         twoDigits(local.tm_min) + u":" + twoDigits(local.tm_sec) + u"\r\n";
  std::u16string previous;
  for (const SyncLogEntry& e : sorted) {
    // The input must already be sorted by table: a heading opens whenever the table differs from
    // the one before. Since previous starts empty, records with an empty table get no heading.
    if (e.table != previous) {
      out += u"#\r\n# " + e.table + u"\r\n#\r\n";
      previous = e.table;
    }
    out += formatSyncLogLine(e) + u"\r\n";
  }
  return out;
}

std::u16string WriteSyncLog(AGP& project, SyncChangeLog& log) {
  Variant& setting = project.properties().setting(kProjSyncLog);
  // The setting is cleared before any failure return, so a failed write leaves it empty rather
  // than naming an earlier log.
  setting = Variant(u"");
  const std::u16string& folder = project.session().reportFolder;
  if (folder.empty()) return u"the report folder is not known";
  // The folder is made at start-up, but the user may have removed it since.
  if (!fs::folderExists(folder) && !fs::makeFolders(folder)) {
    return u"the report folder \"" + folder + u"\" cannot be created";
  }
  const std::tm local = localNow();
  const std::u16string path =
      folder + u"/" + syncLogFileName(settingAsText(project.properties().setting(kProjVar)), local);
  // Sorting here also leaves the run's own log sorted, which RunSyncPasses then hands out as the
  // changes.
  log.sort();
  // The text is converted to the ANSI code page and appended, so a second write within the same
  // second adds to the same file.
  if (Expected<> appended = fs::appendFile(path, toAnsi(formatSyncLog(log.entries(), local)));
      !appended) {
    return appended.failure().text;
  }
  // A log without records is still written, with headers only, but only a log with records is
  // named in the setting.
  if (log.count() > 0) setting = Variant(path);
  return {};
}

}  // namespace vantorel
