// The script members of the menu list and its items.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "foundation/engine_session.hpp"
#include "platform/automation/bind.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/base/expected.hpp"
#include "platform/xml/xml_document.hpp"
#include "project/menu.hpp"
#include "project/menus.hpp"
#include "surface/element_markup.hpp"
#include "surface/entry_error_text.hpp"
#include "surface/install_table.hpp"
#include "surface/served_session.hpp"
#include "surface/surface_tables.hpp"

namespace vantorel::surface {

namespace {

// Scripts hand over the element as its markup text ("<menu menuid='3' .../>"); anything else,
// or markup that does not parse, loads nothing.
void loadMenuMarkup(AGPMenu& menu, Variant& xmlControl) {
  // element is a node inside doc, so doc is declared first and lives until Load returns.
  xml::Document doc;
  // Exact read mode is passed on; an empty node skips the if, so Load never sees a failed parse.
  if (const xml::Node element = elementOfMarkup(doc, xmlControl, xml::ReadMode::Exact)) {
    menu.Load(element);
  }
}

// A failure's message goes to LastErrorText and the result is False; success leaves the text.
bool loadMenus(AGPMenus& menus, Variant& file) {
  // The Variant is turned into a file name by toString before the load.
  Expected<> loaded = menus.loadMenuFile(toString(file));
  // The success flag is taken before loaded is moved into reportFailureOnly, after which it is not
  // read again.
  const bool ok = loaded.ok();
  reportFailureOnly(sessionServed(menus), std::move(loaded));
  return ok;
}

using OptText = std::optional<std::u16string>;
using OptLong = std::optional<std::int32_t>;
using OptInt = std::optional<std::int16_t>;
using OptBool = std::optional<bool>;

// Every argument may be left out; each one left out takes AddMenu's default.
bool addMenu(AGPMenus& menus, OptLong MenuId, OptText MenuText, OptLong MenuParentId,
             OptText MenuSource, OptText MenuExtUrl, OptInt MenuAnonymous, OptText MenuSecurity,
             OptText MenuUrl, OptText MenuType, OptBool MenuCustomUrl, OptLong MenuLevel,
             OptBool MenuShow, OptLong MenuDisplayOrder) {
  // The defaults are fetched once per call. Each field takes the script's value when given, else
  // the default: a call passing only MenuId 7 and a MenuText gets those two, and every other field
  // comes from addDefaults.
  const AGMenuFields d = AGPMenus::addDefaults();
  AGMenuFields f;
  f.MenuId = MenuId.value_or(d.MenuId);
  f.MenuText = MenuText.value_or(d.MenuText);
  f.MenuParentId = MenuParentId.value_or(d.MenuParentId);
  f.MenuSource = MenuSource.value_or(d.MenuSource);
  f.MenuExtUrl = MenuExtUrl.value_or(d.MenuExtUrl);
  f.MenuAnonymous = MenuAnonymous.value_or(d.MenuAnonymous);
  f.MenuSecurity = MenuSecurity.value_or(d.MenuSecurity);
  f.MenuUrl = MenuUrl.value_or(d.MenuUrl);
  f.MenuType = MenuType.value_or(d.MenuType);
  f.MenuCustomUrl = MenuCustomUrl.value_or(d.MenuCustomUrl);
  f.MenuLevel = MenuLevel.value_or(d.MenuLevel);
  f.MenuShow = MenuShow.value_or(d.MenuShow);
  f.MenuDisplayOrder = MenuDisplayOrder.value_or(d.MenuDisplayOrder);
  // AddMenu decides whether the menu was added, and its answer goes straight to the script.
  return menus.AddMenu(f);
}

// Unlike addMenu, every argument is required here, and the fields are built in one aggregate.
bool changeMenu(AGPMenus& menus, std::int32_t MenuId, const std::u16string& MenuText,
                std::int32_t MenuParentId, const std::u16string& MenuSource,
                const std::u16string& MenuExtUrl, std::int16_t MenuAnonymous,
                const std::u16string& MenuSecurity, const std::u16string& MenuUrl,
                const std::u16string& MenuType, bool MenuCustomUrl, std::int32_t MenuLevel,
                bool MenuShow, std::int32_t MenuDisplayOrder) {
  // The braces fill AGMenuFields in member order, so this argument order must match the struct.
  // Reordering the struct would silently swap same-typed fields such as MenuText and MenuSource.
  return menus.ChangeMenu(AGMenuFields{MenuId, MenuText, MenuParentId, MenuSource, MenuExtUrl,
                                       MenuAnonymous, MenuSecurity, MenuUrl, MenuType,
                                       MenuCustomUrl, MenuLevel, MenuShow, MenuDisplayOrder});
}

}  // namespace

// Registers the menu item and menu list classes; noexcept, so an exception while installing ends
// the program.
void installMenuTables() noexcept {
  // MenuAttExist and MenuAtt are read only, every other item field is read-write, and Load goes
  // through loadMenuMarkup.
  installTable<AGPMenu>(u"AGPMenu", [](ClassInfo& c) {
    using T = AGPMenu;
    ClassBuilder<T>(c)
        .get<&T::MenuAttExist>(u"MenuAttExist")
        .get<&T::MenuAtt>(u"MenuAtt")
        .prop<&T::MenuId, &T::setMenuId>(u"MenuId")
        .prop<&T::MenuText, &T::setMenuText>(u"MenuText")
        .prop<&T::MenuParentId, &T::setMenuParentId>(u"MenuParentId")
        .prop<&T::MenuSource, &T::setMenuSource>(u"MenuSource")
        .prop<&T::MenuExtUrl, &T::setMenuExtUrl>(u"MenuExtUrl")
        .prop<&T::MenuAnonymous, &T::setMenuAnonymous>(u"MenuAnonymous")
        .prop<&T::MenuSecurity, &T::setMenuSecurity>(u"MenuSecurity")
        .prop<&T::MenuUrl, &T::setMenuUrl>(u"MenuUrl")
        .prop<&T::MenuType, &T::setMenuType>(u"MenuType")
        .prop<&T::MenuCustomUrl, &T::setMenuCustomUrl>(u"MenuCustomUrl")
        .prop<&T::MenuLevel, &T::setMenuLevel>(u"MenuLevel")
        .prop<&T::MenuShow, &T::setMenuShow>(u"MenuShow")
        .prop<&T::MenuDisplayOrder, &T::setMenuDisplayOrder>(u"MenuDisplayOrder")
        .method<&loadMenuMarkup>(u"Load");
  });
  // LoadMenus, AddMenu and ChangeMenu go through the wrappers above; the other members are bound
  // directly, and curIndex is read only.
  installTable<AGPMenus>(u"AGPMenus", [](ClassInfo& c) {
    using T = AGPMenus;
    ClassBuilder<T>(c)
        .get<&T::curIndex>(u"curIndex")
        .method<&loadMenus>(u"LoadMenus")
        .method<&addMenu>(u"AddMenu")
        .method<&changeMenu>(u"ChangeMenu")
        .method<&T::DeleteMenu>(u"DeleteMenu")
        .method<&T::Sort>(u"Sort")
        .method<&T::Count>(u"Count")
        .method<&T::MenuHasID>(u"MenuHasID")
        .method<&T::GetItemByID>(u"GetItemByID")
        .method<&T::MenuHasTable>(u"MenuHasTable")
        .method<&T::GetItemByTableName>(u"GetItemByTableName")
        .method<&T::Item>(u"Item");
  });
}

}  // namespace vantorel::surface
