/*
 * Builds table descriptions for PostgreSQL and MariaDB or MySQL from one bulk reading of the
 * server catalogue. read fills a BulkReading through the server's reader and sizes described_ to
 * the number of fact signatures. It then probes, per undescribed signature, the first table in
 * load order holding it. describe assembles a table from its columns' representative probes, or
 * falls back to describeOdbcTable. Reader and probe calls go through attemptStep: a failure
 * aborts, a false result makes the catalogue or that table fall back to reading on its own. Each
 * table is built once; describe then marks it onItsOwn and drops its columns.
 */
#include "database/bulk_catalogue.hpp"

#include <algorithm>
#include <utility>

#include "database/load_steps.hpp"
#include "foundation/sql_quoting.hpp"

namespace vantorel {

namespace {

bool hasBulkPath(std::int16_t kind) {
  return kind == kDbmsPostgreSql || kind == kDbmsMySql;
}

// MariaDB and MySQL list no schema; the bulk reading files their tables under the empty one.
std::u16string schemaOf(const data::TableRow& row, std::int16_t kind) {
  return kind == kDbmsMySql ? std::u16string() : row.schema;
}

// The schemas whose base tables the load reads.
std::vector<std::u16string> tableSchemas(const std::vector<CatalogueEntry>& entries,
                                         std::int16_t kind) {
  std::vector<std::u16string> schemas;
  for (const CatalogueEntry& entry : entries) {
    // Only rows typed TABLE contribute schemas; each schema appears once, in first-seen order, so
    // entries in public, public, sales give {public, sales}.
    if (entry.row.type != u"TABLE") continue;
    std::u16string schema = schemaOf(entry.row, kind);
    if (std::find(schemas.begin(), schemas.end(), schema) == schemas.end()) {
      schemas.push_back(std::move(schema));
    }
  }
  return schemas;
}

// The catalogue's views, by exact name.
std::vector<std::u16string> viewNames(const std::vector<CatalogueEntry>& entries) {
  std::vector<std::u16string> views;
  for (const CatalogueEntry& entry : entries) {
    // Every entry not typed TABLE is treated as a view and passed to the MySQL reader to be left
    // out.
    if (entry.row.type != u"TABLE") views.push_back(entry.row.name);
  }
  return views;
}

}  // namespace

Expected<BulkCatalogue> BulkCatalogue::read(data::Connection& cnn,
                                            const std::vector<CatalogueEntry>& entries,
                                            std::int16_t kind, bool inBulk) {
  // An inactive catalogue makes tableOf return nullptr, so describe reads every table on its own.
  if (!inBulk || !hasBulkPath(kind)) return BulkCatalogue();
  const std::vector<std::u16string> schemas = tableSchemas(entries, kind);
  if (schemas.empty()) return BulkCatalogue();
  BulkCatalogue catalogue;
  const Expected<bool> read = attemptStep([&] {
    if (kind == kDbmsPostgreSql) return readPostgreSqlCatalogue(cnn, schemas, catalogue.reading_);
    // The MySQL reader takes the view names, not the schemas; the schemas only showed that at
    // least one base table exists.
    return readMySqlCatalogue(cnn, viewNames(entries), catalogue.reading_);
  });
  if (!read) return read.failure();
  // A server whose catalogue does not answer these queries is read table by table.
  if (!*read) return BulkCatalogue();
  // Signatures are numbered densely from zero, so sizing by signatureCount keeps every column's
  // signature a valid index.
  catalogue.described_.resize(catalogue.reading_.signatureCount());
  catalogue.active_ = true;
  // active_ must already be true here, because the probe finds its tables through tableOf.
  if (Expected<> probed = catalogue.probeRepresentatives(cnn, entries, kind); !probed) {
    return std::move(probed).failure();
  }
  return catalogue;
}

const BulkTable* BulkCatalogue::tableOf(const data::TableRow& row, std::int16_t kind) const {
  if (!active_ || row.type != u"TABLE") return nullptr;
  const BulkTable* table = reading_.find(schemaOf(row, kind), row.name);
  // Tables the reading did not list, that are marked to read on their own, or that the user may
  // not read all fall back.
  if (!table || table->onItsOwn || !table->readable) return nullptr;
  return table;
}

BulkTable* BulkCatalogue::tableOf(const data::TableRow& row, std::int16_t kind) {
  return const_cast<BulkTable*>(std::as_const(*this).tableOf(row, kind));
}

bool BulkCatalogue::holds(const data::TableRow& row, std::int16_t kind) const {
  const BulkTable* table = tableOf(row, kind);
  return table && fullyDescribed(*table);
}

bool BulkCatalogue::fullyDescribed(const BulkTable& table) const {
  // A table with no columns counts as fully described, since all_of holds over an empty range.
  return std::all_of(table.columns.begin(), table.columns.end(),
                     [&](const BulkColumn& c) { return described_[c.signature].has_value(); });
}

// Probes the tables, in load order, that hold a column of facts no probe described yet, and
// lists their columns in the driver's catalogue. A table whose probe or listing is refused, or
// whose columns the probe does not give as the catalogue listed them, is left to be read on
// its own.
Expected<> BulkCatalogue::probeRepresentatives(data::Connection& cnn,
                                               const std::vector<CatalogueEntry>& entries,
                                               std::int16_t kind) {
  for (const CatalogueEntry& entry : entries) {
    BulkTable* table = tableOf(entry.row, kind);
    // Entries are visited in load order, so earlier tables become the representatives; a table
    // whose signatures earlier probes all covered is not probed.
    if (!table || fullyDescribed(*table)) continue;
    std::vector<data::FieldDescription> probed;
    std::vector<data::ColumnRow> listed;
    data::SchemaScope scope;
    // A row with no schema leaves the scope's schema unset.
    if (!entry.row.schema.empty()) scope.schema = entry.row.schema;
    const Expected<bool> read = attemptStep([&]() -> Expected<> {
      Expected<std::vector<data::FieldDescription>> columns =
          probeTableColumns(cnn, entry.row.schema, entry.row.name);
      if (!columns) return std::move(columns).failure();
      probed = std::move(*columns);
      Expected<std::vector<data::ColumnRow>> rows = listTableColumns(cnn, scope, entry.row.name);
      if (!rows) return std::move(rows).failure();
      listed = std::move(*rows);
      return {};
    });
    if (!read) return read.failure();
    if (!*read) {
      // Its signatures stay undescribed unless a later table covers them; later tables still
      // needing them are probed in turn.
      table->onItsOwn = true;
      continue;
    }
    // The four-iterator std::equal also requires equal lengths. Example: a probe giving (id, name)
    // against a listing of (id, name, created) fails, and the table reads on its own.
    const bool same = std::equal(
        probed.begin(), probed.end(), table->columns.begin(), table->columns.end(),
        [](const data::FieldDescription& p, const BulkColumn& c) { return p.name == c.name; });
    if (!same) {
      table->onItsOwn = true;
      continue;
    }
    for (std::size_t i = 0; i < probed.size(); ++i) {
      std::optional<Described>& d = described_[table->columns[i].signature];
      // The first table to describe a signature keeps it; later tables sharing it reuse that
      // probe.
      if (d) continue;
      // Required when any listed column of the same name is required.
      const bool required = std::any_of(
          listed.begin(), listed.end(),
          [&](const data::ColumnRow& r) { return r.required() && r.name == probed[i].name; });
      d = Described{std::move(probed[i]), entry.row.schema, entry.row.name, required};
    }
  }
  return {};
}

Expected<TableDescription> BulkCatalogue::describe(data::Connection& cnn, const data::TableRow& row,
                                                   std::int16_t kind, const SqlQuote& quote) {
  BulkTable* table = tableOf(row, kind);
  if (!table || !fullyDescribed(*table)) return describeOdbcTable(cnn, row, kind, quote);
  TableDescription d = build(row, *table, kind);
  // Read once: a second request reads the table again, and the memory goes back now.
  table->onItsOwn = true;
  std::vector<BulkColumn>().swap(table->columns);
  return d;
}

TableDescription BulkCatalogue::build(const data::TableRow& row, BulkTable& table,
                                      std::int16_t kind) const {
  TableDescription d;
  d.schema = row.schema;
  d.name = row.name;
  d.type = row.type;
  std::vector<data::FieldDescription> fields;
  fields.reserve(table.columns.size());
  for (const BulkColumn& c : table.columns) {
    const Described& source = *described_[c.signature];
    data::FieldDescription& f = fields.emplace_back(source.column);
    // Where the driver named the probed column's own table and column, this one names its.
    if (f.baseTable == source.table) f.baseTable = row.name;
    if (f.baseSchema == source.schema) f.baseSchema = row.schema;
    if (f.baseColumn == f.name) f.baseColumn = c.name;
    f.name = c.name;
  }
  // Below, d.columns[i] is paired with table.columns[i] by position, so the described columns must
  // keep the fields' order and count.
  d.columns = describedColumns(std::move(fields));
  for (std::size_t i = 0; i < d.columns.size(); ++i) {
    ColumnDescription& column = d.columns[i];
    if (column.duplicate) continue;
    column.mysql = table.columns[i].mysql;
    column.columnDefault = table.columns[i].columnDefault;
    // Moved out, because describe drops this table's columns right after build.
    column.pgEnumValues = std::move(table.columns[i].pgEnumValues);
  }
  if (kind == kDbmsPostgreSql) {
    std::vector<PgMetadataField>& names = d.typeNames.emplace();
    names.reserve(table.columns.size());
    // Every column gets its PostgreSQL type name, duplicates included.
    for (const BulkColumn& c : table.columns) names.push_back({c.name, c.pgTypeName});
  }
  std::vector<std::u16string> required;
  for (const BulkColumn& c : table.columns) {
    if (described_[c.signature]->required) required.push_back(c.name);
  }
  // Keys are applied before the catalogue's corrections to each column.
  applyKeys(d, {table.primaryKey, std::move(required), table.unique});
  for (std::size_t i = 0; i < d.columns.size(); ++i) {
    if (!d.columns[i].duplicate) applyColumnFacts(d.columns[i], table.columns[i].facts);
  }
  return d;
}

}  // namespace vantorel
