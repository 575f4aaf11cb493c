#pragma once
// Makes the foundation's public classes creatable by ProgID ("vantorel4.<class>"), as an
// automation server registers them.
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/engine_session.hpp"
#include "platform/automation/class_factory.hpp"

namespace vantorel {

inline constexpr char16_t kProgIdPrefix[] = u"vantorel4.";

// The session an object created in context belongs to: the context's own, or the calling
// thread's when the creator gave none (a host creating an object of its own).
Ref<EngineSession> sessionOfCreator(CreationContext* context);

// Registers T as "vantorel4.<name>". A class that belongs to a session is made in the creator's
// (T(Ref<EngineSession>) or T(EngineSession&)); any other by its default constructor.
template <class T>
void registerEngineClass(ClassFactory& factory, std::u16string_view name) {
  factory.registerClass(std::u16string(kProgIdPrefix) + std::u16string(name),
                        [](CreationContext* context) -> Ref<Object> {
                          if constexpr (std::is_constructible_v<T, Ref<EngineSession>>) {
                            return makeRef<T>(sessionOfCreator(context));
                          } else if constexpr (std::is_constructible_v<T, EngineSession&>) {
                            // The object keeps its own reference to the session.
                            return makeRef<T>(*sessionOfCreator(context));
                          } else {
                            return makeRef<T>();
                          }
                        });
}

void registerFoundationClasses(ClassFactory& factory);

}  // namespace vantorel
