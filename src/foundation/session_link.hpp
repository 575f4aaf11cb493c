#pragma once
// How an object refers to the session it works in. An object made on its own (a script's, a
// host's) holds its session; the session's own shared objects, and what they make, only point
// to it: the session holds them, and the two would keep each other alive for ever.
#include <utility>

#include "foundation/engine_session.hpp"

namespace vantorel {

class SessionLink {
 public:
  explicit SessionLink(Ref<EngineSession> held) : held_(std::move(held)), session_(held_.get()) {}
  explicit SessionLink(EngineSession& within) noexcept : session_(&within) {}
  EngineSession& get() const noexcept { return *session_; }

 private:
  // Empty where the session holds the object.
  Ref<EngineSession> held_;
  EngineSession* session_;
};

}  // namespace vantorel
