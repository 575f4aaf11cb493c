/*
 * Builds the product's fixed identity strings and per-user registry key paths once, and hands out
 * that single instance.
 */
#include "foundation/installation.hpp"

#include "foundation/product.hpp"

namespace vantorel {

// templateVersion copies the member shortVersion, which is declared earlier and so is already
// initialised.
Installation::Installation()
    : techName(u"ASP"),
      productName(kProductName),
      projectFileExt(u"vtp"),
      productCode(u"VTX"),
      shortVersion(vantorel::shortVersion()),
      templateVersion(shortVersion) {
  // Every key hangs off Software\<productName>\<shortVersion>; for example, generalKey ends in
  // \Settings\General. The ODBC keys stand apart.
  const std::u16string root = u"Software\\" + productName + u"\\" + shortVersion;
  settingsKey = root + u"\\Settings";
  generalKey = settingsKey + u"\\General";
  projectKey = settingsKey + u"\\Project";
  databaseKey = settingsKey + u"\\Database";
  tableKey = settingsKey + u"\\Table";
  chartKey = settingsKey + u"\\Chart";
  trendlineKey = settingsKey + u"\\Trendline";
  fieldKey = settingsKey + u"\\Field";
  advancedFiltersKey = root + u"\\AdvancedFilters";
  extensionsKey = root + u"\\Extensions";
  odbcIniKey = u"Software\\ODBC\\ODBC.INI";
  odbcInstIniKey = u"Software\\ODBC\\ODBCINST.INI";
}

const Installation& installation() {
  static const Installation made;
  return made;
}

}  // namespace vantorel
