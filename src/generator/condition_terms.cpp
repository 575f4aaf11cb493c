/*
 * Splits a condition text into terms at commas, each term into parts at slashes, and the fourth
 * part into values at "|". The result is kept in parsed_ under the full text, so later calls with
 * the same text return the stored vector.
 */
#include "generator/condition_terms.hpp"

#include "platform/text/case_fold.hpp"
#include "platform/text/strings.hpp"

namespace vantorel {

namespace {

constexpr std::u16string_view kFunctionPrefix = u"function/";

ConditionTerm splitTerm(std::u16string raw) {
  ConditionTerm term;
  std::u16string_view text = trimBlanks(raw);
  if (text.size() >= kFunctionPrefix.size() &&
      equalsNoCase(text.substr(0, kFunctionPrefix.size()), kFunctionPrefix)) {
    term.function = true;
    text = trimBlanks(text.substr(kFunctionPrefix.size()));
  }
  // For example, "function/Fn/String/eq/a|b" gives function true, parts Fn, String, eq and a|b,
  // and values a and b.
  term.parts = split(text, u"/");
  if (term.parts.size() == 4) term.values = split(term.parts[3], u"|");
  term.raw = std::move(raw);
  return term;
}

}  // namespace

const std::vector<ConditionTerm>& ConditionTerms::of(std::u16string_view cond) {
  if (const auto kept = parsed_.find(cond); kept != parsed_.end()) return kept->second;
  std::vector<ConditionTerm> terms;
  for (std::u16string& raw : split(cond, u",")) terms.push_back(splitTerm(std::move(raw)));
  return parsed_.emplace(std::u16string(cond), std::move(terms)).first->second;
}

}  // namespace vantorel
