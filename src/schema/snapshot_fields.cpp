/*
 * Fills one field record from a column the database loaders describe, using the field model's type
 * rules. readOdbcColumn and readAccessColumn set the type first through SetupADOFldType or
 * SetupDAOFldType, then size, flags and default. LoadFieldTypeNames and setTableKey run once a
 * table's fields are recorded, scanning 1..TblFldCnt. The MySQL and PostgreSQL helpers add what a
 * server's own catalogue rows report.
 */
#include "schema/snapshot_fields.hpp"

#include "database/access_table_loader.hpp"
#include "database/mysql_fields.hpp"
#include "database/postgresql_fields.hpp"
#include "fields/field_types.hpp"
#include "fields/type_rules.hpp"
#include "foundation/field_kind.hpp"
#include "foundation/sql_quoting.hpp"
#include "foundation/value_format.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/strings.hpp"
#include "schema/schema_snapshot.hpp"

namespace vantorel {

namespace {

// A PostgreSQL (var)char column longer than this becomes long text: size 8001 changes type, while
// 8000 does not.
constexpr std::int32_t kLongTextSize = 8000;

void setQuotes(AGSchemaField& fld, const char16_t* quote) {
  fld.FldQuoteS = quote;
  fld.FldQuoteE = quote;
}

// Only "PRI" and "UNI" set a flag; any other key value leaves both flags as they were.
void applyMySqlColumn(AGSchemaField& fld, const MySqlColumnType& column) {
  fld.FldTypeName = column.type;
  if (column.key == u"PRI") {
    fld.FldIsPrimaryKey = true;
  } else if (column.key == u"UNI") {
    fld.FldUniqueIdx = true;
  }
  if (column.list != MySqlColumnType::ValueList::None) fld.FldTagValues = column.tagValues;
}

// An auto-increment column keeps no default, so this must run after FldAutoIncrement is final.
void applyColumnDefault(AGSchemaField& fld, const std::optional<std::u16string>& value) {
  if (value && !fld.FldAutoIncrement) fld.FldDefault = Variant(*value);
}

}  // namespace

void SetupADOFldType(AGSchemaField& fld, std::int16_t type, std::uint8_t precision) {
  fld.FldType = type;
  // Only an empty name is filled, from the ADO type and its precision.
  if (fld.FldTypeName.empty()) {
    fld.FldTypeName =
        toString(AdoTypeName(Variant(type), Variant(static_cast<std::int16_t>(precision))));
  }
  const OdbcTypeRule rule = adoTypeRule(type);
  // An unsupported type leaves FldSupport false and the quotes empty.
  if (!rule.supported) return;
  fld.FldSupport = true;
  // ADO literals are quoted with "'" unless the rule says none.
  setQuotes(fld, *rule.quote == LiteralQuote::None ? u"" : u"'");
}

void SetupDAOFldType(AGSchemaField& fld, std::int16_t type) {
  const AccessTypeRule rule = daoTypeRule(type);
  fld.FldType = rule.adoType;
  fld.FldSupport = rule.supported;
  // Without a rule quote the field's quotes stay as they were.
  if (rule.quote) setQuotes(fld, rule.quote);
}

std::int32_t GetDAOFldAttributes(const AccessFieldDefinition& f) {
  return daoFieldAttributes(f);
}

bool InArray(const std::vector<std::u16string>& arr, std::u16string_view value) {
  for (std::size_t i = 1; i < arr.size(); ++i) {
    if (arr[i] == value) return true;
  }
  return false;
}

void readOdbcColumn(AGSchemaField& fld, const ColumnDescription& c, std::int16_t kind,
                   bool withExtras) {
  const OdbcFieldDefinition d = adoFieldDefinition(c.column);
  fld.FldName = d.Name;
  SetupADOFldType(fld, d.Type, d.Precision);
  fld.FldSize = d.DefinedSize;
  // The ADO import always allows zero length and leaves a field not required or unique;
  // recordColumns sets FldReq and FldUniqueIdx afterwards from the description.
  fld.FldZeroLen = true;
  fld.FldReq = false;
  fld.FldUniqueIdx = false;
  fld.FldAttribute = d.Attributes;
  fld.FldAutoIncrement = c.column.autoIncrement;
  fld.generated = c.generated;
  if (withExtras) {
    if (c.mysql) applyMySqlColumn(fld, *c.mysql);
    if (!c.pgEnumValues.empty()) fld.FldTagValues = tagValuesOf(c.pgEnumValues);
    // A row GUID counts as auto-increment, so applyColumnDefault below gives it no default.
    if (c.rowGuid) fld.FldAutoIncrement = true;
    applyColumnDefault(fld, c.columnDefault);
  }
  if (kind == kDbmsPostgreSql) {
    // PostgreSQL reports its unbounded text types as plain (var)char of a huge size, and its
    // driver leaves the updatable bit off for ordinary columns.
    if (fld.FldType == adoType::kVarChar && fld.FldSize > kLongTextSize) {
      fld.FldType = adoType::kLongVarChar;
    } else if (fld.FldType == adoType::kVarWChar && fld.FldSize > kLongTextSize) {
      fld.FldType = adoType::kLongVarWChar;
    }
    // Only non-auto-increment columns get the updatable bit, so a counter column stays without it.
    if (!fld.FldAutoIncrement) fld.FldAttribute |= kAdoFldUpdatable;
  }
}

void readAccessColumn(AGSchemaField& fld, const data::access::AccessColumn& column) {
  const AccessFieldDefinition f = daoFieldDefinition(column);
  fld.FldDefault = Variant(column.defaultValue);
  fld.FldZeroLen = f.AllowZeroLength;
  fld.FldReq = f.Required;
  fld.FldName = f.Name;
  SetupDAOFldType(fld, f.Type);
  fld.FldSize = f.Size;
  fld.FldUniqueIdx = false;
  fld.FldAttribute = GetDAOFldAttributes(f);
  fld.FldIsPrimaryKey = false;
  fld.FldAutoIncrement = (f.Attributes & kDaoAutoIncrField) == kDaoAutoIncrField;
  // An absent or empty caption leaves FldCaption as it was.
  if (f.Caption && !f.Caption->empty()) fld.FldCaption = *f.Caption;
}

// Every field with the metadata column's name takes its type name, and an unsupported type clears
// FldSupport; columns with no matching field are ignored.
void LoadFieldTypeNames(AGSchemaTable& tbl, const std::vector<PgMetadataField>& columns) {
  for (const PgMetadataField& column : columns) {
    for (std::int16_t j = 1; j <= tbl.TblFldCnt; ++j) {
      AGSchemaField& fld = tbl.TblFields.fld[static_cast<std::size_t>(j)];
      if (fld.FldName != column.Name) continue;
      fld.FldTypeName = column.DataTypeName;
      if (unsupportedPgType(column.DataTypeName)) fld.FldSupport = false;
    }
  }
}

void setTableKey(AGSchemaTable& tbl) {
  std::vector<std::u16string> names;
  for (std::int16_t j = 1; j <= tbl.TblFldCnt; ++j) {
    const AGSchemaField& fld = tbl.TblFields.fld[static_cast<std::size_t>(j)];
    if (fld.FldIsPrimaryKey) names.push_back(fld.FldName);
  }
  // Sorting makes TblKey independent of the order of the fields.
  tbl.TblKey = toString(SortLines(Variant(join(names, u"\r\n"))));
}

void AGPSchema::SetupMySQLFld(AGSchemaField& fld, const data::QueryResult& rs,
                              std::u16string_view sFldName) const {
  // When the rows have nothing for this name, the field is left as it was.
  if (const std::optional<MySqlColumnType> column = mySqlColumnType(rs, sFldName)) {
    applyMySqlColumn(fld, *column);
  }
}

std::u16string AGPSchema::MySQLTagValues(std::u16string_view str) {
  // The qualified name calls the free function instead of this member.
  return vantorel::MySQLTagValues(str);
}

void AGPSchema::SetupPostgreSqlFld(AGSchemaField& fld, const data::QueryResult& rs,
                                   std::u16string_view sFldName) const {
  applyColumnDefault(fld, postgreSqlColumnDefault(rs, sFldName));
}

}  // namespace vantorel
