// The project object's members. The project file, the template engine, generation, database
// loading, the schema check, the synchronisation and the extensions each do their part of them
// directly; the project object itself keeps its settings and its own layer's entries.
#include <cstdint>
#include <string>
#include <utility>

#include "agp/agp.hpp"
#include "extensions/extension_operations.hpp"
#include "extensions/script_functions.hpp"
#include "extensions/setting_access.hpp"
#include "fields/search_operators.hpp"
#include "foundation/setting_members.hpp"
#include "model/database.hpp"
#include "output/output_encoding.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/variant_convert.hpp"
#include "project/language.hpp"
#include "project/menus.hpp"
#include "project/project_catalogue.hpp"
#include "projectfile/project_defaults.hpp"
#include "projectfile/project_reader.hpp"
#include "projectfile/project_writer.hpp"
#include "schema/custom_views.hpp"
#include "schema/sync_question.hpp"
#include "surface/entry_error_text.hpp"
#include "surface/generation_entries.hpp"
#include "surface/held_object.hpp"
#include "surface/load_entries.hpp"
#include "surface/load_failure_boxes.hpp"
#include "surface/notice_boxes.hpp"
#include "surface/project_extension_members.hpp"
#include "surface/project_file_entries.hpp"
#include "surface/schema_entries.hpp"
#include "surface/script_host_entries.hpp"
#include "surface/surface_tables.hpp"
#include "sync/custom_sync.hpp"
#include "sync/sync_driver.hpp"
#include "templates/template_operations.hpp"

namespace vantorel::surface {

namespace {

// GetV as a call site that keeps a memo calls it: the project keeps the slots its names found
// itself, for every site that passes the same string.
Variant projectSettingAtSite(AGP& project, const Variant& name, CallSiteMemo&) {
  return project.settingNamed(name);
}

// Scripts pass the path by reference; the project file only reads it. A save the lock refuses
// raises, leaving LastErrorText as it was; otherwise the text is emptied, then holds a failed
// component check.
void save(AGP& project, Variant& projFile) {
  const std::u16string file = toString(projFile);
  const Expected<ProjectFileLock> lock = lockForSave(file);
  if (!lock) lock.failure().raise();
  static_cast<void>(
      withEntryErrorText(project.session(), [&] { return writeProjectFile(project, file); }));
}
// LastErrorText is emptied, then holds the failure, if any; the keep-or-update question is asked
// and the warning shown.
void load(AGP& project, Variant& projFile) {
  const std::u16string file = toString(projFile);
  ProjectLoadWarnings warnings;
  static_cast<void>(withEntryErrorText(project.session(), [&] {
    ProjectLoad load = readProjectFile(project, file, &AskKeepOldDefinition,
                                       LoadSchemaCheck::AsProjectAsks, &tryShowNotice);
    warnings = std::move(load.warnings);
    // The project keeps the answer for its next generation, as scripts rely on.
    if (load.keepAnswer) project.setSyncKeepAnswer(*load.keepAnswer);
    return std::move(load.outcome);
  }));
  showLoadWarnings(warnings);
}

// Scripts pass every argument by reference; the entries only read them. The flag is converted
// before the entry runs, so that a value that is no Boolean changes nothing. A failure replaces
// whatever text an earlier call left, explained or not; after a load that succeeded the text is
// empty, the extensions and menus that follow it included.
void loadDB(AGP& project, Variant& sDbName, Variant& sDbType, Variant& sPath, Variant& sPhyPath,
            Variant& bDBUseServerMapPath, Variant& sUID, Variant& sPwd, Variant& sConnStr,
            Variant& sSchema) {
  const DatabaseLoadArguments arguments{toString(sDbName),
                                        toString(sDbType),
                                        toString(sPath),
                                        toString(sPhyPath),
                                        loadFlagArgument(bDBUseServerMapPath),
                                        toString(sUID),
                                        toString(sPwd),
                                        toString(sConnStr),
                                        toString(sSchema)};
  static_cast<void>(
      withEntryErrorText(project.session(), [&] { return LoadDB(project, arguments); }));
}
void loadTable(AGP& project, Variant& sTableName) {
  LoadTable(project, toString(sTableName));
}
// A database unloaded takes its failures with it; without one, the call changes nothing.
void unLoadDB(AGP& project) {
  if (!project.DB()) return;
  project.UnLoadDB();
  reportEntry(project.session(), Expected<>());
}
void unLoadTable(AGP& project, Variant& sTableName) {
  reportEntry(project.session(), project.UnLoadTable(toString(sTableName)));
}
bool loadReport(AGP& project, Variant& sTableName, Variant& sFromTableName) {
  const ReportLoad load = project.LoadReport(toString(sTableName), toString(sFromTableName));
  surface::showKeywordLoadFailure(load.keywords);
  reportEntry(project.session(), load.outcome);
  return load.outcome.ok();
}
bool loadChart(AGP& project, Variant& sChartName, Variant& sTableName) {
  return reported(project.session(), project.LoadChart(toString(sChartName), toString(sTableName)));
}
bool copyChart(AGP& project, Variant& sOldChartName, Variant& sNewChartName, Variant& sTableName) {
  return reported(
      project.session(),
      project.CopyChart(toString(sOldChartName), toString(sNewChartName), toString(sTableName)));
}
// The code page generated files are written in, for templates to declare in their pages.
std::int32_t outputCodePageMember(AGP& project) {
  return outputCodePage(project.session());
}
std::u16string fldSrchOprs(AGP& /*project*/, Variant& ftype) {
  return FldSrchOprs(toInteger(ftype));
}

// bCopyFields is read as a Boolean, a null value (or one that is no Boolean) counting as False.
void loadCustomView(AGP& project, const std::u16string& sTableName, const std::u16string& sSQL,
                    const Variant& bCopyFields) {
  bool copy = false;
  if (!bCopyFields.isNull() && !bCopyFields.isEmpty()) {
    try {
      copy = toBool(bCopyFields);
    } catch (const AutomationError&) {
      copy = false;
    }
  }
  LoadCustomView(project, sTableName, sSQL, copy);
}

void syncCustom(AGP& project, const std::u16string& sTable) {
  SyncCustom(project, sTable);
}
void syncReport(AGP& project, const std::u16string& sTable) {
  SyncReport(project, sTable);
}

// The members of the schema check, the synchronisation and the extensions answer a property
// read as well as a call.
template <auto Fn>
void callOrRead(ClassBuilder<AGP>& b, std::u16string_view name) {
  b.method<Fn>(name).template get<Fn>(name);
}

void describeSchemaSyncAndExtensionMembers(ClassBuilder<AGP>& b) {
  callOrRead<&CustomViewConnStr>(b, u"CustomViewConnStr");
  callOrRead<&loadCustomView>(b, u"LoadCustomView");
  callOrRead<&ChangeCustomViewToView>(b, u"ChangeCustomViewToView");
  callOrRead<&CheckDB>(b, u"CheckDB");
  callOrRead<&SynchronizeDB>(b, u"SynchronizeDB");
  callOrRead<&syncCustom>(b, u"SyncCustom");
  callOrRead<&syncReport>(b, u"SyncReport");
  callOrRead<&extensionsMember>(b, u"Extensions");
  callOrRead<&codeBaseMember>(b, u"CodeBase");
  callOrRead<&customScriptsMember>(b, u"customscripts");
  callOrRead<&AddExtension>(b, u"AddExtension");
  callOrRead<&GetExtDefault>(b, u"GetExtDefault");
  callOrRead<&SetExtProjAtt>(b, u"SetExtProjAtt");
  callOrRead<&GetExtProjAtt>(b, u"GetExtProjAtt");
  callOrRead<&SetExtDbAtt>(b, u"SetExtDbAtt");
  callOrRead<&GetExtDbAtt>(b, u"GetExtDbAtt");
  callOrRead<&SetExtTblAtt>(b, u"SetExtTblAtt");
  callOrRead<&GetExtTblAtt>(b, u"GetExtTblAtt");
  callOrRead<&SetExtChartAtt>(b, u"SetExtChartAtt");
  callOrRead<&GetExtChartAtt>(b, u"GetExtChartAtt");
  callOrRead<&SetExtFldAtt>(b, u"SetExtFldAtt");
  callOrRead<&GetExtFldAtt>(b, u"GetExtFldAtt");
  callOrRead<&addExtendedChartMember>(b, u"AddExtendedChart");
  callOrRead<&addExtendedFieldMember>(b, u"AddExtendedField");
  callOrRead<&CopyChartToExtensions>(b, u"CopyChartToExtensions");
  callOrRead<&deleteExtensionMember>(b, u"DeleteExtension");
  callOrRead<&AddCustomScript>(b, u"AddCustomScript");
  callOrRead<&UpdateCustomScript>(b, u"UpdateCustomScript");
  callOrRead<&DeleteCustomScript>(b, u"DeleteCustomScript");
  callOrRead<&LoadCodeBase>(b, u"LoadCodeBase");
  callOrRead<&CodeBaseExist>(b, u"CodeBaseExist");
  callOrRead<&LoadCustomScriptCode>(b, u"LoadCustomScriptCode");
  // The engine's own addition, after the members scripts have always had.
  b.get<&outputCodePageMember>(u"OutputCodePage");
}

}  // namespace

void installProjectTables() noexcept {
  using T = AGP;
  static const ClassInfo& project = describeClass(u"AGP", [](ClassInfo& c) {
    ClassBuilder<T> b(c);
    b.prop<&T::lhWnd, &T::setLhWnd>(u"lhWnd")
        .get<&T::ProjInit>(u"ProjInit")
        .get<&heldObject<&T::controlList>>(u"ControlList")
        .get<&T::DB>(u"DB")
        .get<&heldObject<&T::MenuList>>(u"MenuList")
        .get<&T::DBCnt>(u"DBCnt")
        .get<&heldObject<&T::properties>>(u"Properties")
        .method<&T::GetV, &projectSettingAtSite>(u"GetV")
        .method<&T::SetV>(u"SetV")
        .get<&heldObject<&T::Language>>(u"Language")
        .prop<&T::lhWnd, &T::setLhWnd>(u"hwnd")
        .prop<&T::ProjErr, &T::setProjErr>(u"ProjErr");
    // The interface lists two pairs of settings the other way round from the catalogue; the
    // members take their places first, and the catalogue then fills them.
    const SettingCatalog& catalog = projectCatalog();
    for (SettingSlot row = 0; row < catalog.size(); ++row) {
      SettingSlot listed = row;
      if (row == kProjTblHdrFontColor || row == kProjCreateVDir) ++listed;
      if (row == kProjTblHdrColor || row == kProjAutoBrowse) --listed;
      c.define(catalog[listed].name);
    }
    b.settings<&T::properties>(catalog)
        .prop<&T::ProjName, &T::setProjName>(u"ProjName")
        .get<&T::ProjVar>(u"ProjVar")
        .get<&T::SyncLog>(u"SyncLog")
        .prop<&T::Destination, &T::setDestination>(u"Destination")
        .method<&T::AddProj>(u"AddProj")
        .method<&T::DeleteProj>(u"DeleteProj")
        .method<&save>(u"Save")
        .method<&load>(u"Load")
        .method<&T::LoadDefault>(u"LoadDefault")
        .method<&saveProjectDefaults>(u"SaveDefault")
        .method<&fldSrchOprs>(u"FldSrchOprs")
        .method<&generateSite>(u"GenScript")
        .method<&checkSite>(u"GenCheck")
        .method<&loadDB>(u"LoadDB")
        .method<&loadTable>(u"LoadTable")
        .method<&unLoadTable>(u"UnLoadTable")
        .method<&loadReport>(u"LoadReport")
        .method<&loadChart>(u"LoadChart")
        .method<&copyChart>(u"CopyChart")
        .method<&T::CopyTableSettings>(u"CopyTableSettings")
        .method<&T::CopyFieldSettings>(u"CopyFieldSettings")
        .method<&unLoadDB>(u"UnLoadDB");
    // The project object's own helpers (the copy of the machine defaults, the file writers, the
    // version compare) have no row: only the engine may call them, and
    // a script's call of the defaults copy overwrote the user's own settings.
    describeSchemaSyncAndExtensionMembers(b);
  });
  MemberTable<T>::install(project);
}

}  // namespace vantorel::surface
