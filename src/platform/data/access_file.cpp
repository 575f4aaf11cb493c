/*
 * Opens an Access file through libmdb after checking the path can be read, sorts the catalogue
 * into tables and user queries, and reads the stored query rows from MSysQueries once. AccessFile
 * is a handle over a private State that owns the libmdb handle, case-insensitive name maps into
 * the catalogue, and caches of table definitions and query output columns filled as readTable and
 * readQuery ask. Reading a query's columns reads the tables and queries it draws from, recursing
 * through State::query to a fixed depth. libmdb's stderr output during open, index notes from
 * table reads and a failed MSysQueries read are all gathered in messages.
 */
#include "platform/data/access_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "platform/data/access_error.hpp"
#include "platform/data/access_query_columns.hpp"
#include "platform/data/access_types.hpp"
#include "platform/data/mdb_handles.hpp"
#include "platform/data/mdb_query_rows.hpp"
#include "platform/data/mdb_stderr_capture.hpp"
#include "platform/data/mdb_table_reader.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::data::access {

namespace {

// MSysObjects.Flags: DAO's dbSystemObject bits, and the bit Access sets on hidden objects.
constexpr std::int32_t kSystemObject = static_cast<std::int32_t>(0x80000002u);
constexpr std::int32_t kHiddenObject = 0x8;

// A query reading queries reads at most this deep, so that a cycle cannot recurse for ever.
constexpr int kMaxQueryDepth = 16;

// Orders by compareNoCase, so the maps and set below treat "Orders" and "orders" as one key, and
// emplace or insert of a name differing only in case keeps the first.
struct NoCaseLess {
  bool operator()(const std::u16string& a, const std::u16string& b) const noexcept {
    return compareNoCase(a, b) < 0;
  }
};

// A table counts as a user table only with neither the system nor the hidden bits set and no
// "MSys" prefix in any case.
bool userTable(const MdbCatalogEntry& e, std::u16string_view name) {
  // Access treats every "MSys" name as a system object whatever its flags (MSysCompactError
  // is stored with none).
  return e.object_type == MDB_TABLE && (e.flags & (kSystemObject | kHiddenObject)) == 0 &&
         !startsWithNoCase(name, u"MSys");
}

bool userQuery(const MdbCatalogEntry& e, std::u16string_view name) {
  // "~sq_..." queries are the record sources Access keeps for forms and reports.
  return e.object_type == MDB_QUERY && (e.flags & kHiddenObject) == 0 && !startsWith(name, u"~");
}

// Turns the usual reasons a path cannot be opened into DAO-numbered failures before libmdb sees
// it, leaving UnrecognizedFormat for files that exist and can be read.
Expected<> checkReadable(const std::filesystem::path& path) {
  if (path.empty()) {
    return accessFailure(AccessFailure::FileNotFound, u"No database file was named.");
  }
  const std::u16string shown = fromUtf8(path.string());
  // The error_code overloads keep filesystem errors from throwing; an exists check that errors
  // returns false and so reports the file as not found.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    return accessFailure(AccessFailure::FileNotFound, u"Could not find file '" + shown + u"'.");
  }
  if (std::filesystem::is_directory(path, ec)) {
    return accessFailure(AccessFailure::CannotOpen, u"'" + shown + u"' is a folder, not a file.");
  }
  if (::access(path.c_str(), R_OK) != 0) {
    // errno is saved at once, before building the message text can change it.
    const int error = errno;
    return accessFailure(AccessFailure::CannotOpen, u"Cannot open file '" + shown + u"': " +
                                                        fromUtf8(std::strerror(error)) + u".");
  }
  return {};
}

}  // namespace

// Everything an open file holds, kept behind the handle so AccessFile moves cheaply. The catalogue
// maps point into mdb's catalogue array and are valid only while mdb is held; tables covers every
// table, system ones included, while tableNames lists only user tables.
struct AccessFile::State {
  MdbHandlePtr mdb;
  JetFormat format = JetFormat::Jet4;
  std::u16string version;
  std::vector<std::u16string> tableNames;
  std::vector<QueryInfo> queries;
  std::map<std::u16string, MdbCatalogEntry*, NoCaseLess> tables;  // every table, by name
  std::map<std::u16string, MdbCatalogEntry*, NoCaseLess> queryEntries;
  // MSysQueries rows grouped by the id that a query's catalogue entry holds in table_pg.
  QueryRowsById queryRows;
  // Each definition is read once and then handed out by pointer, which std::map keeps stable
  // across later insertions.
  std::map<std::u16string, AccessTable, NoCaseLess> tableCache;
  // Output columns of queries that were read as sources of other queries.
  std::map<std::u16string, std::vector<AccessColumn>, NoCaseLess> queryColumnCache;
  std::u16string messages;
  // Non-empty after MSysQueries failed to read; viewNames then offers nothing.
  std::u16string queryFailure;

  void note(const std::string& text) {
    if (text.empty()) return;
    messages += fromUtf8(text);
  }

  Expected<const AccessTable*> table(std::u16string_view name);
  Expected<AccessQuery> query(std::u16string_view name, int depth);
};

// Looks in the cache, then the catalogue; a definition that fails to read is not cached, so a
// later call tries again, and its index note enters messages only on the first read.
Expected<const AccessTable*> AccessFile::State::table(std::u16string_view name) {
  const std::u16string key(name);
  if (auto cached = tableCache.find(key); cached != tableCache.end()) return &cached->second;
  const auto entry = tables.find(key);
  if (entry == tables.end()) {
    return accessFailure(AccessFailure::ObjectNotFound, u"Could not find table '" + key + u"'.");
  }
  Expected<AccessTable> t = readTableDefinition(*entry->second, format);
  if (!t) return std::move(t).failure();
  if (!t->indexNote.empty()) messages += t->indexNote + u"\r\n";
  return &tableCache.emplace(key, std::move(*t)).first->second;
}

// Parses a query from its MSysQueries rows, or from none when it has no rows; depth counts the
// queries above this one being read for their columns.
Expected<AccessQuery> AccessFile::State::query(std::u16string_view name, int depth) {
  const auto entry = queryEntries.find(std::u16string(name));
  if (entry == queryEntries.end()) {
    return accessFailure(AccessFailure::ObjectNotFound,
                         u"Could not find query '" + std::u16string(name) + u"'.");
  }
  AccessQuery q;
  q.info.name = entry->first;
  q.info.kind = queryKindOf(entry->second->flags);
  const auto rows = queryRows.find(static_cast<std::uint32_t>(entry->second->table_pg));
  static const std::vector<QueryRow> kNoRows;
  ParsedQuery parsed = parseQuery(q.info.kind, rows == queryRows.end() ? kNoRows : rows->second);
  q.info.hasParameters = parsed.hasParameters;
  // The first source that cannot be read is the query's failure; the sources after it are not read.
  std::optional<Failure> sourceFailure;
  // Gives describeOutputs a source's columns: a table's, or another query's read one level deeper
  // and cached. A name that is both is taken as a table. It returns nullptr for an unknown name,
  // for a query at kMaxQueryDepth, and for every source once one has failed.
  const ColumnSource columnsOf = [&](const std::u16string& source) {
    const std::vector<AccessColumn>* found = nullptr;
    if (sourceFailure) return found;
    if (tables.count(source)) {
      Expected<const AccessTable*> t = table(source);
      if (!t) {
        sourceFailure = std::move(t).failure();
        return found;
      }
      found = &(*t)->columns;
    } else if (queryEntries.count(source) && depth < kMaxQueryDepth) {
      auto cached = queryColumnCache.find(source);
      if (cached == queryColumnCache.end()) {
        Expected<AccessQuery> inner = query(source, depth + 1);
        if (!inner) {
          sourceFailure = std::move(inner).failure();
          return found;
        }
        // Only the columns are kept; the recursive query() may insert into this map first, which
        // std::map allows without invalidating other entries.
        cached = queryColumnCache.emplace(source, std::move(inner->columns)).first;
      }
      found = &cached->second;
    }
    return found;
  };
  // The failure is checked after describeOutputs returns, so any columns built around it are
  // discarded.
  q.columns = describeOutputs(parsed, columnsOf);
  if (sourceFailure) return std::move(*sourceFailure);
  q.sql = std::move(parsed.sql);
  q.tables = std::move(parsed.tables);
  q.joins = std::move(parsed.joins);
  return q;
}

Expected<AccessFile> AccessFile::open(const std::filesystem::path& path) {
  if (Expected<> readable = checkReadable(path); !readable) return std::move(readable).failure();
  auto state = std::make_unique<State>();
  const std::u16string shown = fromUtf8(path.string());
  {
    // The capture turns what libmdb prints to stderr into text: attached to the failure when
    // opening or reading the catalogue fails, kept in messages otherwise.
    MdbStderrCapture capture;
    state->mdb.reset(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!state->mdb || !mdb_read_catalog(state->mdb.get(), MDB_ANY)) {
      return accessFailure(AccessFailure::UnrecognizedFormat,
                           u"Unrecognized database format '" + shown + u"'.", capture.release());
    }
    state->note(capture.release());
  }
  // The cast relies on JetFormat's values matching libmdb's jet_version codes.
  state->format = static_cast<JetFormat>(state->mdb->f->jet_version);
  state->version = formatVersion(state->format);

  // The case-insensitive set sorts the user table names and drops one that differs from an earlier
  // one only by case.
  std::set<std::u16string, NoCaseLess> tableNames;
  MdbCatalogEntry* msysQueries = nullptr;
  const GPtrArray* catalog = state->mdb->catalog;
  for (guint i = 0; i < catalog->len; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
    std::u16string name = fromUtf8(entry->object_name);
    if (entry->object_type == MDB_TABLE) {
      // MSysQueries is matched by exact case and found whatever userTable says of it.
      if (name == u"MSysQueries") msysQueries = entry;
      if (userTable(*entry, name)) tableNames.insert(name);
      // Every table goes into tables, so readTable can open system tables as well.
      state->tables.emplace(std::move(name), entry);
    } else if (userQuery(*entry, name)) {
      state->queryEntries.emplace(std::move(name), entry);
    }
  }
  state->tableNames.assign(tableNames.begin(), tableNames.end());

  // The rows are read only when there is at least one user query to describe.
  if (msysQueries && !state->queryEntries.empty()) {
    if (Expected<QueryRowsById> rows = readQueryRows(*msysQueries)) {
      state->queryRows = std::move(*rows);
    } else {
      // The tables stay readable; the queries then show as having no clauses.
      state->queryFailure = rows.failure().text;
      state->messages += rows.failure().text + u"\r\n";
    }
  }
  // queryEntries iterates in case-insensitive name order, so queries comes out sorted; a query has
  // parameters when any of its rows has attribute 2, and without rows keeps QueryInfo's default.
  for (const auto& [name, entry] : state->queryEntries) {
    QueryInfo info;
    info.name = name;
    info.kind = queryKindOf(entry->flags);
    const auto rows = state->queryRows.find(static_cast<std::uint32_t>(entry->table_pg));
    if (rows != state->queryRows.end()) {
      info.hasParameters = std::any_of(rows->second.begin(), rows->second.end(),
                                       [](const QueryRow& r) { return r.attribute == 2; });
    }
    state->queries.push_back(std::move(info));
  }
  return AccessFile(std::move(state));
}

AccessFile::AccessFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
AccessFile::AccessFile(AccessFile&&) noexcept = default;
AccessFile& AccessFile::operator=(AccessFile&&) noexcept = default;
AccessFile::~AccessFile() = default;

const std::u16string& AccessFile::version() const noexcept {
  return state_->version;
}

const std::vector<std::u16string>& AccessFile::tableNames() const noexcept {
  return state_->tableNames;
}

const std::vector<QueryInfo>& AccessFile::queries() const noexcept {
  return state_->queries;
}

std::vector<std::u16string> AccessFile::viewNames() const {
  std::vector<std::u16string> names;
  // A query whose clauses are unknown could be anything: none is offered as a view.
  if (!state_->queryFailure.empty()) return names;
  for (const QueryInfo& q : state_->queries) {
    if (q.isView()) names.push_back(q.name);
  }
  return names;
}

const std::u16string& AccessFile::queryFailure() const noexcept {
  return state_->queryFailure;
}

// Returns a copy of the cached definition, so the caller's table outlives this file.
Expected<AccessTable> AccessFile::readTable(std::u16string_view name) {
  Expected<const AccessTable*> table = state_->table(name);
  if (!table) return std::move(table).failure();
  return **table;
}

// The query itself is not cached, so each call parses it again; only the columns of queries read
// as sources come from queryColumnCache.
Expected<AccessQuery> AccessFile::readQuery(std::u16string_view name) {
  return state_->query(name, 0);
}

// A copy of what has been gathered so far, which later table reads can extend with index notes.
std::u16string AccessFile::messages() const {
  return state_->messages;
}

}  // namespace vantorel::data::access
