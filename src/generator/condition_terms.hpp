#pragma once
// A control condition's text taken apart once a run: its terms, each split into its parts and
// listed values. The walks ask the same few conditions of every table and field, so the text is
// read the first time and the pieces kept under it.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantorel {

struct ConditionTerm {
  std::u16string raw;  // as the condition writes it, for the messages that quote it
  bool function = false;
  std::vector<std::u16string> parts;   // object (or function), attribute (or type), operator, values
  std::vector<std::u16string> values;  // the fourth part split at "|", when there are four
};

class ConditionTerms {
 public:
  // The terms of cond, split on its first use.
  const std::vector<ConditionTerm>& of(std::u16string_view cond);

 private:
  // Looked up by the text as the caller has it, without a copy.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const noexcept {
      return std::hash<std::u16string_view>{}(text);
    }
  };
  std::unordered_map<std::u16string, std::vector<ConditionTerm>, TextHash, std::equal_to<>>
      parsed_;
};

}  // namespace vantorel
