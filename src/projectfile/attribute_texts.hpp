#pragma once
// The text values of a load's attributes, each made a Variant once. A project file repeats a few
// thousand values (empty, "0", a type's name) over millions of attributes: the settings that hold
// the same text share one string, as copies of a Variant do, instead of each converting and
// allocating its own.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/automation/variant.hpp"

namespace vantorel {

class AttributeTexts {
 public:
  // The text of the UTF-8 bytes as a Variant; a short one seen before gives the Variant made
  // then.
  Variant text(std::string_view utf8);

 private:
  // Long texts (descriptions, expressions) rarely repeat; past this many kept, texts are made
  // each time.
  static constexpr std::size_t kLongest = 64;
  static constexpr std::size_t kMostKept = 4096;

  struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const noexcept {
      return std::hash<std::string_view>{}(bytes);
    }
  };
  std::unordered_map<std::string, Variant, BytesHash, std::equal_to<>> kept_;
  const Variant empty_{std::u16string()};  // most of them
};

}  // namespace vantorel
