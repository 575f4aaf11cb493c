#pragma once
// CreateObject: ProgIDs mapped to constructors, compared without regard to case. A constructor
// is handed the context of whoever creates the object (the script engine's), which the objects
// it makes belong to; null when a host creates an object of its own.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/creation_context.hpp"
#include "platform/automation/object.hpp"

namespace vantorel {

class ClassFactory {
 public:
  using Constructor = std::function<Ref<Object>(CreationContext* context)>;

  static ClassFactory& instance();

  // Replaces an earlier registration of the same ProgID.
  void registerClass(std::u16string_view progId, Constructor constructor);
  bool isRegistered(std::u16string_view progId) const;
  // Raises 429 "ActiveX component can't create object" for an unknown ProgID.
  Ref<Object> create(std::u16string_view progId, CreationContext* context = nullptr) const;

 private:
  ClassFactory() = default;
  std::vector<std::pair<std::u16string, Constructor>> classes_;
};

}  // namespace vantorel
