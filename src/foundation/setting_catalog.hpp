#pragma once
// The declarations of one class's settings: name, data type and the four flags, in declaration
// order. Every object of the class shares its catalog and keeps only the values, so a model of
// thousands of fields does not carry a hundred declarations per field.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/name_slots.hpp"
#include "foundation/value_conversion.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

// Position of a setting in its bag: catalog rows first, in catalog order.
using SettingSlot = std::uint32_t;

// How a setting's value is read and written by the typed accessors; String for unknown names.
enum class SettingType : std::uint8_t { String, Boolean, Integer, Long, Single, Double, Variant };

SettingType settingTypeFromName(std::u16string_view dataType) noexcept;

// One row as a class's source code declares it.
struct SettingDecl {
  std::u16string_view name;
  std::u16string_view dataType;
  bool regSave;
  std::int32_t regFormat;
  bool fileSave;
  bool sync;
};

// One declaration as a bag holds it.
struct SettingRecord {
  std::u16string name;
  std::u16string dataType;
  std::int32_t regFormat = 0;
  bool regSave = false;
  bool fileSave = false;
  bool sync = false;
  SettingType type = SettingType::String;
  // What reading the setting by name converts its value by (ConvertSetting of dataType).
  SettingConversion conversion = SettingConversion::AsIs;

  SettingRecord() = default;
  explicit SettingRecord(const SettingDecl& d);
  SettingRecord(std::u16string name, std::u16string dataType, bool regSave, std::int32_t regFormat,
                bool fileSave, bool sync);
};

class SettingCatalog {
 public:
  SettingCatalog(std::initializer_list<SettingDecl> rows);
  SettingCatalog(const SettingCatalog&) = delete;
  SettingCatalog& operator=(const SettingCatalog&) = delete;

  SettingSlot size() const noexcept { return static_cast<SettingSlot>(rows_.size()); }
  const SettingRecord& operator[](SettingSlot slot) const noexcept { return rows_[slot]; }
  // Without regard to case.
  std::optional<SettingSlot> find(std::u16string_view name) const {
    return find(name, NameSlots::hashOf(name));
  }
  // The same, with the name's hash (NameSlots::hashOf) already taken.
  std::optional<SettingSlot> find(std::u16string_view name, std::uint64_t hash) const {
    return byName_.find(name, hash,
                        [this](SettingSlot s) -> const std::u16string& { return rows_[s].name; });
  }

  // The row last found for a name at that address, when the name is the row's exactly: a
  // script's literal keeps its text in one place, so the objects of a class read by the same
  // call site skip the hash. The caller still checks the row is live in its bag.
  std::optional<SettingSlot> hintFor(std::u16string_view name) const noexcept {
    const std::uint64_t hint = hints_[hintIndex(name.data())].load(std::memory_order_relaxed);
    const auto row = static_cast<SettingSlot>(hint & kHintRowMask);
    if ((hint >> kHintRowBits) != addressBits(name.data()) || row >= size() ||
        !isNameOf(row, name)) {
      return std::nullopt;
    }
    return row;
  }
  void rememberHint(std::u16string_view name, SettingSlot row) const noexcept {
    if (row > kHintRowMask || !isNameOf(row, name)) return;
    hints_[hintIndex(name.data())].store(addressBits(name.data()) << kHintRowBits | row,
                                         std::memory_order_relaxed);
  }

  // A row's name in UTF-8, as a project file writes it and a saved file reads it back.
  const std::string& utf8Name(SettingSlot slot) const noexcept { return utf8Names_[slot]; }
  // The row whose UTF-8 name is exactly that (case as declared); nullopt for any other text.
  std::optional<SettingSlot> findUtf8(std::string_view name) const;

 private:
  static constexpr unsigned kHintRowBits = 16;
  static constexpr std::uint64_t kHintRowMask = (std::uint64_t{1} << kHintRowBits) - 1;
  static constexpr unsigned kHintBits = 8;
  static std::uint64_t addressBits(const char16_t* text) noexcept {
    return reinterpret_cast<std::uintptr_t>(text) & ((std::uint64_t{1} << (64 - kHintRowBits)) - 1);
  }
  static std::size_t hintIndex(const char16_t* text) noexcept {
    return static_cast<std::size_t>(
        (reinterpret_cast<std::uintptr_t>(text) * 0x9E3779B97F4A7C15ull) >> (64 - kHintBits));
  }
  bool isNameOf(SettingSlot row, std::u16string_view name) const noexcept {
    const std::u16string& own = rows_[row].name;
    return own.size() == name.size() &&
           std::memcmp(own.data(), name.data(), name.size() * sizeof(char16_t)) == 0;
  }

  std::vector<SettingRecord> rows_;
  // Shared by every bag of the class, on any thread: each hint is one word, read and written
  // whole, and only ever a hint.
  mutable std::array<std::atomic<std::uint64_t>, std::size_t{1} << kHintBits> hints_{};
  NameSlots byName_;
  std::vector<std::string> utf8Names_;
  std::unordered_map<std::string_view, SettingSlot> byUtf8Name_;
};

}  // namespace vantorel
