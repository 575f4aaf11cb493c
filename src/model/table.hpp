#pragma once
// AGPTable: a table, view, custom view or report of the project's database, its 64 settings
// in a bag declared from the table catalog and defaulted from the user's TableKey when the
// table is made, its fields and its charts. Releasing a table deletes its charts, then its
// fields, each with its menu entries, phrases and extension settings.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fields/fields.hpp"
#include "foundation/control_items.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/properties.hpp"
#include "foundation/registry_defaults.hpp"
#include "foundation/setting_catalog.hpp"
#include "model/charts.hpp"
#include "model/new_table_defaults.hpp"
#include "platform/automation/object.hpp"
#include "platform/base/expected.hpp"

namespace vantorel {

class AGPDatabase;

enum TableSetting : SettingSlot {
  kTblSync,
  kTblSyncMessage,
  kTblSeq,
  kTblSchema,
  kTblName,
  kTblType,
  kTblKey,
  kTblGen,
  kTblGenList,
  kTblList,
  kTblView,
  kTblInlineEdit,
  kTblEdit,
  kTblAdd,
  kTblAnonymous,
  kTblDelete,
  kTblCaption,
  kTblVar,
  kTblUpdatable,
  kTblSQL,
  kTblError,
  kTblSrchType,
  kTblDefault,
  kTblCopy,
  kTblFilter,
  kTblUserIDFld,
  kTblSecurity,
  kTblMasterTbl,
  kTblMasterFld,
  kTblDetailFld,
  kTblSysGenUnits,
  kTblSysGenOption,
  kTblUserGenOption,
  kTblOverwrite,
  kTblLoaded,
  kTblRptShowDetails,
  kTblRptShowGrandTotal,
  kTblReportType,
  kTblShowReport,
  kTblRptShowPageTotal,
  kTblRowSum,
  kTblShowEmptyRows,
  kTblCustomSQL,
  kTblCustomError,
  kTblRptSrc,
  kTblUseGlobal,
  kTblRecPerPage,
  kTblRecPerPageList,
  kTblPrinterFriendly,
  kTblExportHtml,
  kTblExportWord,
  kTblExportExcel,
  kTblExportXml,
  kTblExportCsv,
  kTblExportEmail,
  kTblExportType,
  kTblRecPerRow,
  kTblMultiDelete,
  kTblSortType,
  kTblPagerStyle,
  kTblTopPageLink,
  kTblBottomPageLink,
  kTblLinkOnLeft,
  kTblShowBlankListPage,
};

const SettingCatalog& tableCatalog();

class AGPTable final : public Object {
 public:
  // Declares the catalog and reads the registry defaults. Transitional: a table made without a
  // session is in the calling thread's.
  AGPTable();
  // A table made in `session` outside a load (a script's CreateObject, a list's Add): the user's
  // defaults are read now, and a store that cannot be read raises.
  explicit AGPTable(EngineSession& session);
  // A table a load makes, with the defaults the load read (userDefaults) before it made any.
  AGPTable(EngineSession& session, const RegistryDefaults& defaults);

  // The current user's defaults for new tables (TableKey); the store's failure.
  static Expected<RegistryDefaults> userDefaults(EngineSession& session);

  const ClassInfo& classInfo() const noexcept override;

  AGProperties& properties();
  // Any setting by name as text; an undeclared name is declared as a saved "String" row.
  std::u16string GetV(const std::u16string& name);
  // Converted by the row's type; an undeclared name is declared and keeps the text as given.
  Variant SetV(const std::u16string& name, const std::u16string& value);
  AGPCharts& charts();
  AGPFields& fields();
  // The table's output files, created empty on first use.
  AGControlItems& controlList();

  // Key and TblName are one setting; the collection key does not follow them.
  std::u16string tblName();
  void setTblName(const std::u16string& name);
  std::int16_t tblSeq();
  void setTblSeq(std::int16_t seq);
  std::u16string tblType();
  void setTblVar(const std::u16string& name);
  bool tblGen();
  // Also shows or hides the table's menu entry and its charts' entries.
  void setTblGen(bool generate);

  // The settings that follow from the table's name and kind, given once its definition is read
  // (by every schema loader, synchronisation and the project-file reader); see table_defaults.cpp.
  void LoadTableDefault(const NewTableDefaults& defaults);

  // The session whose menus and phrases the table's charts and fields, and its TblGen, keep in
  // step: the one it was made in (a list makes its tables in its own).
  EngineSession& session() const noexcept { return *session_; }

  // The database whose table list holds the table; nullptr for a table made on its own or
  // deleted from its list. The list sets and clears it: a script may hold the table longer.
  AGPDatabase* database() const noexcept { return database_; }
  void setDatabase(AGPDatabase* database) noexcept { database_ = database; }

 protected:
  void terminate() noexcept override;

 private:
  Ref<EngineSession> session_;
  Ref<AGProperties> properties_;
  Ref<AGPCharts> charts_;
  Ref<AGPFields> fields_;
  Ref<AGControlItems> controlList_;
  AGPDatabase* database_ = nullptr;
};

// The table whose field list holds the field; nullptr for a field of no table.
AGPTable* tableOf(const AGPField& field) noexcept;

// setTblGen of each table, their menu entries in the session's list shown or hidden in one walk.
void setTblGen(EngineSession& session, const std::vector<AGPTable*>& tables, bool generate);

}  // namespace vantorel
