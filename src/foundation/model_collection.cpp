/*
 * Holds the parts of ModelCollection that do not depend on T. These are how an Item index is read
 * (numeric kinds as positions, strings as keys), the 16-bit sequence arithmetic with its overflow
 * rule, and the lookup and position search on the untyped CSuperCollection that the template
 * forwards to.
 */
#include "foundation/model_collection.hpp"

#include <limits>

#include "platform/automation/automation_error.hpp"
#include "platform/automation/vb_errors.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

namespace {

// The subtypes a collection's Item reads as a position rather than a key.
bool isPositionType(VarType type) noexcept {
  // Strings, Booleans, Currency and every other kind fall to default. Of these, lookup passes only
  // strings on, as keys.
  switch (type) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Byte:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::u16string storedText(const Variant& value) {
  Expected<std::u16string> text = tryToString(value);
  // A conversion failure gives "" rather than an error.
  return text ? std::move(*text) : std::u16string();
}

namespace {

bool seqsExhausted(std::int32_t count) noexcept {
  // The count is compared against the int16 maximum, so the highest number handed out is 32767, at
  // count 32766.
  return count >= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

std::int16_t nextSeq(std::int32_t count) {
  if (seqsExhausted(count)) raiseVbError(vberr::kOverflow);
  return static_cast<std::int16_t>(count + 1);
}

Expected<> seqLeftAfter(std::int32_t count) {
  if (!seqsExhausted(count)) return {};
  return Failure{vbErrorDescription(vberr::kOverflow), vberr::kOverflow};
}

std::int16_t lowerSeq(std::int16_t seq) noexcept {
  // The minimum stays where it is rather than wrapping to the maximum.
  return seq > std::numeric_limits<std::int16_t>::min() ? static_cast<std::int16_t>(seq - 1) : seq;
}

std::optional<std::int32_t> itemPosition(const Variant& index, std::int32_t count) {
  if (!isPositionType(index.type())) return std::nullopt;
  const double position = toDouble(index);
  // The range is checked as a double before toLong ever sees the value. With count 2, an index of
  // 2.6 gives 0 because 2.6 ≥ 2.5. So do 0.4 and NaN, since NaN fails every comparison.
  if (!(position >= 0.5 && position < static_cast<double>(count) + 0.5)) return 0;
  const std::int32_t at = toLong(index);
  // This second check guards the rounding toLong applies to a value that passed the first.
  return at >= 1 && at <= count ? at : 0;
}

namespace model_collection_detail {

Object* lookup(const CSuperCollection& items, const Variant& index) {
  // Other kinds never reach items.item. Whatever it returns that is not an object also gives
  // nullptr.
  if (index.type() != VarType::String && !isPositionType(index.type())) return nullptr;
  const Variant found = items.item(index);
  if (!found.isObject()) return nullptr;
  return found.objectValue();
}

std::optional<std::size_t> positionOf(const CSuperCollection& items, const Object& item) {
  // Searched from the end: teardowns remove the last items first.
  for (std::size_t i = static_cast<std::size_t>(items.count()); i-- > 0;) {
    if (items.valueAt(i).objectValue() == &item) return i;
  }
  return std::nullopt;
}

}  // namespace model_collection_detail

}  // namespace vantorel
