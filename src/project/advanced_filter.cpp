/*
 * Loads the advanced filter definitions from the current user's registry into an AGPFilter. Each
 * subkey of the AdvancedFilters key is a group, and each subkey of a group is an option with
 * EvalString and Order values. tryLoad rebuilds groupNames_ and a flat options_ array in which
 * each group's options sit together, sorted by Order and then renumbered from 1. The lookups match
 * the group name ignoring case and scan that array only up to optionTotal_. SharedFilter creates
 * one filter per session on demand; the lookups find nothing until it has been loaded.
 */
#include "project/advanced_filter.hpp"

#include <cmath>
#include <optional>
#include <utility>

#include "foundation/engine_session.hpp"
#include "foundation/reg_values.hpp"
#include "foundation/settings_key.hpp"
#include "platform/automation/class_info.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/text/case_fold.hpp"

namespace vantorel {

namespace {

// The subkey names of key in the current user's hive; nothing when there are none or the store
// cannot be read.
std::vector<std::u16string> subkeysOf(cRegistry& registry, const std::u16string& key) {
  // The hive and key are set on the shared registry object before every read, since this is called
  // for the root and again for each group.
  registry.ClassKey(kHkeyCurrentUser);
  registry.SectionKey(key);
  Expected<std::vector<std::u16string>> names = registry.trySectionNames();
  return names ? std::move(*names) : std::vector<std::u16string>();
}

// Reads one value of an option; a conversion that fails names the option and value, so that a
// broken definition can be found.
template <class T>
Expected<T> readOptionValue(EngineSession& session, const std::u16string& optionKey,
                            const std::u16string& group, const std::u16string& option,
                            const char16_t* valueName, Expected<T> (*convert)(const Variant&)) {
  // A read failure is returned unchanged; only a conversion failure gets the suffix, e.g. ': the
  // "Order" value of advanced filter Dates\Recent'.
  const Expected<Variant> value = tryGetRegValue(session, u"HKCU", optionKey, valueName);
  if (!value) return value.failure();
  Expected<T> converted = convert(*value);
  if (!converted) {
    converted.failure().text += u": the \"" + std::u16string(valueName) +
                                u"\" value of advanced filter " + group + u"\\" + option;
  }
  return converted;
}

std::optional<double> numberOf(const Variant& v) {
  const Expected<double> number = tryToDouble(v);
  return number ? std::optional<double>(*number) : std::nullopt;
}

std::optional<std::u16string> textOf(const Variant& v) {
  Expected<std::u16string> text = tryToString(v);
  return text ? std::optional<std::u16string>(std::move(*text)) : std::nullopt;
}

}  // namespace

AGPFilter::AGPFilter(Ref<EngineSession> session) : session_(std::move(session)) {}

AGPFilter::AGPFilter(OwnedBy owner) noexcept : session_(owner.session) {}

const ClassInfo& AGPFilter::classInfo() const noexcept {
  return MemberTable<AGPFilter>::get(u"AGPFilter");
}

std::u16string AGPFilter::registryKey() {
  return productRegRoot() + u"\\AdvancedFilters";
}

std::u16string AGPFilter::groupName(const Variant& order) const {
  const std::optional<double> d = numberOf(order);
  // A NaN fails !(*d > 0). For 2.5, nearbyint gives 2 under the default rounding; 0.4 passes this
  // range check but rounds to 0 and is refused below.
  if (!d || !(*d > 0) || *d > groupCount_) return {};
  // The number picks its group as an array index would, rounded half to even; what rounds to
  // 0 has no group.
  const auto index = static_cast<std::int64_t>(std::nearbyint(*d));
  if (index < 1 || static_cast<std::size_t>(index) > groupNames_.size()) return {};
  return groupNames_[static_cast<std::size_t>(index - 1)];
}

std::int32_t AGPFilter::optionCount(const Variant& groupName) const {
  const std::optional<std::u16string> group = textOf(groupName);
  if (!group) return 0;
  std::int32_t n = 0;
  // The bound is optionTotal_ and not options_.size(), since a load that failed part way leaves
  // options_ resized for a group that was never counted.
  for (std::int32_t i = 0; i < optionTotal_; ++i) {
    if (equalsNoCase(options_[static_cast<std::size_t>(i)].GroupName, *group)) ++n;
  }
  return n;
}

const FilterOption* AGPFilter::findOption(const Variant& groupName, const Variant& order) const {
  const std::optional<std::u16string> group = textOf(groupName);
  const std::optional<double> d = numberOf(order);
  if (!group || !d) return nullptr;
  for (std::int32_t i = 0; i < optionTotal_; ++i) {
    const FilterOption& option = options_[static_cast<std::size_t>(i)];
    // Order is compared exactly, so 2.0 finds the second option after a load but 2.5 finds none;
    // the first match wins.
    if (static_cast<double>(option.Order) == *d && equalsNoCase(option.GroupName, *group)) {
      return &option;
    }
  }
  return nullptr;
}

std::u16string AGPFilter::optionName(const Variant& groupName, const Variant& order) const {
  const FilterOption* option = findOption(groupName, order);
  return option ? option->OptionName : std::u16string();
}

std::u16string AGPFilter::expression(const Variant& groupName, const Variant& order) const {
  const FilterOption* option = findOption(groupName, order);
  return option ? option->EvalString : std::u16string();
}

std::vector<FilterOption> AGPFilter::options() const {
  return {options_.begin(), options_.begin() + optionTotal_};
}

void AGPFilter::load() {
  // Raises the failure that tryLoad would return.
  if (Expected<> read = tryLoad(); !read) read.failure().raise();
}

Expected<> AGPFilter::tryLoad() {
  // Everything is cleared first, so an empty store leaves an empty filter; a failure part way
  // keeps the groups read so far, with optionTotal_ counting only finished groups.
  groupCount_ = 0;
  optionTotal_ = 0;
  groupNames_.clear();
  options_.clear();

  const std::u16string root = registryKey();
  cRegistry& registry = session_.get().registry;
  const std::vector<std::u16string> groups = subkeysOf(registry, root);
  if (groups.empty()) return {};
  groupCount_ = static_cast<std::int32_t>(groups.size());
  groupNames_.assign(groups.size(), std::u16string());

  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::u16string& group = groups[g];
    groupNames_[g] = group;
    const std::u16string groupKey = root + u"\\" + group;
    const std::vector<std::u16string> names = subkeysOf(registry, groupKey);
    // A group with no options keeps its name and count.
    if (names.empty()) continue;

    // Index in options_ where this group's options begin.
    const auto first = static_cast<std::size_t>(optionTotal_);
    const std::size_t n = names.size();
    options_.resize(first + n);
    for (std::size_t k = 0; k < n; ++k) {
      FilterOption& option = options_[first + k];
      const std::u16string optionKey = groupKey + u"\\" + names[k];
      option.GroupName = group;
      option.OptionName = names[k];
      Expected<std::u16string> expression =
          readOptionValue(session_.get(), optionKey, group, names[k], u"EvalString", &tryToString);
      // The first value that fails stops the whole load.
      if (!expression) return std::move(expression).failure();
      option.EvalString = std::move(*expression);
      const Expected<std::int32_t> order =
          readOptionValue(session_.get(), optionKey, group, names[k], u"Order", &tryToLong);
      if (!order) return order.failure();
      option.Order = *order;
    }

    // Exchanges only on a strictly greater Order: where options with equal Orders end up is
    // what templates have always been shown, so this exact sort is kept.
    for (std::size_t i = first; i + 1 < first + n; ++i) {
      // GroupName is the same throughout the group and is not swapped. Orders 3,1,2 become 1,3,2
      // after the first pass and 1,2,3 after the second.
      for (std::size_t j = i + 1; j < first + n; ++j) {
        FilterOption& a = options_[i];
        FilterOption& b = options_[j];
        if (a.Order > b.Order) {
          std::swap(a.OptionName, b.OptionName);
          std::swap(a.EvalString, b.EvalString);
          std::swap(a.Order, b.Order);
        }
      }
    }
    // Renumbering means Orders 5,10,20 become 1,2,3, so findOption with order k finds the k-th
    // option.
    for (std::size_t k = 0; k < n; ++k)
      options_[first + k].Order = static_cast<std::int32_t>(k + 1);
    optionTotal_ += static_cast<std::int32_t>(n);
  }
  return {};
}

AGPFilter& SharedFilter(EngineSession& session) {
  // The filter is created on the first call and stored in the session, and later calls return it;
  // it is not loaded here.
  if (!session.filter) session.filter = Ref<AGPFilter>(new AGPFilter(AGPFilter::OwnedBy{session}));
  return static_cast<AGPFilter&>(*session.filter);
}

}  // namespace vantorel
