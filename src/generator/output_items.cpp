/*
 * Small helpers for generation. They check whether a control list item is switched on, read a
 * setting or a user general registry value as text, take the file name part of a path, and wrap
 * text in double quotes.
 */
#include "generator/output_items.hpp"

#include <exception>

#include "agp/agp.hpp"
#include "foundation/control_items.hpp"
#include "foundation/installation.hpp"
#include "foundation/properties.hpp"
#include "foundation/reg_values.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/path.hpp"

namespace vantorel {

namespace {

std::u16string textOf(const Variant& value) {
  // Empty, null, object and array values give empty text without a conversion, and a conversion
  // that throws also gives empty text.
  if (value.isEmpty() || value.isNull() || value.isObject() || value.isArray()) return {};
  try {
    return toString(value);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

bool IsOutputItemOn(AGP& proj, const std::u16string& id) {
  AGControlItems& items = proj.controlList();
  const Variant key(id);
  // An id the list does not hold counts as on, as does a null item; only an existing item whose
  // ItemGen is false turns an output off.
  if (!items.ItemExist(key)) return true;
  const Ref<AGControlItem> item = items.Item(key);
  return !item || item->ItemGen();
}

std::u16string settingValueText(const AGProperties& bag, std::u16string_view name) {
  const Variant* value = bag.findValue(name);
  return value ? textOf(*value) : std::u16string();
}

std::u16string userGeneralText(EngineSession& session, std::u16string_view name) {
  // The value is read from HKCU under the installation's general key, and a read that throws
  // yields empty text.
  try {
    return textOf(GetRegValue(session, Variant(u"HKCU"), Variant(installation().generalKey),
                              Variant(std::u16string(name))));
  } catch (const std::exception&) {
    return {};
  }
}

std::u16string fileNamePart(std::u16string_view path) {
  // Either slash separates, so "a\b/c.xml" gives c.xml; a path with neither is returned whole.
  const std::size_t p = path.find_last_of(u"\\/");
  return std::u16string(p == std::u16string_view::npos ? path : path.substr(p + 1));
}

std::u16string inQuotes(std::u16string_view text) {
  std::u16string quoted;
  quoted.reserve(text.size() + 2);
  quoted += u'"';
  quoted += text;
  quoted += u'"';
  return quoted;
}

}  // namespace vantorel
