#include "schema/model_values.hpp"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/text/case_fold.hpp"

namespace vantorel {

AGPField* fieldNamedExactly(AGPFields& fields, const std::u16string& name) {
  for (std::int32_t i = 0; i < fields.count(); ++i) {
    AGPField& field = fields.at(static_cast<std::size_t>(i));
    if (field.FldName() == name) return &field;
  }
  return nullptr;
}

std::vector<AGPField*> fieldsForColumns(AGPFields& fields,
                                        const std::vector<std::u16string>& columns) {
  const auto count = static_cast<std::size_t>(fields.count());
  std::vector<AGPField*> out(columns.size(), nullptr);
  std::vector<bool> taken(count, false);
  // Each name read once, and the exact ones found by the name: a walk over the fields for
  // every column read every field's name again for each.
  std::vector<std::u16string> names;
  names.reserve(count);
  std::unordered_map<std::u16string_view, std::vector<std::size_t>> byName;
  for (std::size_t i = 0; i < count; ++i) names.push_back(fields.at(i).FldName());
  for (std::size_t i = 0; i < count; ++i) byName[names[i]].push_back(i);
  // Exact names first, so that a case-only match never takes a field another column names.
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const auto named = byName.find(columns[c]);
    if (named == byName.end()) continue;
    for (const std::size_t i : named->second) {
      if (taken[i]) continue;
      taken[i] = true;
      out[c] = &fields.at(i);
      break;
    }
  }
  const std::unordered_set<std::u16string_view> columnNames(columns.begin(), columns.end());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (out[c]) continue;
    for (std::size_t i = 0; i < count; ++i) {
      if (taken[i] || !equalsNoCase(names[i], columns[c]) || columnNames.contains(names[i])) {
        continue;
      }
      taken[i] = true;
      out[c] = &fields.at(i);
      break;
    }
  }
  return out;
}

bool isTableOrView(const std::u16string& type) noexcept {
  return type == u"TABLE" || type == u"VIEW";
}

}  // namespace vantorel
