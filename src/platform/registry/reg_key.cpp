/*
 * Holds a registry key tree in memory. Each key owns its values in a vector and its subkeys
 * through unique_ptr in a vector kept sorted by compareNoCase, so lowerBound can binary-search it
 * for findChild, ensureChild and removeChild. Names are checked by checkKeyName and checkValueName
 * only when a key or value is added. Path walks split on backslashes and step through findChild or
 * ensureChild one element at a time.
 */
#include "platform/registry/reg_key.hpp"

#include <algorithm>

#include "platform/registry/reg_error.hpp"
#include "platform/text/case_fold.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::reg {

namespace {

bool hasUnwritableCharacter(std::u16string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    if (c == u'\0' || c == u'\r' || c == u'\n') return true;
    // Surrogates are checked in pairs. A high one (D800–DBFF) followed by a low one (DC00–DFFF) is
    // one character, and both are skipped. A high one at the end or before anything else, or a low
    // one on its own, makes the name unwritable.
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return true;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) return true;
  }
  return false;
}

}  // namespace

Expected<> checkKeyName(std::u16string_view name) {
  if (name.empty()) return storeFailure("A registry key name cannot be empty");
  // A backslash is refused because key paths are split on it, so a key with one could not be
  // reached again by its path.
  if (name.find(u'\\') != std::u16string_view::npos || hasUnwritableCharacter(name)) {
    return storeFailure("The registry key name '" + toUtf8(name) +
                        "' holds a character a key name cannot have");
  }
  return {};
}

Expected<> checkValueName(std::u16string_view name) {
  // Value names may be empty, as the parser's '@' default value is, so only the characters are
  // checked.
  if (hasUnwritableCharacter(name)) {
    return storeFailure("The registry value name '" + toUtf8(name) +
                        "' holds a character a value name cannot have");
  }
  return {};
}

std::vector<std::u16string_view> splitKeyPath(std::u16string_view path) {
  std::vector<std::u16string_view> parts;
  std::size_t start = 0;
  // Looping while start <= size and pushing only non-empty spans drops leading, doubled and
  // trailing backslashes: "\a\\b\" gives "a" and "b", and "" gives nothing.
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

RegKey::RegKey(std::u16string name) : name_(std::move(name)) {}

RegKey::RegKey(const RegKey& other) : name_(other.name_), values_(other.values_) {
  children_.reserve(other.children_.size());
  // Each child is copied recursively into a fresh unique_ptr, so the copy shares no subkey with
  // other, and the sorted order of children_ carries over.
  for (const auto& child : other.children_) children_.push_back(std::make_unique<RegKey>(*child));
}

RegKey& RegKey::operator=(const RegKey& other) {
  if (this != &other) {
    // The deep copy is made into a local first and then moved in, so a copy that throws leaves
    // *this untouched; the self check skips a needless copy.
    RegKey copy(other);
    *this = std::move(copy);
  }
  return *this;
}

RegKey::~RegKey() = default;

const RegValue* RegKey::findValue(std::u16string_view name) const noexcept {
  for (const auto& value : values_) {
    if (equalsNoCase(value.name, name)) return &value;
  }
  return nullptr;
}

Expected<bool> RegKey::setValue(RegValue value) {
  if (Expected<> storable = checkValueName(value.name); !storable) {
    return std::move(storable).failure();
  }
  for (auto& existing : values_) {
    if (!equalsNoCase(existing.name, value.name)) continue;
    // The same type and the same bytes count as no change, and the false lets RegStore::update
    // skip the rewrite.
    if (existing.type == value.type && existing.data == value.data) return false;
    existing.type = value.type;
    existing.data = std::move(value.data);
    return true;
  }
  values_.push_back(std::move(value));
  return true;
}

bool RegKey::deleteValue(std::u16string_view name) {
  auto it = std::find_if(values_.begin(), values_.end(),
                         [&](const RegValue& v) { return equalsNoCase(v.name, name); });
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

std::size_t RegKey::lowerBound(std::u16string_view name) const noexcept {
  // This binary search holds only because every insertion goes through ensureChild at this index.
  // It returns the first child not less than name, which is where a match sits or a new key
  // belongs.
  auto it = std::lower_bound(children_.begin(), children_.end(), name,
                             [](const std::unique_ptr<RegKey>& k, std::u16string_view n) {
                               return compareNoCase(k->name_, n) < 0;
                             });
  return static_cast<std::size_t>(it - children_.begin());
}

const RegKey* RegKey::findChild(std::u16string_view name) const noexcept {
  std::size_t i = lowerBound(name);
  if (i < children_.size() && equalsNoCase(children_[i]->name_, name)) return children_[i].get();
  return nullptr;
}

RegKey* RegKey::findChild(std::u16string_view name) noexcept {
  // Delegates to the const overload; the const_cast only takes back the constness added for that
  // call, since this overload's object is not const.
  return const_cast<RegKey*>(static_cast<const RegKey*>(this)->findChild(name));
}

Expected<RegKey*> RegKey::ensureChild(std::u16string_view name) {
  std::size_t i = lowerBound(name);
  if (i < children_.size() && equalsNoCase(children_[i]->name_, name)) return children_[i].get();
  // The name is checked only when a new key is about to be made, so a failure inserts nothing.
  if (Expected<> storable = checkKeyName(name); !storable) return std::move(storable).failure();
  // Inserting at the lower bound keeps children_ sorted: with children Alpha and gamma, a new Beta
  // goes in at index 1.
  auto it = children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(i),
                             std::make_unique<RegKey>(std::u16string(name)));
  return it->get();
}

bool RegKey::removeChild(std::u16string_view name) {
  std::size_t i = lowerBound(name);
  if (i < children_.size() && equalsNoCase(children_[i]->name_, name)) {
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

const RegKey* RegKey::findPath(std::u16string_view path) const {
  const RegKey* key = this;
  for (auto part : splitKeyPath(path)) {
    // A missing element ends the walk with nullptr, and no key is made on the way.
    key = key->findChild(part);
    if (!key) return nullptr;
  }
  return key;
}

RegKey* RegKey::findPath(std::u16string_view path) {
  return const_cast<RegKey*>(static_cast<const RegKey*>(this)->findPath(path));
}

Expected<RegKey*> RegKey::ensurePath(std::u16string_view path) {
  RegKey* key = this;
  for (auto part : splitKeyPath(path)) {
    Expected<RegKey*> child = key->ensureChild(part);
    if (!child) return std::move(child).failure();
    key = *child;
  }
  return key;
}

bool operator==(const RegKey& a, const RegKey& b) {
  // Names compare exactly, and values and children compare in order, so trees that differ only in
  // a name's case or in the order of their values are unequal.
  if (a.name_ != b.name_ || a.values_ != b.values_ || a.children_.size() != b.children_.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.children_.size(); ++i) {
    if (!(*a.children_[i] == *b.children_[i])) return false;
  }
  return true;
}

}  // namespace vantorel::reg
