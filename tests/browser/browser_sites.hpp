#pragma once
// The sites the browser tests use: the example shop with its login, and the site of the
// database of column kinds, each offered in English and German.
#include <filesystem>
#include <string>

#include "site/shop_database.hpp"

namespace vantorel::test::browser {

// The German language file's words the tests look for.
inline constexpr char kGermanHome[] = "Startseite";
inline constexpr char kGermanLanguage[] = "Sprache";

// The generated secure shop site, deployed against the database into folder; moreScript (a file
// of tests/browser) sets the project up further before it is generated.
std::filesystem::path shopSite(const site::ShopDatabase& db, const std::filesystem::path& folder,
                               const std::string& moreScript = {});
// The generated kinds site of the database, deployed into folder.
std::filesystem::path kindsSite(const site::ShopDatabase& db, const std::filesystem::path& folder);

}  // namespace vantorel::test::browser
