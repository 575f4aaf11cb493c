/*
 * Builds the non-ASCII database on each engine. resetIntl opens a connection, drops and recreates
 * both tables with the engine's own key, enum and set columns, seeds three rows of "größe" and two
 * of "Ø名表", then adds the triggers that skip some writes silently. Each statement goes through
 * quoted for that database before it runs. intlDatabases lists the engines and adds a second
 * MariaDB catalog stored as utf8mb3, which holdsBmpOnly recognizes by its connection string.
 */
#include "site/intl_database.hpp"

#include "platform/data/connection.hpp"
#include "platform/data/query.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::test::site {

namespace {

// Triggers by which SQLite and PostgreSQL write no row of "größe" whose "maß" is kRefusedValue,
// and raise no error. (A MariaDB trigger cannot skip a row, nor leave a warning.)
template <typename Run>
void refuseWrites(const ShopDatabase& db, const Run& run) {
  // Both values go into the triggers as SQL string literals.
  const std::string refused = std::string("'") + kRefusedValue + "'";
  const std::string kept = std::string("'") + kKeptValue + "'";
  // In SQLite, RAISE(IGNORE) in a BEFORE trigger abandons the current row's change and the
  // statement goes on without error; a trigger fires on one event, hence one for INSERT and one
  // for UPDATE.
  if (db.dbms == Dbms::Sqlite) {
    for (const char* when : {"INSERT", "UPDATE"}) {
      run(std::string("CREATE TRIGGER \"refuse ") + when + "\" BEFORE " + when +
          " ON \"größe\" WHEN NEW.\"maß\" = " + refused + " BEGIN SELECT RAISE(IGNORE); END");
    }
    // Deleting the row whose "naïve" is kKeptValue is skipped the same way.
    run("CREATE TRIGGER \"keep\" BEFORE DELETE ON \"größe\" WHEN OLD.\"naïve\" = " + kept +
        " BEGIN SELECT RAISE(IGNORE); END");
  } else if (db.dbms == Dbms::Postgres) {
    // In PostgreSQL a row-level BEFORE trigger that returns NULL skips the row silently, while
    // returning NEW or OLD lets the write go on. CREATE OR REPLACE lets a second reset reuse the
    // functions; the triggers themselves go away with the dropped table.
    run("CREATE OR REPLACE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.\"maß\" = " +
        refused + " THEN RETURN NULL; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    run("CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON \"größe\" FOR EACH ROW EXECUTE "
        "FUNCTION refuse()");
    run("CREATE OR REPLACE FUNCTION keep() RETURNS trigger AS $$ BEGIN IF OLD.\"naïve\" = " + kept +
        " THEN RETURN NULL; END IF; RETURN OLD; END $$ LANGUAGE plpgsql");
    run("CREATE TRIGGER keep BEFORE DELETE ON \"größe\" FOR EACH ROW EXECUTE FUNCTION keep()");
  }
}

}  // namespace

// The engines named "intl", plus MariaDB again with the catalog stored as utf8mb3.
std::vector<ShopDatabase> intlDatabases(TestDatabases& db) {
  std::vector<ShopDatabase> all = databasesNamed(db, "intl");
  all.push_back({Dbms::MariaDb, "MariaDB utf8mb3", db.mariadb().connectionString(u"intl3"), u"`",
                 u"`", "mysql"});
  return all;
}

// Any database whose connection string contains "intl3" counts, not only the entry added by
// intlDatabases.
bool holdsBmpOnly(const ShopDatabase& db) {
  return db.connectionString.find(u"intl3") != std::u16string::npos;
}

void resetIntl(const ShopDatabase& db) {
  data::Connection c = data::Connection::open(db.connectionString).value();
  auto run = [&](const std::string& sql) { data::execute(c, fromUtf8(quoted(db, sql))).value(); };
  run("DROP TABLE IF EXISTS \"größe\"");
  run("DROP TABLE IF EXISTS \"Ø名表\"");
  // SQLite's key; PostgreSQL and MariaDB replace it with their own auto-increment form.
  std::string key = "INTEGER PRIMARY KEY AUTOINCREMENT";
  std::string choices;
  std::string chosen;
  std::string chosenValues;
  if (db.dbms == Dbms::Postgres) {
    // Dropped after the table, since the table's "wahl" column uses the type and PostgreSQL
    // refuses to drop a type in use.
    run("DROP TYPE IF EXISTS stimmung");
    run("CREATE TYPE stimmung AS ENUM ('café', 'naïve', '東京')");
    key = "SERIAL PRIMARY KEY";
    choices = ", \"wahl\" stimmung DEFAULT 'naïve'";
    chosen = ", \"wahl\"";
    chosenValues = ", '東京'";
  } else if (db.dbms == Dbms::MariaDb) {
    key = "INT AUTO_INCREMENT PRIMARY KEY";
    // DECIMAL(5,2) holds at most 999.99, so kOutOfRange, 123456, cannot be stored as given.
    choices =
        ", \"wahl\" ENUM('café','naïve','東京') DEFAULT 'naïve', \"auswahl\" SET('ä','ö') "
        "DEFAULT 'ä', \"menge\" DECIMAL(5,2)";
    chosen = ", \"wahl\", \"auswahl\"";
    chosenValues = ", '東京', 'ä,ö'";
  }
  run("CREATE TABLE \"größe\" (\"id\" " + key +
      ", \"maß\" VARCHAR(40) DEFAULT 'café', \"Ø名\" VARCHAR(20) DEFAULT '東京', \"naïve\" "
      "VARCHAR(60)" +
      choices + ")");
  // The emoji made by the database: SQLite's driver cuts a statement's text at one.
  const std::string emoji = holdsBmpOnly(db)            ? "'smile'"
                            : db.dbms == Dbms::Sqlite   ? "'smile ' || char(128512)"
                            : db.dbms == Dbms::Postgres ? "'smile ' || chr(128512)"
                                                        : "CONCAT('smile ', _utf8mb4 X'F09F9880')";
  // Row 1 takes the emoji and, where the columns exist, choices that differ from their defaults.
  run("INSERT INTO \"größe\" (\"maß\", \"Ø名\", \"naïve\"" + chosen +
      ") VALUES ('Ærøskøbing', 'Øl', " + emoji + chosenValues + ")");
  // Rows 2 and 3: an explicit NULL in "Ø名" bypasses its default, and row 3 holds kKeptValue, the
  // row the delete triggers keep.
  run("INSERT INTO \"größe\" (\"maß\", \"Ø名\", \"naïve\") VALUES ('ça', NULL, 'Ελλάδα'), "
      "('øre', '名', '" +
      std::string(kKeptValue) + "')");
  // Created after seeding, so the triggers act only on the writes that follow.
  refuseWrites(db, run);
  run("CREATE TABLE \"Ø名表\" (\"番号\" INTEGER PRIMARY KEY, \"名前\" VARCHAR(20))");
  run("INSERT INTO \"Ø名表\" VALUES (1, '日本語'), (2, 'Ørsted')");
}

}  // namespace vantorel::test::site
