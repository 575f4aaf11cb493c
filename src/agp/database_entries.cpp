// What the project object's database entries share: the keyword list, read again from the
// file the settings name.
#include "agp/agp.hpp"
#include "foundation/keyword_list.hpp"
#include "foundation/project_context.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/setting_values.hpp"

namespace vantorel {

void AGP::ReloadKeywords() {
  keywordFile_ = settingAsText(GetRegValue(u"HKCU", projectContext().generalKey, u"Keyword"));
  // A file that cannot be read is told of here; loading goes on without it.
  if (const Expected<> loaded = SharedKeywords().load(keywordFile_); !loaded) {
    showKeywordLoadFailure(loaded.failure());
  }
}

}  // namespace vantorel
