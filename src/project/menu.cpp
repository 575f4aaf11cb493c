/*
 * Describes a single menu entry by a table that maps each of the thirteen lower-case attribute
 * names to a member pointer of AGMenuFields and its value kind. That one table serves existence
 * checks, text reads through MenuAtt and XML loading. Load converts each matching attribute into
 * its field. It keeps every other well-formed attribute in element order in others_, merging names
 * that differ only in case, so they can be written back.
 */
#include "project/menu.hpp"

#include <algorithm>
#include <array>

#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"

namespace vantorel {

namespace {

// Picks which of FieldDesc's four member pointers is set, and so how a value is converted both to
// and from text.
enum class Kind { Long, Integer, Boolean, Text };

// Only the pointer that matches kind is non-null. Code reading a FieldDesc must switch on kind
// before dereferencing.
struct FieldDesc {
  std::u16string_view attribute;  // lower case, as Load and MenuAtt match it
  Kind kind;
  std::int32_t AGMenuFields::*longField = nullptr;
  std::int16_t AGMenuFields::*intField = nullptr;
  bool AGMenuFields::*boolField = nullptr;
  std::u16string AGMenuFields::*textField = nullptr;
};

// Helpers keep each table row to one line. There is no helper for Integer, so the single Integer
// row is built in full.
constexpr FieldDesc longF(std::u16string_view a, std::int32_t AGMenuFields::*f) {
  return {a, Kind::Long, f, nullptr, nullptr, nullptr};
}
constexpr FieldDesc textF(std::u16string_view a, std::u16string AGMenuFields::*f) {
  return {a, Kind::Text, nullptr, nullptr, nullptr, f};
}
constexpr FieldDesc boolF(std::u16string_view a, bool AGMenuFields::*f) {
  return {a, Kind::Boolean, nullptr, nullptr, f, nullptr};
}

// Built once on first call as a function-local static and returned by reference, so every lookup
// shares the same rows.
const std::array<FieldDesc, 13>& fieldTable() {
  static const std::array<FieldDesc, 13> table = {
      longF(u"menuid", &AGMenuFields::MenuId),
      textF(u"menutext", &AGMenuFields::MenuText),
      longF(u"menuparentid", &AGMenuFields::MenuParentId),
      textF(u"menusource", &AGMenuFields::MenuSource),
      textF(u"menuexturl", &AGMenuFields::MenuExtUrl),
      FieldDesc{u"menuanonymous", Kind::Integer, nullptr, &AGMenuFields::MenuAnonymous, nullptr,
                nullptr},
      textF(u"menusecurity", &AGMenuFields::MenuSecurity),
      textF(u"menuurl", &AGMenuFields::MenuUrl),
      textF(u"menutype", &AGMenuFields::MenuType),
      boolF(u"menucustomurl", &AGMenuFields::MenuCustomUrl),
      longF(u"menulevel", &AGMenuFields::MenuLevel),
      boolF(u"menushow", &AGMenuFields::MenuShow),
      longF(u"menudisplayorder", &AGMenuFields::MenuDisplayOrder),
  };
  return table;
}

// A linear scan over the thirteen rows. The name is lowered first, so "MenuID", "menuid" and
// "MENUID" all find the same row; nullptr for any other name.
const FieldDesc* findField(std::u16string_view name) {
  const std::u16string lower = toLower(name);
  for (const FieldDesc& d : fieldTable()) {
    if (d.attribute == lower) return &d;
  }
  return nullptr;
}

// Stores the attribute's text converted to the field's type; a value that does not convert
// leaves the field alone.
void storeConverted(AGMenuFields& f, const FieldDesc& d, const std::u16string& text) {
  // Works for each converted type: the conversion result is tested before it is stored, so a
  // failed conversion never writes a default into the field.
  const auto store = [&](auto converted, auto field) {
    if (converted) f.*field = *converted;
  };
  switch (d.kind) {
    case Kind::Long:
      store(tryToLong(Variant(text)), d.longField);
      break;
    case Kind::Integer:
      store(tryToInteger(Variant(text)), d.intField);
      break;
    case Kind::Boolean:
      store(tryToBool(Variant(text)), d.boolField);
      break;
    case Kind::Text:
      // Text needs no conversion, so it always overwrites the field, even with an empty value.
      f.*d.textField = text;
      break;
  }
}

}  // namespace

const ClassInfo& AGPMenu::classInfo() const noexcept {
  return MemberTable<AGPMenu>::get(u"AGPMenu");
}

bool AGPMenu::MenuAttExist(const std::u16string& Name) const {
  return findField(Name) != nullptr;
}

// A name that matches no row gives "", which is also what an empty text field returns.
// MenuAttExist tells the two apart.
std::u16string AGPMenu::MenuAtt(const std::u16string& Name) const {
  const FieldDesc* d = findField(Name);
  if (!d) return {};
  switch (d->kind) {
    case Kind::Long:
      // Numbers are written in decimal; for example, a MenuParentId of -1 gives "-1".
      return toU16(f_.*d->longField);
    case Kind::Integer:
      return toU16(f_.*d->intField);
    case Kind::Boolean:
      return f_.*d->boolField ? u"True" : u"False";
    case Kind::Text:
      return f_.*d->textField;
  }
  // Reached only if kind holds a value outside the four enumerators.
  return {};
}

void AGPMenu::Load(const xml::Node& element) {
  // Only these four fields are reset. Any other field the element does not name keeps the value it
  // had before this call.
  f_.MenuId = 0;
  f_.MenuParentId = -1;
  f_.MenuCustomUrl = false;
  f_.MenuShow = false;
  // Attributes kept from an earlier Load are dropped, so others_ reflects only this element.
  others_.clear();
  for (const xml::Attribute a : element.attributes()) {
    std::u16string name = xml::nameOf(a);
    // A known field's attribute is consumed here even when its value fails to convert, so it never
    // lands in others_.
    if (const FieldDesc* d = findField(name)) {
      storeConverted(f_, *d, xml::valueOf(a));
      continue;
    }
    std::u16string value = xml::valueOf(a);
    // Names that are not valid XML names, and values holding a character XML cannot carry, are
    // skipped entirely.
    if (!xml::isXmlName(name) || xml::firstNonXmlChar(value)) continue;
    // The case-insensitive search is linear, so keeping n other attributes costs O(n²)
    // comparisons.
    const auto same = std::find_if(others_.begin(), others_.end(), [&](const OtherAttribute& o) {
      return equalsNoCase(o.name, name);
    });
    if (same != others_.end()) {
      // The first spelling and position stay and the later value wins. For example, Foo="1"
      // followed by foo="2" leaves one entry named "Foo" with value "2".
      same->value = std::move(value);
    } else {
      others_.push_back({std::move(name), std::move(value)});
    }
  }
}

}  // namespace vantorel
