/*
 * Holds the out-of-line parts of Variant: constructors that take a share of string, Decimal,
 * object or SafeArray storage, the release paths, and copy-on-write for arrays. Strings and
 * Decimals live in reference-counted reps, while objects and arrays keep their own intrusive
 * counts. Bulk release is iterative. releaseAll releases a block of values and moves every object
 * or array into `held`. releaseHeld then pops from `held`, and each container pushes the values it
 * held, so nesting depth never becomes stack depth.
 */
#include "platform/automation/variant.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/automation/object.hpp"
#include "platform/automation/safe_array.hpp"

namespace vantorel {

Variant::Variant(std::u16string text) : type_(VarType::String) {
  // The empty string owns no rep: it is a String with a null pointer, and takeString and
  // releaseAll treat that as holding nothing.
  u_.str = text.empty() ? nullptr : new detail::StringRep{1, std::move(text)};
}

Variant Variant::byteString(std::u16string units, bool oddByte) {
  Variant v(std::move(units));
  // The odd-byte mark shares countAndMark with the count and is masked off wherever the count is
  // read. Empty text has no rep to carry it.
  if (oddByte && v.u_.str) v.u_.str->countAndMark |= detail::StringRep::kOddByte;
  return v;
}

Variant::Variant(const Decimal& v) : type_(VarType::Decimal) {
  u_.dec = new detail::DecimalRep{1, v};
}

Variant::Variant(Object* object) noexcept : type_(VarType::Object) {
  u_.obj = object;
  if (object) object->addRef();
}

Variant::Variant(const Ref<SafeArray>& array) noexcept : type_(VarType::Variant), array_(true) {
  u_.arr = array.get();
  if (u_.arr) {
    u_.arr->addRef();
    // For an array, type_ holds the element type and array_ marks the array; varType combines the
    // two with VarType::Array.
    type_ = u_.arr->elementType();
  } else {
    // An array reference that holds nothing is an uninitialised dynamic array's value: Empty.
    array_ = false;
    type_ = VarType::Empty;
    u_.i8 = 0;
  }
}

Variant Variant::null() noexcept {
  Variant v;
  v.type_ = VarType::Null;
  return v;
}

Variant Variant::date(double oleDate) noexcept {
  Variant v(oleDate);
  v.type_ = VarType::Date;
  return v;
}

Variant Variant::error(std::int32_t code) noexcept {
  Variant v(code);
  v.type_ = VarType::Error;
  return v;
}

std::u16string Variant::takeString() {
  std::u16string text;
  if (detail::StringRep* rep = u_.str) {
    // The text can be moved out only when this variable is its sole holder, with the mark ignored;
    // otherwise the other holders still read it.
    if ((rep->countAndMark & ~detail::StringRep::kOddByte) == 1) {
      text = std::move(rep->text);
    } else {
      text = rep->text;
    }
    releaseResource();
  } else {
    type_ = VarType::Empty;  // the empty string holds nothing
  }
  return text;
}

void Variant::destroyString(detail::StringRep* rep) noexcept {
  delete rep;
}

// Dispatches on what the union holds: array, Decimal rep, otherwise an object pointer that is
// dereferenced, so that pointer must be non-null on this path.
void Variant::addRefOther() noexcept {
  if (array_) {
    u_.arr->addRef();
  } else if (type_ == VarType::Decimal) {
    ++u_.dec->refs;
  } else {
    u_.obj->addRef();
  }
}

void Variant::releaseOther() noexcept {
  // Reset first: releasing an object may run script code that reads this variable again.
  VarType type = type_;
  bool array = array_;
  auto u = u_;
  type_ = VarType::Empty;
  array_ = false;
  u_.i8 = 0;
  if (array) {
    u.arr->release();
  } else if (type == VarType::Decimal) {
    if (--u.dec->refs == 0) delete u.dec;
  } else if (type == VarType::Object && u.obj) {
    u.obj->release();
  }
}

// An object or array hands the reference to its own releaseInto. On the last release, that moves
// its held values into `held` for the caller's loop. Any other value is cleared at once.
void Variant::releaseInto(std::vector<Variant>& held) noexcept {
  if (!holdsContainer()) {
    clear();
    return;
  }
  const bool array = array_;
  auto u = u_;
  type_ = VarType::Empty;
  array_ = false;
  u_.i8 = 0;
  if (array) {
    u.arr->releaseInto(held);
  } else {
    u.obj->releaseInto(held);
  }
}

// Returns the first value from `at` on that does not hold `rep`'s text, which is where a run of
// one shared string ends. The SSE2 pass compares each value's bytes with a pattern of String's
// tag, a clear array flag and `rep`. The mask keeps only those bytes, and the first mismatch hands
// over to the scalar loop, which finds the exact place.
const Variant* Variant::endOfTextRun(const Variant* at, const Variant* end,
                                     const detail::StringRep* rep) noexcept {
#if defined(__SSE2__)
  // Eight values a pass, each compared in one piece but for its padding: the tag (String), the
  // array flag (clear) and the text pointer.
  static_assert(offsetof(Variant, type_) == 0 && sizeof(VarType) == 2 &&
                offsetof(Variant, array_) == 2 && offsetof(Variant, u_) == 8);
  constexpr int kCompared = 0xFF07;  // bytes 0 to 2 and 8 to 15
  const __m128i pattern =
      _mm_set_epi64x(static_cast<long long>(reinterpret_cast<std::uintptr_t>(rep)),
                     static_cast<long long>(VarType::String));
  const auto matches = [&pattern](const Variant* v) {
    return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), pattern);
  };
  const auto matchFour = [&matches](const Variant* v) {
    return _mm_and_si128(_mm_and_si128(matches(v), matches(v + 1)),
                         _mm_and_si128(matches(v + 2), matches(v + 3)));
  };
  while (end - at >= 8) {
    const __m128i all = _mm_and_si128(matchFour(at), matchFour(at + 4));
    if ((_mm_movemask_epi8(all) & kCompared) != kCompared) break;
    at += 8;
  }
  if (end - at >= 4 && (_mm_movemask_epi8(matchFour(at)) & kCompared) == kCompared) at += 4;
#endif
  while (at != end && at->holdsTextOf(rep)) ++at;
  return at;
}

// Releases n values in place. A run of values sharing one string rep subtracts the run's length
// from the count in one step and destroys the rep at zero. Objects and arrays are moved into
// `held` rather than released here. Decimals drop their reference directly, and plain numbers need
// nothing.
void Variant::releaseAll(Variant* first, std::size_t n, std::vector<Variant>& held) noexcept {
  Variant* const end = first + n;
  for (Variant* v = first; v != end;) {
    if (v->isString()) {
      // A run of one string drops its count once.
      const Variant* runEnd = endOfSharedText(v, end);
      detail::StringRep* rep = v->u_.str;
      const auto count = static_cast<std::uint64_t>(runEnd - v);
      if (rep && ((rep->countAndMark -= count) & ~detail::StringRep::kOddByte) == 0) {
        destroyString(rep);
      }
      v += count;
      continue;
    }
    if (v->holdsContainer()) {
      held.push_back(std::move(*v));
    } else if (v->ownsResource()) {
      v->releaseOther();  // a Decimal
    }
    ++v;
  }
}

// Drains `held` as a work list. Each popped value's releaseInto may push the values its container
// held, so a chain of any depth is released in this loop instead of by recursion.
void releaseHeld(std::vector<Variant>& held) noexcept {
  while (!held.empty()) {
    Variant v = std::move(held.back());
    held.pop_back();
    v.releaseInto(held);
  }
}

int Variant::varType() const noexcept {
  if (array_) return static_cast<int>(VarType::Array) | static_cast<int>(type_);
  return static_cast<int>(type_);
}

bool Variant::isNumericType() const noexcept {
  return !array_ && isNumericVarType(type_);
}

// Copy on write: a shared array is cloned and this variable's reference moved to the copy, so the
// write is not seen by other holders. The variant must hold an array.
SafeArray& Variant::arrayForWrite() {
  if (u_.arr->refCount() > 1) {
    Ref<SafeArray> copy = u_.arr->clone();
    u_.arr->release();
    u_.arr = copy.detach();
  }
  return *u_.arr;
}

Ref<SafeArray> Variant::arrayRef() const noexcept {
  return array_ ? Ref<SafeArray>(u_.arr) : nullptr;
}

}  // namespace vantorel
