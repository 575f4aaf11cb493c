#pragma once
// AGPMenus: the ordered list of menu entries, read from a project file's Menu elements, edited by
// the host, the table and chart collections and the menu synchronisation, and sorted into tree
// order before a generation. MenuType and MenuUrl compare exactly (with case).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/engine_session.hpp"
#include "foundation/session_link.hpp"
#include "platform/automation/class_factory.hpp"
#include "platform/automation/object.hpp"
#include "platform/automation/variant.hpp"
#include "platform/base/expected.hpp"
#include "platform/xml/xml_document.hpp"
#include "project/language.hpp"
#include "project/menu.hpp"

namespace vantorel {

class AGPMenus final : public Object {
 public:
  // A list apart from the session's own (one a script makes, in the session of its creator):
  // it holds the session, in whose language the entries it deletes lose their phrases and into
  // whose LastErrorText its members report.
  explicit AGPMenus(Ref<EngineSession> session);
  const ClassInfo& classInfo() const noexcept override;

  EngineSession& session() const noexcept { return session_.get(); }

  // The values AddMenu takes for arguments left out: id and parent -1 (choose an id, top level),
  // shown, display order -1, everything else 0, False or empty.
  static AGMenuFields addDefaults();

  // The position (1-based) of the entry last found by Item, GetItemByID or GetItemByTableName.
  std::int32_t curIndex() const noexcept { return curIndex_; }

  // Replaces the list by the Menu children of the project file's root element. A file that does
  // not load leaves the list as it was; a root other than "project" leaves it empty. Both fail
  // with their message. HighestMenuId never goes down here.
  Expected<> loadMenuFile(const std::u16string& file);
  // The same from the root element of a project file already loaded, which spares a large
  // project's reader a second parse of the whole file.
  Expected<> LoadMenusFrom(const xml::Node& root);

  // False, changing nothing, for a non-custom entry without a URL or whose (MenuType, MenuUrl)
  // link is in the list already. A MenuId above -1 that is free is kept; any other gets
  // HighestMenuId + 1.
  bool AddMenu(const AGMenuFields& entry);
  // AddMenu for a caller that has looked the link up itself, as a sync of a thousand tables
  // does once for all: appended unchecked, with HighestMenuId + 1 for its id. Returns it.
  Ref<AGPMenu> appendWithNewId(AGMenuFields entry);
  // Stores every value but the id in the entry with entry.MenuId. False for an unknown id, or a
  // non-custom entry without a URL or whose link another entry has.
  bool ChangeMenu(const AGMenuFields& entry);
  // Removes the first entry with that id and its menu phrases; its direct children become
  // top-level entries.
  bool DeleteMenu(std::int32_t Id);
  // DeleteMenu of each id in turn, in one walk of the list: a database's teardown removes the
  // links of a thousand tables.
  void deleteMenus(const std::vector<std::int32_t>& ids);
  // Depth-first tree order: top-level entries by display order, each followed by its subtree.
  void Sort();
  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_.size()); }

  bool MenuHasID(std::int32_t Id) const;
  // Found entries become current (curIndex); nullptr when none matches, curIndex unchanged.
  Ref<AGPMenu> GetItemByID(std::int32_t Id);
  bool MenuHasTable(const std::u16string& MenuType, const std::u16string& Name) const;
  Ref<AGPMenu> GetItemByTableName(const std::u16string& MenuType, const std::u16string& Name);
  // The entry at position Id (1 to Count), not the entry with MenuId Id.
  Ref<AGPMenu> Item(std::int32_t Id);

  std::int32_t highestMenuId() const noexcept { return highestMenuId_; }
  // The entries in list order, for C++ callers (the project file writer).
  const std::vector<Ref<AGPMenu>>& items() const noexcept { return items_; }

 private:
  template <class Pred>
  std::optional<std::size_t> firstWhere(Pred pred) const;
  // The entry found, made current; nullptr when none was.
  Ref<AGPMenu> makeCurrent(std::optional<std::size_t> found);
  // 0-based index of the first entry with that id.
  std::optional<std::size_t> findId(std::int32_t id) const;
  std::optional<std::size_t> findLink(const std::u16string& type, const std::u16string& url) const;
  void LoadMenu(const xml::Node& node);
  void SwapMenus(std::size_t i, std::size_t j) noexcept;
  void MoveMenu(std::size_t k, std::size_t j);

  friend AGPMenus& SharedMenus(EngineSession& session);
  // The session's own list. The session holds it, so it does not hold the session back: the
  // two would keep each other alive for ever.
  struct OwnedBy {
    EngineSession& session;
  };
  explicit AGPMenus(OwnedBy owner);

  SessionLink session_;
  // Held apart from the session, which the session's own list does not hold.
  Ref<AGPLanguage> language_;
  std::vector<Ref<AGPMenu>> items_;
  std::int32_t highestMenuId_ = 0;
  std::int32_t curIndex_ = 0;
};

// The session's one list, created on first use and never released by the engine.
AGPMenus& SharedMenus(EngineSession& session);

// Makes AGPMenu and AGPMenus creatable as "vantorel4.<class>".
void registerProjectMenuClasses(ClassFactory& factory);

}  // namespace vantorel
