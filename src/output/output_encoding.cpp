#include "output/output_encoding.hpp"

#include "foundation/project_context.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/value_conversion.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/code_page.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

std::string utf8WithMark(std::u16string_view text) {
  std::string bytes(kUtf8Mark);
  bytes += toUtf8(text);
  return bytes;
}

bool utf8OutputChosen() {
  const Variant value = ConvertSetting(
      GetRegValue(u"HKCU", projectContext().generalKey, u"UTF8Project"), Variant(u"Boolean"));
  try {
    return toBool(value);
  } catch (const AutomationError&) {
    return false;
  }
}

std::string outputBytes(std::u16string_view text, bool utf8) {
  return utf8 ? utf8WithMark(text) : toAnsi(text);
}

}  // namespace vantorel
