#pragma once
// The product's identity as every project object sees it: its name and version strings, the
// extension of its project files, and the keys of its per-user settings below
// HKEY_CURRENT_USER. Formed once from the product's own identity and never changed, so every
// thread reads the one object.
#include <string>

namespace vantorel {

struct Installation {
  Installation();

  std::u16string techName, productName, projectFileExt, productCode, shortVersion,
      templateVersion;
  // Registry key paths below HKEY_CURRENT_USER.
  std::u16string settingsKey, generalKey, projectKey, databaseKey, tableKey, chartKey,
      trendlineKey, fieldKey, advancedFiltersKey, extensionsKey, odbcIniKey, odbcInstIniKey;
};

const Installation& installation();

}  // namespace vantorel
