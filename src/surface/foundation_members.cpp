// The script members of the foundation's classes: collections, the property bag, the string
// builder, status, and the settings and keyword lists.
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "foundation/collection_keys.hpp"
#include "foundation/control_items.hpp"
#include "foundation/custom_settings.hpp"
#include "foundation/keyword_list.hpp"
#include "foundation/properties.hpp"
#include "foundation/status.hpp"
#include "foundation/string_builder.hpp"
#include "foundation/super_collection.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/variant_convert.hpp"
#include "surface/install_table.hpp"
#include "surface/load_failure_boxes.hpp"
#include "surface/surface_tables.hpp"

namespace vantorel::surface {

namespace {

// A script's argument as a file's path: Null, or an object without a value, names none.
std::u16string pathText(const Variant& file) {
  // Any std::exception that toString raises is caught, not only an AutomationError, and it becomes
  // an empty path instead of reaching the script.
  try {
    return toString(file);
  } catch (const std::exception&) {
    return {};
  }
}

// AGPKeyword.Load: True when the file's words were added; a failure is shown as the list says.
bool loadKeywordFile(AGPKeyword& list, const Variant& file) {
  // The list loads from the path text, which is empty when the argument has none; the failure is
  // shown before the result returns, so a script gets False only after the failure has been shown.
  const Expected<> loaded = list.load(pathText(file));
  showKeywordLoadFailure(loaded);
  return loaded.ok();
}

// The keyed collection's members take their keys as text.
std::int32_t keyExists(CSuperCollection& items, const std::u16string& key) {
  // Bound as a property get, so a script reads KeyExists(key) and gets the collection's 32-bit
  // answer.
  return items.keyExists(key);
}
void changeKey(CSuperCollection& items, const std::u16string& oldKey,
               const std::u16string& newKey) {
  items.changeKey(oldKey, newKey);
}
// The position arrives as text and is compared as a number before it is rounded; one outside
// the items changes nothing.
void changeKeyForIndex(CSuperCollection& items, const std::u16string& index,
                       const std::u16string& newKey) {
  const double d = toDouble(Variant(index));
  const std::int32_t base = items.baseIndex();
  // The range runs from base to base plus count minus one and is checked on the double before
  // rounding: with base 1 and three items, 3.4 passes, while 3.6 fails because it is above 3. The
  // !(d >= base) form also turns down NaN, since every comparison with NaN is false.
  if (items.count() == 0 || !(d >= base) || d > static_cast<double>(base) + items.count() - 1) {
    return;
  }
  // nearbyint rounds in the current rounding mode, which by default is to nearest with ties to
  // even, so with base 0, 1.5 becomes 2 and 0.5 becomes 0.
  items.changeKeyForIndex(static_cast<std::int32_t>(std::nearbyint(d)), newKey);
}
void addItem(CSuperCollection& items, Variant& item, std::optional<std::u16string> key,
             std::optional<std::int32_t> insertMode, std::optional<std::int32_t> position) {
  // A missing key is passed as empty text, a missing insert mode as kInsertLast and a missing
  // position as kNoPosition.
  items.add(item, key ? *key : std::u16string(), insertMode.value_or(kInsertLast),
            position.value_or(kNoPosition));
}

// The property bag's members: the arguments Add leaves out take its defaults, and an index is
// the name it stands for.
bool addProperty(AGProperties& bag, const std::u16string& name,
                 std::optional<std::u16string> dataType, std::optional<bool> regSave,
                 std::optional<std::int32_t> regFormat, std::optional<bool> fileSave,
                 std::optional<bool> sync) {
  // Left-out arguments become DataType String, RegSave False, RegFormat 0, FileSave True and Sync
  // True, so Add("Width") alone acts as Add("Width", "String", False, 0, True, True).
  return bag.add(name, dataType ? std::u16string_view(*dataType) : std::u16string_view(u"String"),
                 regSave.value_or(false), regFormat.value_or(0), fileSave.value_or(true),
                 sync.value_or(true));
}
Variant deleteProperty(AGProperties& bag, const Variant& index) {
  // settingNameOf turns the index into a property name; when it gives none, Delete answers False,
  // wrapped in a Variant, without calling remove.
  const std::optional<std::u16string> name = settingNameOf(index);
  return Variant(name && bag.remove(*name));
}
bool propertyExist(AGProperties& bag, const Variant& index) {
  const std::optional<std::u16string> name = settingNameOf(index);
  // For an index that names no property, PropertyExist likewise answers False without asking the
  // bag.
  return name && bag.exists(*name);
}
Ref<AGProperty> propertyItem(AGProperties& bag, const Variant& index) {
  // Item passes the raw index on to bag.item, not through settingNameOf as Delete and
  // PropertyExist do.
  return bag.item(index);
}

// AGPSettings.LoadSettings: a file that does not load is shown; always False.
bool loadSettingsFile(AGPSettings& settings) {
  // load gets the settings object's own session, and the outcome is only shown, so a script cannot
  // tell success from failure by the result.
  showSettingsLoadFailure(settings.load(settings.session()));
  return false;
}

}  // namespace

void installFoundationTables() noexcept {
  installTable<cKey>(u"cKey", [](ClassInfo& c) {
    // cKey has only two members, Name and AssociatedIndex, and both are read-only.
    ClassBuilder<cKey>(c).get<&cKey::name>(u"Name").get<&cKey::associatedIndex>(u"AssociatedIndex");
  });
  installTable<CKeys>(u"CKeys", [](ClassInfo& c) {
    // NewEnum is readable as a property here and is also registered as the enumerator.
    ClassBuilder<CKeys>(c)
        .get<&CKeys::count>(u"Count")
        .get<&CKeys::newEnum>(u"NewEnum")
        .enumerator<&CKeys::newEnum>();
  });
  installTable<AGControlItem>(u"AGControlItem", [](ClassInfo& c) {
    using T = AGControlItem;
    ClassBuilder<T>(c)
        .prop<&T::Key, &T::setKey>(u"Key")
        .prop<&T::ItemId, &T::setItemId>(u"ItemId")
        .prop<&T::ItemFn, &T::setItemFn>(u"ItemFn")
        .prop<&T::ItemGen, &T::setItemGen>(u"ItemGen")
        .prop<&T::ItemRemark, &T::setItemRemark>(u"ItemRemark");
  });
  installTable<AGControlItems>(u"AGControlItems", [](ClassInfo& c) {
    using T = AGControlItems;
    ClassBuilder<T>(c)
        .method<&T::Add>(u"Add")
        .method<&T::Count>(u"Count")
        .method<&T::Delete>(u"Delete")
        .method<&T::ItemExist>(u"ItemExist")
        .method<&T::Item>(u"Item")
        .method<&T::newEnum>(u"NewEnum_item")
        .enumerator<&T::newEnum>();
  });
  installTable<CSuperCollection>(u"CSuperCollection", [](ClassInfo& c) {
    // Item is both a property and the default member, so coll("k") and coll.Item("k") reach the
    // same get and set; ChangeKey, ChangeKeyForIndex and Add go through the wrappers above.
    ClassBuilder<CSuperCollection>(c)
        .prop<&CSuperCollection::compareMode, &CSuperCollection::setCompareMode>(u"CompareMode")
        .prop<&CSuperCollection::allowItemAsignments, &CSuperCollection::setAllowItemAsignments>(
            u"AllowItemAsignments")
        .prop<&CSuperCollection::baseIndex, &CSuperCollection::setBaseIndex>(u"BaseIndex")
        .get<&CSuperCollection::keys>(u"Keys")
        .get<&CSuperCollection::key>(u"Key")
        .get<&keyExists>(u"KeyExists")
        .method<&changeKey>(u"ChangeKey")
        .method<&changeKeyForIndex>(u"ChangeKeyForIndex")
        .method<&addItem>(u"Add")
        .get<&CSuperCollection::count>(u"Count")
        .method<&CSuperCollection::remove>(u"Remove")
        .prop<&CSuperCollection::item, &CSuperCollection::setItem>(u"Item")
        .get<&CSuperCollection::newEnum>(u"NewEnum")
        .method<&CSuperCollection::clear>(u"Clear")
        .method<&CSuperCollection::moveItem>(u"MoveItem")
        .defaultMember(u"Item")
        .enumerator<&CSuperCollection::newEnum>();
  });
  installTable<AGPStringBuilder>(u"AGPStringBuilder", [](ClassInfo& c) {
    ClassBuilder<AGPStringBuilder>(c)
        .method<&AGPStringBuilder::clear>(u"Clear")
        .method<&AGPStringBuilder::append>(u"Append")
        .method<&AGPStringBuilder::toString>(u"ToString");
  });
  installTable<AGPStatus>(u"AGPStatus", [](ClassInfo& c) {
    // Every status member is bound directly to AGPStatus, with no wrapper.
    ClassBuilder<AGPStatus>(c)
        .method<&AGPStatus::DispStatus>(u"DispStatus")
        .method<&AGPStatus::ShowStatus>(u"ShowStatus")
        .method<&AGPStatus::ShowStatus2>(u"ShowStatus2")
        .method<&AGPStatus::ShowStatus3>(u"ShowStatus3")
        .method<&AGPStatus::StatusIsCancelled>(u"StatusIsCancelled")
        .method<&AGPStatus::CloseStatus>(u"CloseStatus")
        .method<&AGPStatus::SetStatus>(u"SetStatus")
        .method<&AGPStatus::Refresh>(u"Refresh")
        .method<&AGPStatus::GetSysCode>(u"GetSysCode");
  });
  installTable<AGProperty>(u"AGProperty", [](ClassInfo& c) {
    // Key and Name are the same name and setName pair, so renaming through either changes the name
    // the bag holds.
    ClassBuilder<AGProperty>(c)
        .prop<&AGProperty::name, &AGProperty::setName>(u"Key")
        .prop<&AGProperty::name, &AGProperty::setName>(u"Name")
        .prop<&AGProperty::dataType, &AGProperty::setDataType>(u"DataType")
        .prop<&AGProperty::value, &AGProperty::setValue>(u"Value")
        .prop<&AGProperty::regSave, &AGProperty::setRegSave>(u"RegSave")
        .prop<&AGProperty::regFormat, &AGProperty::setRegFormat>(u"RegFormat")
        .prop<&AGProperty::fileSave, &AGProperty::setFileSave>(u"FileSave")
        .prop<&AGProperty::sync, &AGProperty::setSync>(u"Sync");
  });
  installTable<AGProperties>(u"AGProperties", [](ClassInfo& c) {
    ClassBuilder<AGProperties>(c)
        .method<&addProperty>(u"Add")
        .get<&AGProperties::count>(u"Count")
        .method<&deleteProperty>(u"Delete")
        .get<&propertyExist>(u"PropertyExist")
        .get<&propertyItem>(u"Item")
        .get<&AGProperties::newEnum>(u"NewEnum_prp")
        .defaultMember(u"Item")
        .enumerator<&AGProperties::newEnum>();
  });
  installTable<AGPSettings>(u"AGPSettings", [](ClassInfo& c) {
    // LoadSettings goes through loadSettingsFile and so always answers False; LoadSettingType and
    // LoadSettingValue are bound directly.
    ClassBuilder<AGPSettings>(c)
        .method<&loadSettingsFile>(u"LoadSettings")
        .method<&AGPSettings::LoadSettingType>(u"LoadSettingType")
        .method<&AGPSettings::LoadSettingValue>(u"LoadSettingValue");
  });
  installTable<AGPKeyword>(u"AGPKeyword", [](ClassInfo& c) {
    // Load goes through loadKeywordFile, so a path with no text becomes empty and a failure is
    // shown before False returns.
    ClassBuilder<AGPKeyword>(c)
        .get<&AGPKeyword::curIndex>(u"curIndex")
        .get<&AGPKeyword::Count>(u"Count")
        .method<&AGPKeyword::IsKeyword>(u"IsKeyword")
        .method<&loadKeywordFile>(u"Load");
  });
}

}  // namespace vantorel::surface
