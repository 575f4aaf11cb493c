#pragma once
// A database whose names, defaults, choices and data are not ASCII: the table "größe" with the
// columns "maß" (default 'café'), "Ø名" (default '東京') and "naïve", PostgreSQL's enum type and
// MariaDB's ENUM and SET of such values; the table "Ø名表" named in CJK with its column "名前";
// triggers by which SQLite and PostgreSQL write no row of a refused value (kRefusedValue).
// On every engine, and on MariaDB twice: stored as utf8mb4, and as utf8mb3, which holds no
// character outside the Basic Multilingual Plane.
#include <string>
#include <vector>

#include "site/shop_database.hpp"

namespace vantorel::test::site {

// The databases: SQLite, PostgreSQL, MariaDB utf8mb4 and MariaDB utf8mb3.
std::vector<ShopDatabase> intlDatabases(TestDatabases& databases);
// Whether the database is the MariaDB one stored as utf8mb3.
bool holdsBmpOnly(const ShopDatabase& db);

// Drops and creates the tables, then fills them.
void resetIntl(const ShopDatabase& db);

// The defaults of "maß" and "Ø名", the choices of "wahl" (PostgreSQL and MariaDB) and "auswahl"
// (MariaDB), and the default each has.
inline constexpr char kMassDefault[] = "café";
inline constexpr char kNameDefault[] = "東京";
inline const std::vector<std::string> kWahlChoices = {"café", "naïve", "東京"};
inline constexpr char kWahlDefault[] = "naïve";
inline const std::vector<std::string> kAuswahlChoices = {"ä", "ö"};
inline constexpr char kAuswahlDefault[] = "ä";
// A text holding a character outside the Basic Multilingual Plane.
inline constexpr char kEmojiText[] = "smile 😀";

// The value of "maß" with which SQLite and PostgreSQL write no row, and raise no error; and a
// value of MariaDB's "menge" (DECIMAL(5,2)) that a server outside strict mode stores changed,
// with a warning.
inline constexpr char kRefusedValue[] = "verweigert";
// The value of "naïve" of the row (the third) that SQLite and PostgreSQL delete not, and raise
// no error.
inline constexpr char kKeptValue[] = "bleibt";
inline constexpr char kOutOfRange[] = "123456";

// The captions configure_intl.vbs gives the table "größe" and its field "maß".
inline constexpr char kTableCaption[] = "Albums (größte Sammlung)";
inline constexpr char kFieldCaption[] = "Maß 寸法";

}  // namespace vantorel::test::site
