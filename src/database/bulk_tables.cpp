/*
 * Helpers for the bulk reading: splitting "|"-joined fact text, a table store keyed by schema and
 * name in first-use order, interning fact strings as dense signature numbers, and a test for names
 * needing no quoting.
 */
#include "database/bulk_tables.hpp"

namespace vantorel {

bool splitFacts(std::u16string_view text, std::span<std::u16string_view> parts) {
  // Example with two parts: "a|b" fills "a" and "b" and returns true; "a|b|c" reaches a third part
  // and returns false; an empty text with one part fills "" and succeeds.
  std::size_t count = 0;
  for (std::size_t from = 0;; ++count) {
    const std::size_t bar = text.find(u'|', from);
    if (count == parts.size()) return false;
    parts[count] = text.substr(from, bar == std::u16string_view::npos ? bar : bar - from);
    if (bar == std::u16string_view::npos) return count + 1 == parts.size();
    from = bar + 1;
  }
}

BulkTable& BulkReading::table(const std::u16string& schema, const std::u16string& name) {
  // The index holds positions rather than pointers because tables_ may reallocate; a returned
  // reference lasts only until the next new table is added.
  const auto [it, fresh] = index_.try_emplace({schema, name}, tables_.size());
  if (fresh) {
    BulkTable& table = tables_.emplace_back();
    table.schema = schema;
    table.name = name;
  }
  return tables_[it->second];
}

const BulkTable* BulkReading::find(const std::u16string& schema, const std::u16string& name) const {
  const auto it = index_.find({schema, name});
  return it == index_.end() ? nullptr : &tables_[it->second];
}

BulkTable* BulkReading::find(const std::u16string& schema, const std::u16string& name) {
  return const_cast<BulkTable*>(std::as_const(*this).find(schema, name));
}

std::uint32_t BulkReading::signature(const std::u16string& facts) {
  // A new fact string gets the next number from zero; a repeat gets the number it first received.
  return signatures_.try_emplace(facts, static_cast<std::uint32_t>(signatures_.size()))
      .first->second;
}

bool plainName(const std::u16string& name) {
  // Only ASCII letters count; any other character makes the name need quoting.
  if (name.empty() || (name.front() >= u'0' && name.front() <= u'9')) return false;
  for (const char16_t c : name) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter && c != u'_' && !(c >= u'0' && c <= u'9')) return false;
  }
  return true;
}

}  // namespace vantorel
