/*
 * Turns column type codes into field rules. adoTypeRule sorts an ADO code into a numeric, date or
 * text group, each with its literal quote. daoTypeRule looks a DAO code up in a fixed table of ADO
 * counterparts and quotes. daoFieldAttributes folds a DAO definition's attribute bits and Required
 * flag into ADO attribute bits.
 */
#include "fields/type_rules.hpp"

#include "fields/field_types.hpp"

namespace vantorel {

namespace {

struct AccessMapping {
  std::int16_t daoType;
  AccessTypeRule rule;
};

// Each DAO code appears once; codes not listed, such as 13, 14 or 17, get the default rule. Code 9
// is listed but unsupported, with a null quote.
constexpr AccessMapping kDaoTypes[] = {
    {1, {adoType::kBoolean, true, u""}},        {2, {adoType::kUnsignedTinyInt, true, u""}},
    {3, {adoType::kSmallInt, true, u""}},       {4, {adoType::kInteger, true, u""}},
    {5, {adoType::kCurrency, true, u""}},       {6, {adoType::kSingle, true, u""}},
    {7, {adoType::kDouble, true, u""}},         {8, {adoType::kDBTimeStamp, true, u"#"}},
    {9, {adoType::kBinary, false, nullptr}},    {10, {adoType::kVarWChar, true, u"'"}},
    {11, {adoType::kLongVarBinary, true, u""}}, {12, {adoType::kLongVarWChar, true, u"'"}},
    {15, {adoType::kGuid, true, u"'"}},         {16, {adoType::kBigInt, true, u""}},
    {18, {adoType::kChar, true, u"'"}},         {19, {adoType::kNumeric, true, u""}},
    {20, {adoType::kNumeric, true, u""}},       {21, {adoType::kDouble, true, u""}},
    {22, {adoType::kDBTimeStamp, true, u"#"}},  {23, {adoType::kDBTimeStamp, true, u"#"}},
};

}  // namespace

OdbcTypeRule adoTypeRule(std::int16_t type) {
  using namespace adoType;
  if (isOneOf(type, {kBigInt, kBoolean, kCurrency, kDecimal, kDouble, kInteger, kNumeric, kSingle,
                     kSmallInt, kTinyInt, kUnsignedBigInt, kUnsignedInt, kUnsignedSmallInt,
                     kUnsignedTinyInt, kVarNumeric})) {
    return {true, LiteralQuote::None};
  }
  if (isOneOf(type, {kDate, kDBDate, kDBTime, kDBTimeStamp})) return {true, LiteralQuote::Date};
  if (isOneOf(type, {kBSTR, kChar, kLongVarChar, kLongVarWChar, kVarChar, kVarWChar, kWChar, kGuid,
                     kLongVarBinary, kVarBinary})) {
    return {true, LiteralQuote::Text};
  }
  // A code outside the three groups is unsupported and leaves quotes alone.
  return {false, std::nullopt};
}

AccessTypeRule daoTypeRule(std::int16_t daoType) {
  for (const AccessMapping& m : kDaoTypes) {
    if (m.daoType == daoType) return m.rule;
  }
  // No match gives the default rule: ADO type -1, unsupported, null quote.
  return {};
}

std::int32_t daoFieldAttributes(const AccessFieldDefinition& d) {
  std::int32_t bits = 0;
  // Plain assignment is enough because bits is still zero here. A fixed, auto-numbered, required
  // column ends with kAdoFldFixed alone.
  if ((d.Attributes & kDaoFixedField) == kDaoFixedField) bits = kAdoFldFixed;
  if ((d.Attributes & kDaoAutoIncrField) != kDaoAutoIncrField) bits += kAdoFldUpdatable;
  if (!d.Required) bits += kAdoFldIsNullable;
  return bits;
}

}  // namespace vantorel
