/*
 * Converts attribute texts to Variants, keeping one Variant per short text so repeats reuse it;
 * empty and over-long texts skip the table.
 */
#include "projectfile/attribute_texts.hpp"

#include "platform/text/unicode.hpp"

namespace vantorel {

Variant AttributeTexts::text(std::string_view utf8) {
  if (utf8.empty()) return empty_;
  if (utf8.size() > kLongest) return Variant(fromUtf8(utf8));
  if (const auto found = kept_.find(utf8); found != kept_.end()) return found->second;
  Variant made(fromUtf8(utf8));
  if (kept_.size() < kMostKept) kept_.emplace(std::string(utf8), made);
  return made;
}

}  // namespace vantorel
