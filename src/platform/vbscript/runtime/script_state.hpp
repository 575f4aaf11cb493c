#pragma once
// What one script engine keeps for its scripts besides their code: the Rnd generator's state,
// the locale SetLocale chose and what the objects its scripts create belong to. Two engines on
// one thread do not disturb each other's sequences or number formats.
#include <cstdint>

#include "platform/automation/creation_context.hpp"
#include "platform/automation/number_locale.hpp"
#include "platform/automation/ref.hpp"

namespace vantorel::vbs {

struct ScriptState {
  // The state before any Randomize, so an unseeded script sees the classic sequence 0.7055475,
  // 0.533424, ...
  static constexpr std::uint32_t kInitialSeed = 0x50000;
  std::uint32_t randomSeed = kInitialSeed;
  // Put in force on the thread while the engine's code runs.
  std::int32_t lcid = kInvariantLcid;
  // Handed to the class factory by CreateObject and New; null when the engine's maker gave none.
  Ref<CreationContext> creationContext;
};

}  // namespace vantorel::vbs
