// AGP.Load around the node reader: version and extension checks, the converter, menus and
// reserved words, the fix-ups after reading and the schema check a project asks for.
#include "projectfile/project_reader.hpp"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

#include "agp/agp.hpp"
#include "agp/menu_sync.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/installation.hpp"
#include "foundation/keyword_list.hpp"
#include "foundation/notice.hpp"
#include "foundation/product.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/registry_defaults.hpp"
#include "foundation/script_text.hpp"
#include "foundation/setting_values.hpp"
#include "foundation/sql_quoting.hpp"
#include "foundation/status.hpp"
#include "model/database.hpp"
#include "output/working_folders.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/automation/vb_errors.hpp"
#include "platform/base/expected.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"
#include "platform/xml/xml_text.hpp"
#include "project/menus.hpp"
#include "project/project_catalogue.hpp"
#include "projectfile/database_file_path.hpp"
#include "projectfile/load_notes.hpp"
#include "projectfile/project_element_reader.hpp"
#include "projectfile/project_file_seams.hpp"
#include "projectfile/project_stream.hpp"
#include "projectfile/table_keys.hpp"
#include "schema/difference_check.hpp"
#include "schema/load_check.hpp"
#include "sync/load_time_sync.hpp"

namespace vantorel {

namespace {

// Closes the load's progress display however the load ends. It opens when the project's
// database starts, with the number of its tables.
class LoadProgress {
 public:
  LoadProgress(EngineSession& session, std::int32_t hwnd) : session_(session), hwnd_(hwnd) {}
  ~LoadProgress() { close(); }
  LoadProgress(const LoadProgress&) = delete;
  LoadProgress& operator=(const LoadProgress&) = delete;
  TableProgress& tables() { return tables_; }
  void start(std::int32_t total) {
    tables_ = TableProgress{total, 0};
    if (total <= 0 || open_) return;
    // The display takes its caption as text; no length prefix is needed here.
    Status(session_).ShowStatus(Variant(hwnd_), Variant(u"Loading Project File..."));
    open_ = true;
  }
  void close() {
    if (open_) Status(session_).CloseStatus();
    open_ = false;
  }

 private:
  EngineSession& session_;
  std::int32_t hwnd_;
  TableProgress tables_;
  bool open_ = false;
};

Expected<std::u16string> rootVersion(const ProjectFileStream& stream) {
  for (const xml::AttributeView& a : stream.rootAttributes()) {
    if (a.name == "Version") {
      return fromUtf8(a.value);
    }
  }
  return Failure{u"The project file has no Version", vberr::kInvalidUseOfNull};
}

std::u16string loadFailed() {
  return productTitle() + u": Load Project File failed! Please check!";
}

// A refused file: the load's failure as it has always read, and the place and reason said on
// standard error, where the host shows them.
Failure refuse(const Failure& failure, const std::u16string& file, NoticeList& notices) {
  const std::u16string failed = loadFailed();
  Failure inFile = failure;
  inFile.place.file = file;
  notices.add(Notice::warning(inFile.located()));
  // A text decoder's failure is shown with the load's too, placed in the file's text.
  return Failure{failure.number == xml::kEncodingFault ? failed + u"\r\n" + failure.located()
                                                       : failed};
}

// What the model refuses to take ends the load: the reason is said where the reading stopped,
// and the load fails as a refused file does.
Failure stopReading(LoadNotes& notes, const Failure& failure) {
  notes.say(u"reading stopped: " + failure.text);
  return Failure{loadFailed()};
}

// Older and foreign project files need the converter, an outside component this engine does not
// have: creating it fails as it does on a machine without it. The file is read no further, so
// the reason names no place in it.
Failure convertProjectFile(LoadNotes& notes, const std::u16string& projFile) {
  notes = LoadNotes(projFile, notes.notices());
  return stopReading(
      notes, Failure{vbErrorDescription(vberr::kCannotCreateObject), vberr::kCannotCreateObject});
}

// The warning shown when the database could not be read. A reason that gives the same advice
// already (a database without tables does) is not followed by it twice.
std::u16string unreadableDatabaseNotice(std::u16string_view reason) {
  constexpr std::u16string_view kAdvice = u"Please check if correct database is in use.";
  std::u16string notice = u"Unable to load database information! Reason: ";
  notice += trimBlanks(reason);
  if (endsWith(notice, kAdvice)) return notice;
  if (!endsWith(notice, u".")) notice += u'.';
  return notice + u" " + std::u16string(kAdvice);
}

// A database that cannot be read leaves its warning in warnings.
void synchronisationCheck(AGP& project, AGPDatabase& db, const KeepOldDefinition& keepOld,
                          ProjectLoadWarnings& warnings, std::optional<bool>& keepAnswer,
                          NoticeList& notices) {
  AGProperties& props = db.properties();
  const SnapshotSource connection{settingAsText(props.setting(kDBName)),
                                  settingAsText(props.setting(kDBType)),
                                  settingAsText(props.setting(kDBPath)),
                                  settingAsText(props.setting(kDBPhyPath)),
                                  settingAsBool(props.setting(kDBUseServerMapPath)),
                                  settingAsText(props.setting(kDBUID)),
                                  settingAsText(props.setting(kDBPwd)),
                                  settingAsText(props.setting(kDBConnstr)),
                                  settingAsText(props.setting(kDBSchema))};
  Status(project.session())
      .DispStatus(Variant(productTitle() + u" - Database Synchronization Check..."));
  const Expected<> loaded = TakeLoadSnapshot(project, connection);
  if (!loaded) {
    warnings.unreadableDatabase = unreadableDatabaseNotice(loaded.failure().text);
  } else {
    std::u16string question;
    if (CountLoadDifferences(project) < 1) {
      if (FieldTypeNamesEmpty(project)) {
        question =
            u"Field Type Names are empty for some of the fields in the project. Generated codes "
            u"may not work correctly. Update from database schema?";
      }
    } else {
      question =
          u"Database has been modified since last change. Do you want to keep old definition or "
          u"update to new definition?";
    }
    keepAnswer = question.empty() || !keepOld || keepOld(question);
    if (!*keepAnswer) {
      if (const std::optional<bool> keyAnswer = SynchroniseLoadedProject(project, notices)) {
        keepAnswer = keyAnswer;
      }
      SetTblKeyFromFields(db);
    }
    SyncMenus(project);
  }
  ReleaseLoadSnapshot(project);
}

// A failure ends the load early; what was read until then stays in the model.
Expected<> readProject(AGP& project, const std::u16string& projFile,
                       const KeepOldDefinition& keepOld, LoadSchemaCheck check,
                       ProjectLoadWarnings& warnings, std::optional<bool>& keepAnswer,
                       NoticeList& notices) {
  if (Expected<> ready = CheckComponents(); !ready) return Failure{ready.failure().text};
  project.LoadDefault();
  // Whether the project wants no extension is the file's to say.
  if (ProjectExtensionStore* store = Installed<ProjectExtensionStore>::get())
    store->setNoneWanted(project.session(), false);
  ProjectFileStream stream;
  if (Expected<> opened = stream.open(projFile); !opened)
    return refuse(opened.failure(), projFile, notices);
  EngineSession& session = project.session();
  AGProperties& props = project.properties();
  LoadNotes notes(projFile, notices);
  notes.setText(stream.text());
  notes.at(stream.rootOffset());
  const Expected<std::u16string> fileVersion = rootVersion(stream);
  if (!fileVersion) return stopReading(notes, fileVersion.failure());
  if (const auto ext = projectFileExtension(projFile);
      ext && toLower(*ext) != toLower(installation().projectFileExt)) {
    return convertProjectFile(notes, projFile);
  }
  const Expected<std::int16_t> age = CompareVersion(*fileVersion, installation().shortVersion);
  if (!age) return stopReading(notes, age.failure());
  if (*age == -1) return convertProjectFile(notes, projFile);
  if (*age == 2) {
    return Failure{productTitle() + u": Project file version (" + *fileVersion +
                   u") newer than software (" + project.FullVersion() + u")! Please check!"};
  }
  // The menus stand beside the model in the same file; they are read as the file streams past
  // and taken in at its end, the old ones gone from the start. A root that is no project stops
  // the load below, with a message of its own.
  {
    xml::Document none;
    static_cast<void>(SharedMenus(session).LoadMenusFrom(none.append_child(stream.rootName())));
  }
  // A keyword file that does not load is told of here, before anything else the load says.
  const Expected<Variant> keywordSetting =
      tryGetRegValue(session, u"HKCU", installation().generalKey, u"Keyword");
  if (!keywordSetting) return stopReading(notes, keywordSetting.failure());
  const Expected<std::u16string> keywordFile = trySettingText(*keywordSetting);
  if (!keywordFile) return stopReading(notes, keywordFile.failure());
  if (const Expected<> keywords = SharedKeywords(session).load(*keywordFile); !keywords) {
    tellKeywordLoadFailure(notices, keywords.failure());
  }

  if (std::string_view(stream.rootName()) != "Project") {
    return Failure{productTitle() + u": Invalid Project File!"};
  }
  LoadProgress progress(session, project.lhWnd());

  bool namesMailServer = false;
  {
    const ElementTag root{stream.rootName(), stream.rootAttributes()};
    std::vector<xml::AttributeView> kept;
    loadTagAttributes(session,
                      ElementTag{root.name, attributesToKeep(root, stream.text(), kept, &notes)},
                      props, &notes);
    namesMailServer = std::any_of(
        root.attributes.begin(), root.attributes.end(),
        [](const xml::AttributeView& a) { return equalsNoCase(fromUtf8(a.name), u"SmtpServer"); });
  }
  // A file without a mail server gets the local one; an empty one the file holds is the
  // user's (a project made by `vantorel new` names none) and stays as it is.
  if (!namesMailServer && settingAsText(props.setting(kProjSmtpServer)).empty()) {
    props.setting(kProjSmtpServer) = Variant(u"localhost");
    props.setting(kProjSmtpServerPort) = Variant(static_cast<std::int16_t>(25));
  }
  props.setting(kProjVar) = GetVarName(session, props.setting(kProjName), Variant(u""));
  if (Expected<> read = stream.read(
          project, notes, progress.tables(),
          [&](std::size_t tables) {
            progress.start(static_cast<std::int32_t>(std::min<std::size_t>(tables, INT32_MAX)));
          },
          [&session](const xml::Node& menus) {
            static_cast<void>(SharedMenus(session).LoadMenusFrom(menus));
          });
      !read) {
    if (read.failure().number == kElementRefused) return stopReading(notes, read.failure());
    return refuse(read.failure(), projFile, notices);
  }
  progress.close();

  // A named set that is missing keeps its name: another set standing in would overwrite the
  // site with foreign pages, and the next save would make the swap permanent. Generation stops
  // and says the set is not found.
  if (trimBlanks(settingAsText(props.setting(kProjTemplate))).empty()) {
    props.setting(kProjTemplate) =
        GetRegValue(project.session(), u"HKCU", installation().projectKey, u"Template");
  }
  const Ref<AGPDatabase> db = project.DB();
  if (!db) {
    return Failure{productTitle() + u": No Database Information in Project File!"};
  }
  // The fields made for the database from now on (by the check below, by a script) take the
  // project's date format as read.
  db->projectFieldSettings().dateFormat = dateFormatSetting(props);
  AGProperties& dbProps = db->properties();
  // A SQLite file named relative to the project file is found beside it, wherever this runs;
  // a save into the same folder writes the name back as it was.
  const std::u16string storedConnstr = settingAsText(dbProps.setting(kDBConnstr));
  const std::u16string projectFolder = projectFileFolder(projFile);
  if (std::optional<std::u16string> resolved =
          sqliteFileMadeAbsolute(storedConnstr, projectFolder)) {
    dbProps.setting(kDBConnstr) = Variant(*resolved);
    db->storedConnstr() = AGPDatabase::StoredConnstr{storedConnstr, *resolved, projectFolder};
  }
  const SqlQuote quote = SetSqlQuote(settingAsText(props.setting(kProjSQLQuote)),
                                     settingAsText(dbProps.setting(kDBDBMSName)));
  dbProps.setting(kDBQuoteS) = Variant(quote.open);
  dbProps.setting(kDBQuoteE) = Variant(quote.close);
  SetTblKeyFromFields(*db);

  if (check == LoadSchemaCheck::AsProjectAsks && settingAsBool(props.setting(kProjAutoSync))) {
    synchronisationCheck(project, *db, keepOld, warnings, keepAnswer, notices);
  }

  ProjectExtensionStore* store = Installed<ProjectExtensionStore>::get();
  if (store && store->empty(project.session()) && !store->noneWanted(project.session()))
    store->loadInstalled(project);
  return {};
}

}  // namespace

Expected<std::int16_t> CompareVersion(std::u16string_view a, std::u16string_view b) {
  const std::vector<std::u16string> as = split(a, u".");
  const std::vector<std::u16string> bs = split(b, u".");
  // Part by part as far as they agree, each read as CInt reads it.
  for (std::size_t i = 0, shared = std::min({as.size(), bs.size(), std::size_t{3}}); i < shared;
       ++i) {
    const Expected<std::int16_t> x = tryToInteger(Variant(as[i]));
    if (!x) return x.failure();
    const Expected<std::int16_t> y = tryToInteger(Variant(bs[i]));
    if (!y) return y.failure();
    if (*x == *y) continue;
    if (*x < *y) return std::int16_t{-1};
    // A newer build is still the same version.
    return static_cast<std::int16_t>(i == 0 ? 2 : i == 1 ? 1 : 0);
  }
  return std::int16_t{0};
}

std::optional<std::u16string> projectFileExtension(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  const std::u16string_view name =
      slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return std::nullopt;
  return std::u16string(name.substr(dot + 1));
}

ProjectLoad readProjectFile(AGP& project, const std::u16string& projFile,
                            const KeepOldDefinition& keepOld, LoadSchemaCheck check,
                            NoticeList::Show show) {
  // A project of thousands of objects reads the same defaults for each of them.
  RegistryDefaultsScope pinned(project.session());
  ProjectLoad load;
  if (show) {
    // Nothing is kept yet: nothing can fail to show.
    static_cast<void>(load.notices.showEachWith(std::move(show)));
  } else {
    load.notices.handEachTo(project.session().notices);
  }
  try {
    load.outcome = readProject(project, projFile, keepOld, check, load.warnings, load.keepAnswer,
                               load.notices);
  } catch (const std::exception&) {
    // Whatever was read until the failure stays in the model, as the host expects.
    load.outcome = Failure{loadFailed()};
  }
  return load;
}

}  // namespace vantorel
