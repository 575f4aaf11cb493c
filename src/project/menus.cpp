/*
 * Holds the ordered list of menu entries and tracks the highest id in use and the 1-based position
 * of the last entry looked up. Loading replaces the list from a project root element. Add, change
 * and delete check links and ids; deletes also remove the entry's language phrases and turn its
 * direct children into top-level entries. Sort rearranges the list in place into
 * parent-then-children order. One shared list per session is created lazily through SharedMenus,
 * which passes the session without owning it.
 */
#include "project/menus.hpp"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "foundation/engine_session.hpp"
#include "foundation/foundation_classes.hpp"
#include "foundation/product.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"
#include "platform/xml/attributes.hpp"
#include "project/language.hpp"

namespace vantorel {

namespace {

// The local name of an element, without its namespace prefix.
std::u16string baseName(const xml::Node& node) {
  // For example, "vt:project" gives "project", and "project" is returned as it is.
  const std::u16string name = xml::nameOf(node);
  const std::size_t colon = name.find(u':');
  return colon == std::u16string::npos ? name : name.substr(colon + 1);
}

}  // namespace

// A list made this way holds the session; the language is looked up once and kept.
AGPMenus::AGPMenus(Ref<EngineSession> session)
    : session_(std::move(session)), language_(&SharedLanguage(session_.get())) {}

AGPMenus::AGPMenus(OwnedBy owner)
    : session_(owner.session), language_(&SharedLanguage(owner.session)) {}

const ClassInfo& AGPMenus::classInfo() const noexcept {
  return MemberTable<AGPMenus>::get(u"AGPMenus");
}

// An id of -1 makes AddMenu assign HighestMenuId + 1, as does a display order of -1 left for the
// host to set.
AGMenuFields AGPMenus::addDefaults() {
  AGMenuFields f;
  f.MenuId = -1;
  f.MenuParentId = -1;
  f.MenuShow = true;
  f.MenuDisplayOrder = -1;
  return f;
}

template <class Pred>
std::optional<std::size_t> AGPMenus::firstWhere(Pred pred) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (pred(*items_[i])) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> AGPMenus::findId(std::int32_t id) const {
  return firstWhere([&](const AGPMenu& m) { return m.MenuId() == id; });
}

std::optional<std::size_t> AGPMenus::findLink(const std::u16string& type,
                                              const std::u16string& url) const {
  return firstWhere([&](const AGPMenu& m) { return m.MenuType() == type && m.MenuUrl() == url; });
}

Expected<> AGPMenus::loadMenuFile(const std::u16string& file) {
  xml::Document doc;
  // Parsing fails before LoadMenusFrom runs, so a file that does not parse leaves items_
  // untouched.
  if (!xml::parseFile(doc, file, xml::ReadMode::ExactWithProlog, xml::Encoding::Declared)) {
    return Failure{productTitle() + u": Load project file failed!"};
  }
  return LoadMenusFrom(doc.document_element());
}

Expected<> AGPMenus::LoadMenusFrom(const xml::Node& root) {
  // The list is cleared before the root is checked, which is why an invalid root leaves an empty
  // list.
  items_.clear();
  // The prefix is stripped and the case folded, so "Project" and "x:PROJECT" are both accepted.
  if (toLower(baseName(root)) != u"project") {
    return Failure{productTitle() + u": Project file is invalid!"};
  }
  for (const xml::Node child : root.children()) {
    if (xml::isElementNamed(child, u"menu")) {
      LoadMenu(child);
    }
  }
  return {};
}

void AGPMenus::LoadMenu(const xml::Node& node) {
  auto menu = makeRef<AGPMenu>();
  menu->Load(node);
  // An entry without a MenuType is treated as a table link.
  if (menu->MenuType().empty()) menu->setMenuType(u"Table");
  // Only ever raised. Loading does not reset highestMenuId_, so ids assigned later stay above any
  // id seen before.
  if (menu->MenuId() > highestMenuId_) highestMenuId_ = menu->MenuId();
  items_.push_back(std::move(menu));
}

bool AGPMenus::AddMenu(const AGMenuFields& entry) {
  // Custom URLs skip both link checks, so any number of custom entries may share a URL.
  if (!entry.MenuCustomUrl) {
    if (entry.MenuUrl.empty()) return false;
    if (MenuHasTable(entry.MenuType, entry.MenuUrl)) return false;
  }
  // For example, with highestMenuId_ 7, a free id 3 is kept and the highest stays 7. An id of -1,
  // or a duplicate 3, gets 8 instead.
  if (entry.MenuId > -1 && !MenuHasID(entry.MenuId)) {
    if (highestMenuId_ < entry.MenuId) highestMenuId_ = entry.MenuId;
    items_.push_back(makeRef<AGPMenu>(entry));
  } else {
    appendWithNewId(entry);
  }
  return true;
}

Ref<AGPMenu> AGPMenus::appendWithNewId(AGMenuFields entry) {
  // An id at the top of the range cannot be followed; such a list takes no new ids.
  if (highestMenuId_ == INT32_MAX) raiseVbError(vberr::kOverflow);
  entry.MenuId = ++highestMenuId_;
  items_.push_back(makeRef<AGPMenu>(std::move(entry)));
  return items_.back();
}

bool AGPMenus::ChangeMenu(const AGMenuFields& entry) {
  if (!entry.MenuCustomUrl) {
    if (entry.MenuUrl.empty()) return false;
    // The entry itself is excluded by id, so keeping its own link is allowed.
    const bool linkTaken = firstWhere([&](const AGPMenu& m) {
                             return m.MenuId() != entry.MenuId && m.MenuType() == entry.MenuType &&
                                    m.MenuUrl() == entry.MenuUrl;
                           }).has_value();
    if (linkTaken) return false;
  }
  // The lookup also makes the entry current, moving curIndex.
  const Ref<AGPMenu> menu = GetItemByID(entry.MenuId);
  if (!menu) return false;
  AGMenuFields f = entry;
  // Already equal to entry.MenuId, since the entry was found by that id. Only the fields are
  // replaced; other attributes are kept.
  f.MenuId = menu->MenuId();
  menu->fields() = std::move(f);
  return true;
}

bool AGPMenus::DeleteMenu(std::int32_t Id) {
  const std::optional<std::size_t> found = findId(Id);
  if (!found) return false;
  // Phrases are keyed by the id's decimal text.
  language_->DeleteMenuPhrase(toU16(Id));
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*found));
  // Recomputed from what remains: ids 1, 2 and 5, after deleting 5, give 2; an empty list gives 0.
  highestMenuId_ = 0;
  for (const Ref<AGPMenu>& m : items_) {
    // Only direct children are moved to the top level. Their own children keep them as parent.
    if (m->MenuParentId() == Id) m->setMenuParentId(-1);
    if (m->MenuId() > highestMenuId_) highestMenuId_ = m->MenuId();
  }
  return true;
}

void AGPMenus::deleteMenus(const std::vector<std::int32_t>& ids) {
  // With zero or one id, the single-entry path is taken and behaves the same.
  if (ids.size() < 2) {
    for (const std::int32_t id : ids) DeleteMenu(id);
    return;
  }
  // How many entries of each id are still to go: each call removes the first one left.
  std::unordered_map<std::int32_t, std::size_t> toGo;
  // A multiset: the ids {4, 4, 9} remove the first two entries with id 4 and the first with id 9.
  // Ids that match no entry remove nothing.
  for (const std::int32_t id : ids) ++toGo[id];
  std::unordered_set<std::int32_t> removed;
  // Removes in one pass and keeps the remaining entries in their order.
  std::erase_if(items_, [&](const Ref<AGPMenu>& m) {
    const auto found = toGo.find(m->MenuId());
    if (found == toGo.end() || found->second == 0) return false;
    --found->second;
    removed.insert(m->MenuId());
    return true;
  });
  if (removed.empty()) return;
  // One phrase deletion for each distinct id removed.
  for (const std::int32_t id : removed) language_->DeleteMenuPhrase(toU16(id));
  highestMenuId_ = 0;
  for (const Ref<AGPMenu>& m : items_) {
    if (removed.contains(m->MenuParentId())) m->setMenuParentId(-1);
    if (m->MenuId() > highestMenuId_) highestMenuId_ = m->MenuId();
  }
}

void AGPMenus::SwapMenus(std::size_t i, std::size_t j) noexcept {
  // No bounds check: both indices must be below Count().
  std::swap(items_[i], items_[j]);
}

// Moves entry j to position k and shifts k..j-1 up by one; for example, k=1, j=3 turns [a,b,c,d]
// into [a,d,b,c]. When j <= k, nothing moves.
void AGPMenus::MoveMenu(std::size_t k, std::size_t j) {
  if (j <= k) return;
  Ref<AGPMenu> taken = std::move(items_[j]);
  for (std::size_t p = j; p > k; --p) items_[p] = std::move(items_[p - 1]);
  items_[k] = std::move(taken);
}

void AGPMenus::Sort() {
  const std::size_t n = items_.size();
  if (n < 2) return;
  // An exchange sort by (parent, display order). It is not stable, and a parent of -1 sorts before
  // any parent of 0 or more.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const AGPMenu& a = *items_[i];
      const AGPMenu& b = *items_[j];
      if (a.MenuParentId() > b.MenuParentId() ||
          (a.MenuParentId() == b.MenuParentId() && a.MenuDisplayOrder() > b.MenuDisplayOrder())) {
        SwapMenus(i, j);
      }
    }
  }
  // Pulls each entry's children directly after it, keeping their relative order; k marks the end
  // of the pulled run. Example: [A1, B2, C3 (parent 1), D4 (parent 3)] becomes [A, C, B, D] at
  // i=0, then [A, C, D, B] at i=1. When the child is already next, MoveMenu(k, k) does nothing.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t k = i;
    for (std::size_t j = i + 1; j < n; ++j) {
      if (items_[j]->MenuParentId() == items_[i]->MenuId()) MoveMenu(++k, j);
    }
  }
}

bool AGPMenus::MenuHasID(std::int32_t Id) const {
  return findId(Id).has_value();
}

Ref<AGPMenu> AGPMenus::makeCurrent(std::optional<std::size_t> found) {
  if (!found) return nullptr;
  // Stored as a 1-based position, matching Item.
  curIndex_ = static_cast<std::int32_t>(*found + 1);
  return items_[*found];
}

Ref<AGPMenu> AGPMenus::GetItemByID(std::int32_t Id) {
  return makeCurrent(findId(Id));
}

bool AGPMenus::MenuHasTable(const std::u16string& MenuType, const std::u16string& Name) const {
  return findLink(MenuType, Name).has_value();
}

Ref<AGPMenu> AGPMenus::GetItemByTableName(const std::u16string& MenuType,
                                          const std::u16string& Name) {
  return makeCurrent(findLink(MenuType, Name));
}

Ref<AGPMenu> AGPMenus::Item(std::int32_t Id) {
  // A position, not an id. Positions outside 1..Count() return nullptr and leave curIndex as it
  // is.
  if (Id < 1 || Id > Count()) return nullptr;
  return makeCurrent(static_cast<std::size_t>(Id - 1));
}

AGPMenus& SharedMenus(EngineSession& session) {
  // Created on first call with a non-owning link. The session keeps it for later calls.
  if (!session.menus) session.menus = Ref<AGPMenus>(new AGPMenus(AGPMenus::OwnedBy{session}));
  return static_cast<AGPMenus&>(*session.menus);
}

void registerProjectMenuClasses(ClassFactory& factory) {
  registerEngineClass<AGPMenu>(factory, u"AGPMenu");
  registerEngineClass<AGPMenus>(factory, u"AGPMenus");
}

}  // namespace vantorel
