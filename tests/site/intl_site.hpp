#pragma once
// The site of the database of names beyond ASCII (intl_database.hpp), as a user makes it: a
// project loaded by "vantorel new", set up by configure_intl.vbs and generated with the bundled
// template set; once per database and program.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "site/intl_database.hpp"

namespace vantorel::test::site {

// Makes and generates the site of the database into folder/NAME with the user's settings in
// home (VANTOREL_HOME); the site's folder. Raises std::runtime_error with the tool's output when
// a step fails.
std::filesystem::path generateIntlSite(const ShopDatabase& db, const std::filesystem::path& folder,
                                       const std::filesystem::path& home);

// The generated site of the database, whose tables are there; generated on first use.
const std::filesystem::path& generatedIntl(const ShopDatabase& db);

// One deployed site per database, its rows made afresh.
std::vector<std::pair<ShopDatabase, std::filesystem::path>> freshIntlSites(
    TestDatabases& databases);

}  // namespace vantorel::test::site
