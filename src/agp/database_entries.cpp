// What the project object's database entries share: the keyword list, read again from the
// file the settings name.
#include "agp/agp.hpp"
#include "foundation/installation.hpp"
#include "foundation/keyword_list.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/setting_values.hpp"

namespace vantorel {

Expected<> AGP::ReloadKeywords() {
  keywordFile_ =
      settingAsText(GetRegValue(session(), u"HKCU", installation().generalKey, u"Keyword"));
  return SharedKeywords(session()).load(keywordFile_);
}

}  // namespace vantorel
