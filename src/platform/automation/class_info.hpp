#pragma once
// One member table per class: names (case-insensitive) to dispatch ids, and per member the
// get, let, set and method entry points. Callers resolve a name once and keep the id.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/automation/object.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

using MethodThunk = Variant (*)(Object& self, CallArgs args);
using EnumThunk = Ref<Enumerator> (*)(Object& self);
// One entry point serving many members, told apart by the member's slot (a settings catalog row).
using SlotThunk = Variant (*)(Object& self, CallArgs args, std::uint32_t slot);

// What a method called with one argument derived from it, kept by the call site: a template
// passes the same name there on every call, mostly as a literal, so a name found once stays
// found while the argument is the same text (argument holds it, so its address names it alone)
// and the owner the method checks (held too) and its stamp say nothing has changed. The call
// site knows nothing of what is kept; it starts empty and is emptied when the site's class
// changes.
struct CallSiteMemo {
  Variant argument;
  Ref<Object> holder;
  const void* owner = nullptr;
  std::uint64_t stamp = 0;
  std::uint32_t slot = 0;
  std::uint32_t detail = 0;

  // The argument is the text kept (the same string, not an equal one).
  bool isArgument(const Variant& v) const noexcept {
    return v.isString() && argument.isString() && &v.stringValue() == &argument.stringValue();
  }
};
// A method's entry point for a call of one argument, a literal or a variable's value; reads the
// argument only.
using SiteThunk = Variant (*)(Object& self, const Variant& argument, CallSiteMemo& memo);

struct MemberInfo {
  std::u16string name;
  DispId id = kDispIdUnknown;
  MethodThunk method = nullptr;
  MethodThunk get = nullptr;    // index arguments only
  MethodThunk let = nullptr;    // index arguments, then the value
  MethodThunk set = nullptr;    // index arguments, then the object
  SlotThunk slotGet = nullptr;  // used when get is null
  SlotThunk slotLet = nullptr;  // used when let and set are null
  SiteThunk siteMethod = nullptr;  // method, for a call site that keeps a memo
  std::uint32_t slot = 0;
};

// What invoke runs for a call or a read (Method | Get) of one member, taken from the table once
// by a caller that keeps it for the member's class: a script's call site calls the member's entry
// point directly instead of looking it up in the table on every call. Empty when the member
// takes neither; invoke then raises as it always did.
struct BoundRead {
  MethodThunk method = nullptr;
  MethodThunk get = nullptr;
  SlotThunk slotGet = nullptr;
  std::uint32_t slot = 0;
  SiteThunk siteMethod = nullptr;  // the method's own way for one argument, if it has one

  explicit operator bool() const noexcept { return method || get || slotGet; }
  Variant operator()(Object& self, CallArgs args) const {
    if (method) return method(self, args);
    if (get) return get(self, args);
    return slotGet(self, args, slot);
  }
};

class ClassInfo {
 public:
  explicit ClassInfo(std::u16string name) : name_(std::move(name)) {}
  // Builds the table at once; a class's classInfo() makes it through describeClass below.
  template <class Define>
  ClassInfo(std::u16string name, Define&& define) : name_(std::move(name)) {
    define(*this);
  }
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;

  const std::u16string& name() const noexcept { return name_; }

  // kDispIdUnknown when the class has no such member.
  DispId find(std::u16string_view name) const noexcept;
  // kDispIdValue reaches the default member; nullptr when there is none.
  const MemberInfo* member(DispId id) const noexcept;
  const std::vector<MemberInfo>& members() const noexcept { return members_; }

  // Returns the member of that name, created on first mention with the next id.
  MemberInfo& define(std::u16string_view name);
  void setDefaultMember(std::u16string_view name);
  // Also defines the member "_NewEnum" that hands out the enumerator.
  void setEnumerator(EnumThunk thunk) noexcept;
  EnumThunk enumerator() const noexcept { return enumerator_; }

  Variant invoke(Object& self, DispId id, std::uint8_t flags, CallArgs args) const;
  // invoke(self, id, kInvokeMethod | kInvokeGet, args) as entry points to keep, for objects
  // whose invoke is this table's (Object::invokesThroughTable).
  BoundRead boundRead(DispId id) const noexcept;

 private:
  std::u16string name_;
  std::vector<MemberInfo> members_;  // id = index + 1
  std::unordered_map<std::u16string, DispId, NoCaseHash, NoCaseEqual> byName_;
  DispId defaultId_ = kDispIdUnknown;
  EnumThunk enumerator_ = nullptr;
};

// Makes a class's description on its first use, out of line. A classInfo() written
//   static const ClassInfo& info = describeClass(u"Name", [](ClassInfo& c) {...});
// is a test and a load on every call; a ClassInfo built in place there made every call save
// the registers its construction needs. Each lambda has its own type, so each class its own.
template <class Define>
[[gnu::noinline]] const ClassInfo& describeClass(std::u16string_view name, Define&& define) {
  static const ClassInfo info{std::u16string(name), std::forward<Define>(define)};
  return info;
}

// The member table of a class whose script members are described above its own layer: the
// automation surface builds every such table once, at the engine's set-up, and installs it
// here, so that a member may call any layer while the class itself links only with those below
// it. Before that the class answers with a table that has its name and no members.
template <class T>
class MemberTable {
 public:
  // The name is taken as a pointer and measured only while no table is installed: a member
  // call asks for the table each time, and measuring it there cost more than the look-up.
  static const ClassInfo& get(const char16_t* name) noexcept {
    if (const ClassInfo* table = table_.load(std::memory_order_acquire)) [[likely]] {
      return *table;
    }
    return describeClass(std::u16string_view(name), [](ClassInfo&) {});
  }
  static void install(const ClassInfo& table) noexcept {
    table_.store(&table, std::memory_order_release);
  }

 private:
  static inline std::atomic<const ClassInfo*> table_{nullptr};
};

}  // namespace vantorel
