#pragma once
// The session's list of extensions (AGPExtensions, which scripts see as "EXTS") and the upper
// part of each extension's settings tree: the extension itself, its project level (PROJ) and
// the one database level below it (PROJ.DB), which holds the table entries.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "extensions/ext_entries.hpp"
#include "foundation/engine_session.hpp"
#include "foundation/model_collection.hpp"
#include "foundation/properties.hpp"
#include "foundation/session_link.hpp"
#include "platform/automation/object.hpp"
#include "platform/automation/variant.hpp"

namespace vantorel {

class AGPExtDb final : public Object {
 public:
  AGPExtDb();
  const ClassInfo& classInfo() const noexcept override;

  AGProperties& properties() const { return *properties_; }
  AGPExtTables& tables();
  std::u16string dbName() const;
  void setDbName(const std::u16string& name);

 private:
  Ref<AGProperties> properties_;
  Ref<AGPExtTables> tables_;
};

// Holds one database entry at most.
class AGPExtDbs final : public ModelCollection<AGPExtDb> {
 public:
  // One a script makes holds its creator's session; the one of an extension's PROJ points to
  // that extension's. Its members report into that session's LastErrorText.
  explicit AGPExtDbs(Ref<EngineSession> session) : session_(std::move(session)) {}
  explicit AGPExtDbs(EngineSession& session) noexcept : session_(session) {}
  const ClassInfo& classInfo() const noexcept override;

  EngineSession& session() const noexcept { return session_.get(); }

  const std::u16string& curName() const noexcept { return curName_; }
  // Adds the first entry; a second is refused with False.
  bool add(const std::u16string& name);
  // Both raise "Key not found." for a missing key.
  void remove(const Variant& index);
  Ref<AGPExtDb> item(const Variant& index);

 private:
  SessionLink session_;
  std::u16string curName_;
};

class AGPExtProj final : public Object {
 public:
  // Holds the session as AGPExtDbs does; its database list is made in it.
  explicit AGPExtProj(Ref<EngineSession> session);
  explicit AGPExtProj(EngineSession& session);
  const ClassInfo& classInfo() const noexcept override;

  // The one database entry, made under the name "DB" when there is none.
  AGPExtDb& db();
  std::int16_t dbCnt() const noexcept { return static_cast<std::int16_t>(dbs_->count()); }
  AGProperties& properties() const { return *properties_; }

 private:
  SessionLink session_;
  Ref<AGProperties> properties_;
  Ref<AGPExtDbs> dbs_;
  std::u16string curDbName_;
};

class AGPExtension final : public Object {
 public:
  // Holds the session as AGPExtDbs does; its PROJ is made in it.
  explicit AGPExtension(Ref<EngineSession> session);
  explicit AGPExtension(EngineSession& session);
  const ClassInfo& classInfo() const noexcept override;

  AGProperties& properties() const { return *properties_; }
  // True once PROJ has been reached; asking does not make it.
  bool isExtended() const noexcept { return static_cast<bool>(proj_); }
  AGPExtProj& proj();

  std::int16_t seq() const;
  void setSeq(std::int16_t seq);
  std::u16string name() const;
  void setName(const std::u16string& name);
  std::u16string templateFile() const;
  void setTemplateFile(const std::u16string& file);
  std::u16string xmlFile() const;
  void setXmlFile(const std::u16string& file);
  bool enabled() const;
  void setEnabled(bool enabled);
  // Why the stored settings were read without the declaration file that types them; empty when
  // they were not. Not saved: a project loaded again with the file in place is read with it.
  const std::u16string& untypedBecause() const noexcept { return untypedBecause_; }
  void setUntypedBecause(std::u16string why) { untypedBecause_ = std::move(why); }

 private:
  SessionLink session_;
  Ref<AGProperties> properties_;
  Ref<AGPExtProj> proj_;
  std::u16string untypedBecause_;
};

class AGPExtensions final : public ModelCollection<AGPExtension> {
 public:
  // A list a script makes holds its creator's session; the session's own list points to it.
  // The extensions added are made in it.
  explicit AGPExtensions(Ref<EngineSession> session) : session_(std::move(session)) {}
  explicit AGPExtensions(EngineSession& session) noexcept : session_(session) {}
  const ClassInfo& classInfo() const noexcept override;

  const std::u16string& curName() const noexcept { return curName_; }
  std::u16string curSeq() const;
  // False for ""; a name held already becomes current and gives True.
  bool add(const std::u16string& name);
  bool remove(const Variant& index);
  bool extensionExist(const Variant& index) const { return holdsKey(index); }
  // Looked up as a key whatever the index's type; the found extension becomes current.
  Ref<AGPExtension> item(const Variant& index);
  // Item for a name: the extension under that key (any case), made current; nullptr for a
  // missing name or "".
  Ref<AGPExtension> named(std::u16string_view name);
  Ref<AGPExtension> seq(std::int16_t index) const;
  // True once the last extension was deleted (or a project file said it has none), until one
  // is added: the project then wants none of the installed ones.
  bool noneWanted() const noexcept { return noneWanted_; }
  void setNoneWanted(bool none) noexcept { noneWanted_ = none; }
  // The warnings the declarations' conditions gave: each condition is evaluated once per table
  // and field, and one that cannot be read is told of once.
  std::set<std::u16string>& conditionWarnings() noexcept { return conditionWarnings_; }

 private:
  SessionLink session_;
  std::set<std::u16string> conditionWarnings_;
  std::u16string curName_;
  std::int16_t curSeq_ = 0;
  bool noneWanted_ = false;
};

// The session's list, made on first use.
AGPExtensions& SharedExtensions(EngineSession& session);

}  // namespace vantorel
