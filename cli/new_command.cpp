#include "new_command.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "agp/agp.hpp"
#include "command_line.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/setting_values.hpp"
#include "model/database.hpp"
#include "model/table.hpp"
#include "model/tables.hpp"
#include "platform/data/connection_string.hpp"
#include "platform/data/data_sources.hpp"
#include "platform/data/sqlite_file.hpp"
#include "platform/fs/files.hpp"
#include "platform/fs/path.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/ui/interrupt.hpp"
#include "project_session.hpp"
#include "projectfile/database_file_path.hpp"
#include "projectfile/project_backups.hpp"
#include "surface/load_entries.hpp"
#include "surface/project_file_entries.hpp"

namespace vantorel::cli {

namespace {

constexpr char kCommand[] = "vantorel new";
constexpr char kPasswordVariable[] = "VANTOREL_PASSWORD";

void printUsage() {
  std::fputs(
      "Usage: vantorel new PROJECT.vtp --connect CONNECTION [--type access|odbc|string]\n"
      "                    [--destination DIR] [--dynamic] [--user NAME]\n"
      "                    [--password-file FILE] [--language FILE] [--force]\n"
      "CONNECTION is an ODBC data source name, an ODBC connection string or an Access file.\n"
      "The password is read from FILE, else from the VANTOREL_PASSWORD environment variable.\n"
      "The language file of the template set defaults to lang.xml.\n"
      "An existing PROJECT.vtp is replaced only with --force.\n",
      stderr);
}

// A SQLite file named alone is opened through the SQLite driver, as a connection string.
enum class Kind { Unknown, Access, Odbc, ConnectionString, SqliteFile };

struct NewArguments {
  std::string project, connection, destination, user, passwordFile, language;
  Kind kind = Kind::Unknown;
  bool dynamic = false;
  bool force = false;
};

Kind kindNamed(std::string_view name) {
  const std::u16string lower = toLower(fromUtf8(name));
  if (lower == u"access") return Kind::Access;
  if (lower == u"odbc") return Kind::Odbc;
  if (lower == u"string") return Kind::ConnectionString;
  return Kind::Unknown;
}

// Whether the file begins as every SQLite 3 database does.
bool isSqliteFile(const std::string& path) {
  constexpr char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes
  char head[sizeof kHeader] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(head, sizeof head) && std::memcmp(head, kHeader, sizeof head) == 0;
}

// "key=value" pairs are a connection string; a path or a file of Access's kinds is a file; any
// other word names a data source.
Kind guessKind(const std::string& connection) {
  if (connection.find('=') != std::string::npos) return Kind::ConnectionString;
  if (isSqliteFile(connection)) return Kind::SqliteFile;
  const std::u16string lower = toLower(fromUtf8(connection));
  for (const char16_t* ext : {u".mdb", u".accdb", u".mde", u".accde"}) {
    const std::u16string_view e(ext);
    if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) {
      return Kind::Access;
    }
  }
  std::error_code ec;
  if (connection.find_first_of("/\\") != std::string::npos ||
      std::filesystem::is_regular_file(connection, ec)) {
    return Kind::Access;
  }
  return Kind::Odbc;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; false when it is not this
// option. A missing or empty value leaves `ok` false.
bool optionValue(int argc, char** argv, int& i, const char* name, std::string& out, bool& ok) {
  const std::size_t n = std::strlen(name);
  const char* word = argv[i];
  if (std::strcmp(word, name) == 0) {
    ok = ++i < argc && argv[i][0] != '\0';
    if (ok) out = argv[i];
    return true;
  }
  if (std::strncmp(word, name, n) == 0 && word[n] == '=') {
    out = word + n + 1;
    ok = !out.empty();
    return true;
  }
  return false;
}

bool parseArguments(int argc, char** argv, NewArguments& out) {
  for (int i = 0; i < argc; ++i) {
    bool ok = true;
    std::string type;
    if (optionValue(argc, argv, i, "--connect", out.connection, ok) ||
        optionValue(argc, argv, i, "--destination", out.destination, ok) ||
        optionValue(argc, argv, i, "-d", out.destination, ok) ||
        optionValue(argc, argv, i, "--user", out.user, ok) ||
        optionValue(argc, argv, i, "--password-file", out.passwordFile, ok) ||
        optionValue(argc, argv, i, "--language", out.language, ok)) {
      if (!ok) return false;
    } else if (optionValue(argc, argv, i, "--type", type, ok)) {
      if (!ok || (out.kind = kindNamed(type)) == Kind::Unknown) return false;
    } else if (std::strcmp(argv[i], "--dynamic") == 0) {
      out.dynamic = true;
    } else if (std::strcmp(argv[i], "--force") == 0) {
      out.force = true;
    } else if (argv[i][0] == '-' || argv[i][0] == '\0' || !out.project.empty()) {
      return false;
    } else {
      out.project = argv[i];
    }
  }
  return !out.project.empty() && !out.connection.empty();
}

// The password from the file (its first line) or the environment; "" when neither gives one.
// A data source named without a user logs in as its entry in odbc.ini says, password included:
// a password from the environment meant for another login must not replace that one.
bool readPassword(const NewArguments& args, std::string& password, ProjectSession& session) {
  if (args.kind == Kind::Odbc && args.user.empty()) return true;
  if (!args.passwordFile.empty()) {
    std::ifstream in(args.passwordFile, std::ios::binary);
    if (!in) {
      session.fail("cannot read the password file " + args.passwordFile);
      return false;
    }
    std::getline(in, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return true;
  }
  if (const char* fromEnvironment = std::getenv(kPasswordVariable)) password = fromEnvironment;
  return true;
}

std::u16string absolutePath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return fs::fromNative((ec ? std::filesystem::path(path) : absolute).lexically_normal());
}

// Whether the connection string names the key already (compared without regard to case).
bool namesKey(std::u16string_view connection, std::initializer_list<std::u16string_view> keys) {
  for (const data::ConnectionPair& pair : data::connectionStringPairs(connection)) {
    for (std::u16string_view key : keys) {
      if (pair.key == key) return true;
    }
  }
  return false;
}

// The connection string with the user and password given apart. A string that names its own
// user or password keeps it, rather than getting a second one that drivers read differently; a
// SQLite file has no password, so none is put into a string that the site's pages will carry.
std::u16string withLogin(std::u16string connection, std::u16string_view user,
                         std::u16string_view password) {
  const bool sqlite = !data::sqliteDatabaseFile(connection).empty();
  const auto append = [&connection](std::u16string_view key, std::u16string_view value) {
    while (!connection.empty() && (connection.back() == u';' || connection.back() == u' ')) {
      connection.pop_back();
    }
    connection += u";";
    connection += key;
    connection += u"=" + data::quoteConnectionValue(value);
  };
  if (!user.empty() && !namesKey(connection, {u"uid", u"user", u"user id"})) append(u"UID", user);
  if (!password.empty() && !sqlite && !namesKey(connection, {u"pwd", u"password"})) {
    append(u"PWD", password);
  }
  return connection;
}

// LoadDB's arguments for the connection.
DatabaseLoadArguments loadArguments(const NewArguments& args, const std::u16string& user,
                                    const std::u16string& password) {
  const std::u16string connection = fromUtf8(args.connection);
  DatabaseLoadArguments load;
  load.sUID = user;
  load.sPwd = password;
  switch (args.kind) {
    case Kind::Access:
      // The site keeps its copy of the file in App_Data below its root, a folder IIS does not
      // serve, so that the file cannot be downloaded.
      load.sDbType = u"ACCESS";
      load.sPath = u"App_Data";
      load.sPhyPath = absolutePath(args.connection);
      break;
    case Kind::Odbc:
      load.sDbType = u"ODBC";
      load.sDbName = connection;
      break;
    default:
      // The loader opens a connection string as it stands; the user and password join it.
      load.sDbType = u"ADO";
      load.sConnStr = withLogin(connection, user, password);
      if (!data::sqliteDatabaseFile(connection).empty()) load.sPwd.clear();
      break;
  }
  return load;
}

// A project made without anyone to choose generates every table and view it loaded; the engine
// leaves that choice to its host. Returns how many tables and views the database holds.
std::int32_t generateLoadedTables(AGPDatabase& db) {
  AGPTables& tables = db.tables();
  const std::int32_t count = tables.count();
  std::vector<AGPTable*> loaded;
  for (std::int32_t i = 0; i < count; ++i) {
    AGPTable& table = tables.at(static_cast<std::size_t>(i));
    if (settingAsBool(table.properties().setting(kTblLoaded))) loaded.push_back(&table);
  }
  setTblGen(db.session(), loaded, true);
  return count;
}

// Whether a connection string holds a password ("PWD=..." or "Password=...", braces respected).
bool holdsPassword(std::u16string_view connection) {
  for (const data::ConnectionPair& pair : data::connectionStringPairs(connection)) {
    if ((pair.key == u"pwd" || pair.key == u"password") && !pair.value.empty()) return true;
  }
  return false;
}

// The project file keeps the connection's password as it was given, in clear text: the user
// must know that the file is as secret as the password, and in which settings it is.
void tellWherePasswordWent(AGPDatabase& db, const std::u16string& file) {
  std::string settings;
  if (!settingAsText(db.properties().setting(kDBPwd)).empty()) settings = "DBPwd";
  if (holdsPassword(settingAsText(db.properties().setting(kDBConnstr)))) {
    settings += settings.empty() ? "DBConnstr" : " and DBConnstr";
  }
  if (settings.empty()) {
    std::printf("No database password is stored in the project file.\n");
    return;
  }
  std::printf("The database password is stored in clear text in %s (%s): keep the file private.\n",
              toUtf8(file).c_str(), settings.c_str());
}

std::u16string projectName(const std::string& projectFile) {
  const std::u16string stem = fs::fromNative(std::filesystem::path(projectFile).stem());
  return stem.empty() ? u"Project" : stem;
}

// The project file must not replace one the user has without being told to.
bool mayWrite(const NewArguments& args, const ProjectSession& session) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(args.project, ec);
  if (!std::filesystem::exists(status)) return true;
  if (std::filesystem::is_directory(status)) {
    session.fail(args.project + " is a folder");
    return false;
  }
  if (args.force) return true;
  session.fail(args.project +
               " exists already; nothing was changed (--force replaces it, keeping the old file "
               "as its numbered backup)");
  return false;
}

// A named language file must be one the template sets' language folder holds: a generation
// could not load any other.
bool languageFileFound(const NewArguments& args, ProjectSession& session) {
  if (args.language.empty()) return true;
  const std::u16string& folder = session.project().session().languageFolderPath;
  const std::optional<std::u16string> path = fs::joinInside(folder, fromUtf8(args.language));
  if (!folder.empty() && path && fs::fileExists(*path)) return true;
  session.fail("the language file " + args.language + " is not in the language folder " +
               toUtf8(folder));
  return false;
}

}  // namespace

int newProject(int argc, char** argv) {
  NewArguments args;
  if (!parseArguments(argc, argv, args)) {
    if (args.connection.empty())
      std::fprintf(stderr, "%s: missing --connect CONNECTION\n", kCommand);
    printUsage();
    return 2;
  }
  if (args.kind == Kind::Unknown) args.kind = guessKind(args.connection);
  if (args.kind == Kind::SqliteFile) {
    args.connection = "Driver=SQLite3;Database=" + args.connection;
    args.kind = Kind::ConnectionString;
  }
  ProjectSession session(kCommand);
  if (args.kind == Kind::Odbc && args.user.empty() && !args.passwordFile.empty()) {
    session.fail(
        "--password-file needs --user: a data source named without a user logs in "
        "with the login its entry stores");
    return 2;
  }
  if (!mayWrite(args, session)) return 2;
  std::string password;
  if (!readPassword(args, password, session)) return 1;
  if (args.kind == Kind::ConnectionString) {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (const std::optional<std::u16string> absolute =
            sqliteFileMadeAbsolute(fromUtf8(args.connection), fs::fromNative(here));
        absolute && !ec) {
      args.connection = toUtf8(*absolute);
    }
  }
  ui::installInterruptHandler();
  if (!session.create()) return 1;
  if (!languageFileFound(args, session)) return 2;

  AGP& project = session.project();
  project.setProjErr(u"");
  if (!session.runStep([&] {
        project.AddProj(projectName(args.project));
        if (args.dynamic) project.SetV(u"DynamicLoadDB", Variant(true));
      })) {
    return 1;
  }
  if (!session.applyDestination(args.destination)) return 1;
  // The copy of an Access file goes below the application root, so the root must outlive this
  // run for a script that generates the project later.
  if (args.kind == Kind::Access) session.rootAtDestination();
  // A site is generated in one language; the user's defaults may name none.
  const Variant language = project.GetV(u"DefaultLanguageFile");
  if (!args.language.empty() || !language.isString() || language.stringValue().empty()) {
    const std::u16string file = args.language.empty() ? u"lang.xml" : fromUtf8(args.language);
    if (!session.runStep([&] { project.SetV(u"DefaultLanguageFile", Variant(file)); })) return 1;
  }

  const std::u16string user = fromUtf8(args.user);
  Expected<> loaded;
  if (!session.runStep(
          [&] { loaded = LoadDB(project, loadArguments(args, user, fromUtf8(password))); })) {
    return session.failureCode();
  }

  if (ui::interruptRequested()) {
    session.fail("cancelled; no project file written");
    return session.failureCode();
  }
  if (!session.succeeded(loaded)) {
    if (args.kind == Kind::Odbc && !data::dataSourceExists(fromUtf8(args.connection))) {
      // The driver manager's words for a name it does not know say little to a new user.
      std::fprintf(stderr,
                   "%s: no ODBC data source is named '%s': give a connection string "
                   "(\"Driver=...;Database=...\"), a data source of odbc.ini, or an Access or "
                   "SQLite file\n",
                   kCommand, args.connection.c_str());
    }
    return 1;
  }
  const Ref<AGPDatabase> db = project.DB();
  if (!db) {
    session.fail("the database was not loaded");
    return 1;
  }
  const std::int32_t count = generateLoadedTables(*db);
  const std::u16string file = absolutePath(args.project);
  const bool replacing = fs::fileExists(file);
  Expected<> saved;
  if (!session.runStep([&] { saved = saveProjectFile(project, file); }) ||
      !session.succeeded(saved)) {
    return 1;
  }

  std::printf("Created %s with %d tables and views\n", toUtf8(file).c_str(),
              static_cast<int>(count));
  session.reportTableNotes();
  const std::u16string backup =
      replacing ? backupCopyPath(projectBackupFolder(project.session().backupFolder, file), file, 1)
                : std::u16string();
  if (replacing) std::printf("The file it replaced is kept as %s\n", toUtf8(backup).c_str());
  tellWherePasswordWent(*db, file);
  // A run whose report was lost (a full disk, a closed pipe) failed: the file goes back to what
  // it was, so that nothing is changed by a run that says it failed.
  if (!standardOutputWritten()) {
    if (!replacing) {
      fs::deleteFile(file);
    } else if (Expected<> restored = fs::copyFile(backup, file, true); !restored) {
      session.fail(toUtf8(restored.failure().text));
    }
    return 1;
  }
  return 0;
}

}  // namespace vantorel::cli
