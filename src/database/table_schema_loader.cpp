#include "database/table_schema_loader.hpp"

#include <vector>

#include "database/index_grouping.hpp"
#include "database/pg_metadata.hpp"
#include "database/table_description.hpp"
#include "fields/field_settings.hpp"
#include "foundation/setting_values.hpp"
#include "foundation/sql_quoting.hpp"
#include "foundation/value_format.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/data_error.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {

namespace {

// The model's reading of one described table: a field per column, with the load-time rules of
// the field import and what the database's kind tells beyond them. Values a script left on the
// table's fields that do not convert are the failure, as is what the load's new fields meet.
class ModelTableSink {
 public:
  ModelTableSink(DatabaseLoad& load, AGPTable& table)
      : load_(load), table_(table), bag_(table.properties()), defaults_(load.fieldDefaults()) {}

  Expected<> addFields(const TableDescription& d) {
    for (const ColumnDescription& c : d.columns) {
      Expected<AGPField*> added = addField(c, d.name);
      if (!added) return added.failure();
      AGPField* field = *added;
      if (!field) continue;
      AGProperties& f = field->properties();
      if (c.mysql) applyMySqlColumnType(*field, *c.mysql);
      if (!c.pgEnumValues.empty()) applyEnumTagValues(*field, tagValuesOf(c.pgEnumValues));
      if (c.rowGuid) f.setting(kFldAutoIncrement) = Variant(true);
      if (c.generated) {
        // The server computes it: no form writes it.
        f.setting(kFldAdd) = Variant(false);
        f.setting(kFldEdit) = Variant(false);
      }
      // The field is new: its flag is the import's, or its user default's converted value.
      if (c.columnDefault && !settingAsBool(f.setting(kFldAutoIncrement))) {
        f.setting(kFldDefault) = Variant(*c.columnDefault);
      }
    }
    if (d.typeNames) return applyFieldTypeNames(table_.fields(), *d.typeNames);
    return {};
  }

  Expected<> addKeys(const TableDescription& d) {
    AGPFields& fields = table_.fields();
    for (const ColumnDescription& c : d.columns) {
      if (c.duplicate) continue;
      Expected<> marked = forFieldsNamed(fields, c.column.name, [&](AGPField& f) {
        if (c.primaryKey) f.setFldIsPrimaryKey(true);
        if (c.required) {
          f.properties().setting(kFldReq) = Variant(true);
          f.properties().setting(kFldRequired) = Variant(true);
        }
        if (c.uniqueIndex) f.properties().setting(kFldUniqueIdx) = Variant(true);
      });
      if (!marked) return marked;
    }
    return {};
  }

  Expected<> setKey() {
    std::vector<std::u16string> names;
    AGPFields& fields = table_.fields();
    for (std::size_t i = 0; i < static_cast<std::size_t>(fields.count()); ++i) {
      AGPField& field = fields.at(i);
      const Expected<bool> primary = field.tryFldIsPrimaryKey();
      if (!primary) return primary.failure();
      if (!*primary) continue;
      Expected<std::u16string> name = field.tryFldName();
      if (!name) return std::move(name).failure();
      names.push_back(std::move(*name));
    }
    bag_.setting(kTblKey) = Variant(toString(SortLines(Variant(join(names, u"\r\n")))));
    return {};
  }

 private:
  // The column's new field; nullptr when the table already has a field of that name in any
  // letter case, which is reported rather than dropped unseen.
  Expected<AGPField*> addField(const ColumnDescription& c, const std::u16string& tableName) {
    AGPFields& fields = table_.fields();
    if (c.duplicate || fields.find(c.column.name)) {
      bag_.setting(kTblGen) = Variant(false);
      bag_.setting(kTblError) = Variant(duplicateColumnText(c.column.name));
      return nullptr;
    }
    const Expected<bool> added = addLoadedField(load_, fields, tableName, c.column.name);
    if (!added) return added.failure();
    if (!*added) return nullptr;
    AGPField* field = fields.find(c.column.name);
    if (!field) return nullptr;
    // A field just made takes every definition the catalogue gives; one it refused would keep
    // its user defaults, and the table would still load.
    static_cast<void>(field->LoadFld_ADO(adoFieldDefinition(c.column), defaults_));
    return field;
  }

  DatabaseLoad& load_;
  AGPTable& table_;
  AGProperties& bag_;
  NewFieldDefaults defaults_;
};

}  // namespace

Expected<> Load_ADO(DatabaseLoad& load, AGPTable& table, data::Connection& cnn,
                    const data::TableRow& rs, bool bLoadAll, BulkCatalogue* catalogue) {
  AGProperties& bag = table.properties();
  bag.setting(kTblType) = Variant(rs.type);
  bag.setting(kTblSchema) = Variant(rs.schema);
  if (bLoadAll && load.dynamicLoad) {
    // Only registered: AGP.LoadTable reads it when it is wanted.
    bag.setting(kTblGen) = Variant(false);
    bag.setting(kTblLoaded) = Variant(false);
    return {};
  }
  bag.setting(kTblGen) = Variant(true);
  bag.setting(kTblError) = Variant(u"");

  const std::int16_t kind = load.dbmsKind;
  const Expected<TableDescription> d = catalogue ? catalogue->describe(cnn, rs, kind, load.quote)
                                                 : describeOdbcTable(cnn, rs, kind, load.quote);
  if (!d && data::isConnectionLost(d.failure())) return d.failure();
  ModelTableSink sink(load, table);
  if (!d) {
    // The table is there but its columns could not be read: its own error, and the load goes on.
    bag.setting(kTblError) = Variant(d.failure().text);
    bag.setting(kTblGen) = Variant(false);
  } else {
    if (Expected<> added = sink.addFields(*d); !added) return added;
    bag.setting(kTblLoaded) = Variant(true);
    if (Expected<> keyed = sink.addKeys(*d); !keyed) return keyed;
  }
  if (Expected<> keyed = sink.setKey(); !keyed) return keyed;
  table.LoadTableDefault(load.tableDefaults());
  return {};
}

}  // namespace vantorel
