/*
 * Implements cRegistry as a property-driven accessor: callers set the class, section and value
 * keys, and each member resolves the class key to a store through storeOf. A member then either
 * reads a hive snapshot or hands writeHive a change function that the store's update applies.
 * Reads go through hive(), which serves an open batch's view of that class key when there is one,
 * and otherwise readHive, which reuses the pinned current-user snapshot until a write marks it
 * stale. tryWrite turns the Variant into one RegValue by ValueType and either queues it on the
 * batch, after applying it to the view, or writes it at once. CreateKey, DeleteKey and DeleteValue
 * send any queued values first, and the raising members wrap the try forms through raiseFailure.
 */
#include "foundation/c_registry.hpp"

#include <functional>
#include <memory>
#include <optional>

#include "foundation/data_folder_paths.hpp"
#include "platform/automation/automation_error.hpp"
#include "platform/automation/safe_array.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/registry/reg_error.hpp"
#include "platform/registry/reg_hives.hpp"
#include "platform/sys/environment.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel {

namespace {

// Every error raised here carries kRegistryErrorSource, unlike the conversion failures passed
// through by raiseFailure.
[[noreturn]] void raiseError(std::int32_t number, std::u16string description) {
  throw AutomationError(number, kRegistryErrorSource, std::move(description));
}

// What a binary write of anything but a byte array fails with. It has no source or description
// of its own, so the project's name and the generic text stand in, as they do for any such error.
constexpr char16_t kUndescribedError[] = u"Application-defined or object-defined error";

// Raises a failure of the accessor: its own with its source; the refusal of a binary value with
// the project's name; a conversion of the value written as the conversion raises it.
[[noreturn]] void raiseFailure(const Failure& failure) {
  // The match is on both number and exact text, so only tryWrite's refusal of a non-byte-array
  // binary takes the project's name. Any other 26001 failure gets the registry source below.
  if (failure.number == kRegistryError && failure.text == kUndescribedError) {
    throw AutomationError(failure.number, u"vantorel4", failure.text);
  }
  if (failure.number == kRegistryError || failure.number == kRegEnumError) {
    raiseError(failure.number, failure.text);
  }
  // Failures with other numbers, such as those from tryToString or tryToByte, are raised without a
  // source.
  throw AutomationError(failure.number, failure.text);
}

// Only these three class keys reach a store. The nullptr for any other key makes readHive return
// an empty hive, which reads treat as missing, and makes writeHive fail.
std::shared_ptr<reg::RegStore> storeOf(std::int32_t classKey) {
  switch (classKey) {
    case kHkeyClassesRoot:
      return reg::hiveStore(reg::RegHive::ClassesRoot);
    case kHkeyCurrentUser:
      return reg::hiveStore(reg::RegHive::CurrentUser);
    case kHkeyLocalMachine:
      return reg::hiveStore(reg::RegHive::LocalMachine);
    default:
      return nullptr;
  }
}

void raiseIfFailed(const Expected<>& done) {
  if (!done) raiseFailure(done.failure());
}

// A string holding a '%' with a further '%' at least two places after it.
bool looksExpandable(std::u16string_view text) {
  // For "%A%", the first '%' is at 0 and the search from 2 finds one at 2, so the text is
  // expandable. For "%%x" the search from 2 finds none, so it is not. When first + 2 passes the
  // end, find returns npos.
  std::size_t first = text.find(u'%');
  return first != std::u16string_view::npos &&
         text.find(u'%', first + 2) != std::u16string_view::npos;
}

// Only the array's declared element type is checked; the elements themselves are converted by
// bytesOf.
bool isByteArray(const Variant& value) {
  return value.isArray() && value.arrayValue().elementType() == VarType::Byte;
}

// Every element of a byte array, whatever its bounds.
Expected<std::vector<std::uint8_t>> bytesOf(const Variant& value) {
  std::vector<std::uint8_t> bytes;
  // Walks elements() in order, so an array with any lower bound yields its bytes from index 0.
  for (const Variant& element : value.arrayValue().elements()) {
    if (element.type() == VarType::Byte) {
      bytes.push_back(element.byteValue());
    } else if (const Expected<std::uint8_t> b = tryToByte(element)) {
      bytes.push_back(*b);
    } else {
      // The first element that cannot become a byte fails the whole write, so nothing is stored.
      return b.failure();
    }
  }
  return bytes;
}

// The value as an error message shows it; never raises.
std::u16string textForMessage(const Variant& value) {
  // Arrays and Null show as empty text, so building a failure message cannot itself fail.
  if (value.isArray() || value.isNull()) return {};
  Expected<std::u16string> text = tryToString(value);
  return text ? std::move(*text) : std::u16string();
}

// Sets data (when there is one) below the section, which is made when missing; whether the hive
// changed.
Expected<bool> setIn(reg::RegKey& root, const std::u16string& section,
                     const std::optional<reg::RegValue>& data) {
  // Existence is checked before ensurePath, which would create the section. A missing section with
  // no data returns true because the key was created. An existing section whose value is unchanged
  // returns false.
  bool existed = root.findPath(section) != nullptr;
  Expected<reg::RegKey*> key = root.ensurePath(section);
  if (!key) return std::move(key).failure();
  // When tryWrite produced no data, the section is still created.
  if (!data) return !existed;
  Expected<bool> changed = (*key)->setValue(*data);
  if (!changed) return changed;
  return *changed || !existed;
}

// With an empty a, the result begins with a backslash. DeleteKey builds "\A\B" this way from the
// parts A, B, C.
std::u16string joinedPath(std::u16string_view a, std::u16string_view b) {
  return std::u16string(a) + u"\\" + std::u16string(b);
}

}  // namespace

// The batch keeps the class key of the outermost BeginBatch. Writes to any other class key bypass
// it, as tryWrite checks.
struct cRegistry::Batch {
  std::int32_t classKey = 0;
  // The outermost BeginBatch counts as depth 1, and each nested one adds 1.
  int depth = 1;
  // The values in the order written, each with its section.
  std::vector<std::pair<std::u16string, std::optional<reg::RegValue>>> values;
  // The hive as it will be once they are sent; made at the first value.
  std::shared_ptr<reg::RegKey> view;
};

Expected<std::shared_ptr<const reg::RegKey>> cRegistry::hive(std::int32_t classKey,
                                                             std::int32_t errorNumber) const {
  // The view exists only after the first queued value, so before that, reads still come from the
  // store or the pinned snapshot.
  if (batch_ && batch_->classKey == classKey && batch_->view) {
    return std::shared_ptr<const reg::RegKey>(batch_->view);
  }
  return readHive(classKey, errorNumber);
}

// The hive of classKey; nullptr when it reaches no store. A store that cannot be read fails
// with errorNumber. While pinned the current user's hive is the one snapshot, until a write
// makes it stale for the reads that follow.
Expected<std::shared_ptr<const reg::RegKey>> cRegistry::readHive(std::int32_t classKey,
                                                                 std::int32_t errorNumber) const {
  auto store = storeOf(classKey);
  // An unknown class key reads as a null hive, not a failure; callers then treat every key and
  // value as missing.
  if (!store) return std::shared_ptr<const reg::RegKey>();
  UserHivePin& pin = userHivePin_;
  // Pinning applies only to the current user's class key, and only until a write sets written.
  const bool pinned = classKey == kHkeyCurrentUser && pin.pinned && !pin.written;
  if (pinned && pin.snapshot) return pin.snapshot;
  Expected<std::shared_ptr<const reg::RegKey>> hive = store->snapshot();
  // The store's text is kept but its number is replaced, so EnumerateSections reports
  // kRegEnumError while other reads report 26001.
  if (!hive) return Failure{std::move(hive).failure().text, errorNumber};
  if (pinned) pin.snapshot = *hive;
  return hive;
}

// Applies change to the hive of classKey. A hive that cannot be written fails with 26001 and
// description, and with the store's own reason when there is one.
Expected<> cRegistry::writeHive(std::int32_t classKey, const std::u16string& description,
                                const std::function<Expected<bool>(reg::RegKey&)>& change) {
  auto store = storeOf(classKey);
  // An unknown or read-only store fails with the bare description, before the change function
  // runs.
  if (!store || store->readOnly()) return Failure{description, kRegistryError};
  // A pinned snapshot would hide the write from the reads after it.
  if (userHivePin_.pinned) userHivePin_.written = true;
  if (Expected<> written = store->update(change); !written) {
    // For example, "Failed to set registry values (reason)", with the store's reason in
    // parentheses.
    return Failure{description + u" (" + written.failure().text + u")", kRegistryError};
  }
  return {};
}

bool cRegistry::pinUserHive() noexcept {
  // The return value tells whether this call did the pinning, so a nested scope knows not to
  // unpin.
  if (userHivePin_.pinned) return false;
  userHivePin_.pinned = true;
  userHivePin_.written = false;
  return true;
}

void cRegistry::unpinUserHive() noexcept {
  // Resetting clears the snapshot and the written flag too, so the next pin starts from a fresh
  // read.
  userHivePin_ = UserHivePin();
}

Expected<std::shared_ptr<const reg::RegKey>> cRegistry::userHiveForDefaults() {
  UserHivePin& pin = userHivePin_;
  // Unlike readHive, this ignores written and never looks at a batch view.
  if (pin.pinned && pin.snapshot) return pin.snapshot;
  Expected<std::shared_ptr<const reg::RegKey>> hive = storeOf(kHkeyCurrentUser)->snapshot();
  if (hive && pin.pinned) pin.snapshot = *hive;
  return hive;
}

std::shared_ptr<const reg::RegKey> cRegistry::hiveOrRaise(std::int32_t classKey,
                                                          std::int32_t errorNumber) const {
  Expected<std::shared_ptr<const reg::RegKey>> read = hive(classKey, errorNumber);
  if (!read) raiseFailure(read.failure());
  return std::move(*read);
}

// Sending leaves the batch open at its depth, so later writes keep collecting.
Expected<> cRegistry::sendBatch() {
  if (!batch_ || batch_->values.empty()) return {};
  const std::shared_ptr<Batch> batch = batch_;
  auto values = std::move(batch->values);
  // The vector is cleared explicitly because a moved-from vector is only valid, not guaranteed
  // empty. Because the values are already taken out, a failed send drops them.
  batch->values.clear();
  // Dropping the view makes reads and the next queued value start again from the store, which now
  // holds the sent values.
  batch->view.reset();
  return writeHive(batch->classKey, u"Failed to set registry values",
                   [&](reg::RegKey& root) -> Expected<bool> {
                     bool changed = false;
                     for (const auto& [section, data] : values) {
                       const Expected<bool> set = setIn(root, section, data);
                       // The first value that fails ends the change with its failure, which
                       // writeHive reports under the batch description.
                       if (!set) return set;
                       changed = *set || changed;
                     }
                     return changed;
                   });
}

void cRegistry::BeginBatch(std::int32_t classKey) {
  // A nested BeginBatch ignores its classKey and only deepens the batch.
  if (batch_) {
    ++batch_->depth;
    return;
  }
  batch_ = std::make_shared<Batch>();
  batch_->classKey = classKey;
}

Expected<> cRegistry::tryCommitBatch() {
  // Begin, Begin, Commit brings depth to 1 and sends nothing; the second Commit reaches 0 and
  // sends.
  if (!batch_ || --batch_->depth > 0) return {};
  // Gone whether or not the write succeeds: a failure must not leave later writes collecting.
  Expected<> sent = sendBatch();
  batch_.reset();
  return sent;
}

void cRegistry::CommitBatch() {
  raiseIfFailed(tryCommitBatch());
}

void cRegistry::DiscardBatch() noexcept {
  // An inner discard only lowers the depth, so an outer commit still sends what the inner series
  // queued.
  if (batch_ && --batch_->depth == 0) batch_.reset();
}

bool cRegistry::ValueExists() const {
  // Reads through hive(), so values queued but not yet sent already count as existing.
  auto hive = hiveOrRaise(classKey_, kRegistryError);
  const reg::RegKey* key = hive ? hive->findPath(sectionKey_) : nullptr;
  return key && key->findValue(valueKey_) != nullptr;
}

std::uint32_t cRegistry::SwapEndian(std::uint32_t value) noexcept {
  // 0x11223344 becomes 0x44332211.
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

std::u16string cRegistry::ExpandEnvStr(std::u16string_view text) {
  return sys::expandEnvironment(text);
}

bool cRegistry::KeyExists() const {
  auto hive = hiveOrRaise(classKey_, kRegistryError);
  return hive && hive->findPath(sectionKey_) != nullptr;
}

bool cRegistry::CreateKey() {
  // Queued values reach the store before this direct write, so the two happen in order.
  raiseIfFailed(sendBatch());
  raiseIfFailed(writeHive(classKey_, u"Failed to create registry Key: '" + sectionKey_,
                          [&](reg::RegKey& root) -> Expected<bool> {
                            bool existed = root.findPath(sectionKey_) != nullptr;
                            Expected<reg::RegKey*> made = root.ensurePath(sectionKey_);
                            if (!made) return std::move(made).failure();
                            // Reports a change only when the key was new.
                            return !existed;
                          }));
  return true;
}

bool cRegistry::DeleteKey() {
  std::u16string description =
      u"Failed to delete registry Key: '" + toU16(classKey_) + u"',Section: '" + sectionKey_;
  auto parts = reg::splitKeyPath(sectionKey_);
  // The hive itself cannot be deleted.
  if (parts.empty()) raiseError(kRegistryError, description);
  bool found = false;
  raiseIfFailed(sendBatch());
  raiseIfFailed(writeHive(classKey_, description, [&](reg::RegKey& root) -> Expected<bool> {
    std::u16string parentPath;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
      parentPath = joinedPath(parentPath, parts[i]);
    reg::RegKey* parent = root.findPath(parentPath);
    // found records whether the key existed. When it did not, the change reports no change and the
    // error is raised after the write.
    found = parent && parent->removeChild(parts.back());
    return found;
  }));
  if (!found) raiseError(kRegistryError, description);
  return true;
}

bool cRegistry::DeleteValue() {
  std::u16string openDescription = u"Failed to open key '" + toU16(classKey_) + u"',Section: '" +
                                   sectionKey_ + u"' for delete access";
  bool keyFound = false, valueFound = false;
  raiseIfFailed(sendBatch());
  raiseIfFailed(writeHive(classKey_, openDescription, [&](reg::RegKey& root) -> Expected<bool> {
    reg::RegKey* key = root.findPath(sectionKey_);
    keyFound = key != nullptr;
    valueFound = keyFound && key->deleteValue(valueKey_);
    return valueFound;
  }));
  // The two messages tell a missing key from a key without the value; a failed write itself uses
  // openDescription.
  if (!keyFound) raiseError(kRegistryError, openDescription);
  if (!valueFound) {
    raiseError(kRegistryError, u"Failed to delete registry Key: '" + toU16(classKey_) +
                                   u"',Section: '" + sectionKey_ + u"',Key: '" + valueKey_);
  }
  return true;
}

Expected<Variant> cRegistry::tryRead() {
  Expected<std::shared_ptr<const reg::RegKey>> hive = this->hive(classKey_, kRegistryError);
  if (!hive) return std::move(hive).failure();
  const reg::RegKey* key = *hive ? (*hive)->findPath(sectionKey_) : nullptr;
  const reg::RegValue* value = key ? key->findValue(valueKey_) : nullptr;
  // A missing key or value returns Default without touching valueType_.
  if (!value) return default_;
  valueType_ = static_cast<std::int32_t>(value->type);
  // Only current-user values are checked against the machine-wide data folder default.
  if (classKey_ == kHkeyCurrentUser) return followingDataFolder(*value);
  return valueOf(*value);
}

Variant cRegistry::Value() {
  Expected<Variant> read = tryRead();
  if (!read) raiseFailure(read.failure());
  return std::move(*read);
}

// A user's value that holds the machine-wide default path of a data folder, copied there by the
// first run of some program, reads as this program's own (followDataFolder).
Variant cRegistry::followingDataFolder(const reg::RegValue& value) const {
  Variant read = valueOf(value);
  // Values of other types come back as valueOf reads them.
  if (value.type != reg::kRegSz && value.type != reg::kRegExpandSz) return read;
  const std::u16string& text = read.stringValue();
  // Only text starting with '/' can be such a default path.
  if (text.empty() || text[0] != u'/') return read;
  // Without the machine-wide store nothing tells a default from the user's own path.
  const std::shared_ptr<reg::RegStore> machine = storeOf(kHkeyLocalMachine);
  if (!machine) return read;
  Expected<std::shared_ptr<const reg::RegKey>> hive = machine->snapshot();
  if (!hive || !*hive) return read;
  const reg::RegKey* key = (*hive)->findPath(sectionKey_);
  const reg::RegValue* machineValue = key ? key->findValue(valueKey_) : nullptr;
  // The machine's value must be an expandable string, and its unexpanded text is what
  // followDataFolder receives.
  if (!machineValue || machineValue->type != reg::kRegExpandSz) return read;
  return Variant(
      followDataFolder(text, reg::textOfStringData(machineValue->data), expandedDataFolder()));
}

Variant cRegistry::valueOf(const reg::RegValue& value) {
  switch (value.type) {
    case reg::kRegSz:
    case reg::kRegMultiSz:
      // Zero bytes read as "", and data without a terminator loses nothing.
      return Variant(reg::textOfStringData(value.data));
    case reg::kRegExpandSz:
      return Variant(ExpandEnvStr(reg::textOfStringData(value.data)));
    case reg::kRegDword:
      // A size other than 4 reads its first bytes, the rest as zero.
      return Variant(static_cast<std::int32_t>(reg::dwordOf(value.data)));
    case reg::kRegDwordBigEndian:
      return Variant(static_cast<std::int32_t>(SwapEndian(reg::dwordOf(value.data))));
    default: {
      std::vector<Variant> bytes;
      bytes.reserve(value.data.size());
      for (std::uint8_t b : value.data) bytes.emplace_back(b);
      // Any other type reads as a Byte array holding every stored byte.
      return Variant(SafeArray::fromValues(std::move(bytes), VarType::Byte));
    }
  }
}

Expected<> cRegistry::tryWrite(const Variant& value) {
  // The description is built only on failure, so a successful write never converts the value to
  // text for a message.
  auto description = [&] {
    return u"Failed to set registry value Key: '" + toU16(classKey_) + u"',Section: '" +
           sectionKey_ + u"',Key: '" + valueKey_ + u"' to value: '" + textForMessage(value) + u"'";
  };
  auto store = storeOf(classKey_);
  // An unwritable store fails before the value is converted, so its message wins over any
  // conversion error.
  if (!store || store->readOnly()) return Failure{description(), kRegistryError};

  std::optional<reg::RegValue> data;
  switch (valueType_) {
    case kRegSz:
    case kRegExpandSz: {
      Expected<std::u16string> text = tryToString(value);
      if (!text) return std::move(text).failure();
      // The stored type follows the text, not ValueType. "%PATH%" written with ValueType 1 is
      // stored as type 2, and "abc" written with ValueType 2 as type 1.
      std::uint32_t type = looksExpandable(*text) ? reg::kRegExpandSz : reg::kRegSz;
      data = reg::RegValue{valueKey_, type, reg::stringData(*text)};
      break;
    }
    case kRegBinary: {
      if (!isByteArray(value)) return Failure{kUndescribedError, kRegistryError};
      Expected<std::vector<std::uint8_t>> bytes = bytesOf(value);
      if (!bytes) return std::move(bytes).failure();
      data = reg::RegValue{valueKey_, reg::kRegBinary, std::move(*bytes)};
      break;
    }
    case kRegDword:
    case kRegDwordBigEndian:
      // Integer and Long are both stored as type 4. An Integer -1 is sign-extended to 0xFFFFFFFF.
      if (value.type() == VarType::Integer) {
        data = reg::RegValue{valueKey_, reg::kRegDword,
                             reg::dwordData(static_cast<std::uint32_t>(
                                 static_cast<std::int32_t>(value.integerValue())))};
      } else if (value.type() == VarType::Long) {
        data = reg::RegValue{valueKey_, reg::kRegDword,
                             reg::dwordData(static_cast<std::uint32_t>(value.longValue()))};
      }
      // Any other Variant type leaves data empty.
      break;
    case kRegMultiSz: {
      // Entries are already NUL-separated with one trailing NUL, as a read returns them.
      Expected<std::u16string> text = tryToString(value);
      if (!text) return std::move(text).failure();
      data = reg::RegValue{valueKey_, reg::kRegMultiSz, reg::stringData(*text)};
      break;
    }
    default:
      // So that a value of any other type, read as its bytes, is copied exactly.
      if (isByteArray(value)) {
        Expected<std::vector<std::uint8_t>> bytes = bytesOf(value);
        if (!bytes) return std::move(bytes).failure();
        // The byte array is stored under the ValueType as given.
        data = reg::RegValue{valueKey_, static_cast<std::uint32_t>(valueType_), std::move(*bytes)};
      }
      break;
  }

  if (batch_ && batch_->classKey == classKey_) {
    if (!batch_->view) {
      Expected<std::shared_ptr<const reg::RegKey>> current = readHive(classKey_, kRegistryError);
      if (!current) return std::move(current).failure();
      // The view is a private copy, or an empty key for a null hive, so queued values never alter
      // a snapshot shared with readers or the pin.
      batch_->view = std::make_shared<reg::RegKey>(*current ? **current : reg::RegKey());
    }
    // Applied to the view now, so that a name the store cannot hold fails here, as the write
    // of one value would.
    if (Expected<bool> set = setIn(*batch_->view, sectionKey_, data); !set) {
      return Failure{description() + u" (" + set.failure().text + u")", kRegistryError};
    }
    // storedValue_ is updated as soon as the value is queued, before it reaches the store.
    batch_->values.push_back({sectionKey_, std::move(data)});
    storedValue_ = value;
    return {};
  }
  if (Expected<> written =
          writeHive(classKey_, description(),
                    [&](reg::RegKey& root) { return setIn(root, sectionKey_, data); });
      !written) {
    return written;
  }
  storedValue_ = value;
  return {};
}

void cRegistry::Value(const Variant& value) {
  raiseIfFailed(tryWrite(value));
}

Expected<std::vector<std::u16string>> cRegistry::tryValueNames() const {
  Expected<std::shared_ptr<const reg::RegKey>> hive = this->hive(classKey_, kRegistryError);
  if (!hive) return std::move(hive).failure();
  std::vector<std::u16string> names;
  // A missing key gives an empty list, not a failure.
  if (const reg::RegKey* key = *hive ? (*hive)->findPath(sectionKey_) : nullptr) {
    for (const auto& value : key->values()) names.push_back(value.name);
  }
  return names;
}

Expected<std::vector<std::u16string>> cRegistry::trySectionNames() const {
  // kRegEnumError here, so an unreadable store fails with the enumeration's number.
  Expected<std::shared_ptr<const reg::RegKey>> hive = this->hive(classKey_, kRegEnumError);
  if (!hive) return std::move(hive).failure();
  std::vector<std::u16string> names;
  if (const reg::RegKey* key = *hive ? (*hive)->findPath(sectionKey_) : nullptr) {
    for (std::size_t i = 0; i < key->childCount(); ++i) names.push_back(key->child(i).name());
  }
  return names;
}

namespace {

bool listed(Expected<std::vector<std::u16string>> read, std::vector<std::u16string>& names,
            std::int32_t& count) {
  names.clear();
  count = 0;
  // The outputs are cleared before raising, so after a failure the caller holds no names and a
  // count of 0.
  if (!read) raiseFailure(read.failure());
  names = std::move(*read);
  count = static_cast<std::int32_t>(names.size());
  return true;
}

}  // namespace

bool cRegistry::EnumerateValues(std::vector<std::u16string>& names, std::int32_t& count) {
  return listed(tryValueNames(), names, count);
}

bool cRegistry::EnumerateSections(std::vector<std::u16string>& names, std::int32_t& count) {
  return listed(trySectionNames(), names, count);
}

// Writes the empty-named value of section under the classes root as a type-1 string. The
// properties are left as set here, so callers must set them again.
void cRegistry::setDefaultText(std::u16string section, const std::u16string& text) {
  classKey_ = kHkeyClassesRoot;
  valueType_ = kRegSz;
  valueKey_.clear();
  sectionKey_ = std::move(section);
  Value(Variant(text));
}

void cRegistry::CreateEXEAssociation(std::u16string_view programPath, std::u16string_view className,
                                     std::u16string_view classDescription,
                                     std::u16string_view extension, std::u16string_view openText,
                                     bool print, std::u16string_view printText, bool newVerb,
                                     std::u16string_view newText, bool install,
                                     std::u16string_view installText, std::int32_t iconIndex) {
  std::u16string path(trimBlanks(programPath));
  // A blank-trimmed app.exe becomes "app.exe" in quotes; already quoted ends are kept.
  if (!startsWith(path, u"\"")) path.insert(0, u"\"");
  if (!endsWith(path, u"\"")) path += u"\"";
  const std::u16string name(className);
  auto textOr = [](std::u16string_view text, std::u16string fallback) {
    return text.empty() ? fallback : std::u16string(text);
  };

  // Each call writes at once unless a batch on the classes root is open; the extension key comes
  // first.
  setDefaultText(u"." + std::u16string(extension), name);
  setDefaultText(name, std::u16string(classDescription));
  setDefaultText(name + u"\\shell\\open", textOr(openText, u"&Open"));
  setDefaultText(name + u"\\shell\\open\\command", path + u" \"%1\"");
  if (print) {
    setDefaultText(name + u"\\shell\\print", textOr(printText, u"&Print"));
    setDefaultText(name + u"\\shell\\print\\command", path + u" /p \"%1\"");
  }
  if (install) {
    setDefaultText(name + u"\\shell\\add",
                   textOr(installText, u"&Install " + std::u16string(extension)));
    setDefaultText(name + u"\\shell\\add\\command", path + u" /a \"%1\"");
  }
  if (newVerb) {
    setDefaultText(name + u"\\shell\\new", textOr(newText, u"&New"));
    setDefaultText(name + u"\\shell\\new\\command", path + u" /n \"%1\"");
  }
  // For example, "app.exe",0 for iconIndex 0.
  if (iconIndex > -1) setDefaultText(name + u"\\DefaultIcon", path + u"," + toU16(iconIndex));
}

void cRegistry::CreateAdditionalEXEAssociations(std::u16string_view className,
                                                std::span<const Variant> verbs) {
  // The list is checked before anything is written, so a bad list changes nothing.
  if (verbs.size() % 3 != 0) {
    raiseError(kRegAssociationListError,
               u"Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
               u"Name/Text/Command");
  }
  classKey_ = kHkeyClassesRoot;
  sectionKey_ = std::u16string(className);
  // The class key must already exist, for example from CreateEXEAssociation.
  if (!KeyExists()) {
    raiseError(kRegAssociationClassError,
               u"Error - attempt to create additional associations before class defined.");
  }
  // A triple such as "edit", "&Edit", "cmd" sets className\shell\edit to "&Edit" and
  // className\shell\edit\command to "cmd".
  for (std::size_t i = 0; i < verbs.size(); i += 3) {
    std::u16string verbKey = std::u16string(className) + u"\\shell\\" + toString(verbs[i]);
    // The properties are set again each round, since each Value call depends on them.
    classKey_ = kHkeyClassesRoot;
    valueType_ = kRegSz;
    valueKey_.clear();
    sectionKey_ = verbKey;
    Value(verbs[i + 1]);
    sectionKey_ = verbKey + u"\\command";
    Value(verbs[i + 2]);
  }
}

}  // namespace vantorel
