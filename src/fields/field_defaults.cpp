// AGPField's type-driven defaults: the generation settings a field gets once its type is known.
#include <unordered_map>

#include "fields/field.hpp"
#include "fields/field_inputs.hpp"
#include "fields/field_settings.hpp"
#include "fields/field_types.hpp"
#include "foundation/captions.hpp"
#include "foundation/script_text.hpp"
#include "foundation/sql_quoting.hpp"
#include "platform/automation/variant_convert.hpp"

namespace vantorel {

namespace {

Variant integer(std::int16_t v) {
  return Variant(v);
}
// The words the defaults write are the same for every field: each is made once a thread and then
// shared (a string is immutable and counted, and the count is its thread's), which spares the
// model of a large database an allocation a word and field.
const Variant& text(const char16_t* v) {
  // Entries are keyed by the literal's address and never erased, so each returned reference stays
  // valid for the thread's life; the caller's assignment copies the shared string into the
  // setting.
  thread_local std::unordered_map<const char16_t*, Variant> made;
  return made.try_emplace(v, v).first->second;
}

bool isDateTime(std::int16_t type) {
  using namespace adoType;
  // kDBTime is not among these; SetFldValidateDefault gives it its own TIME rule.
  return isOneOf(type, {kDate, kDBDate, kDBTimeStamp, kDateTimeOffset});
}

bool isKnownDateFormat(std::int16_t format) {
  // Only 5, 6 and 7 are formats SetFldValidateDefault maps to a rule, so only these also set the
  // display format in SetFldTagDefault.
  return format >= 5 && format <= 7;
}

}  // namespace

// Runs in three phases: convert every setting that this call or its helpers read, then write the
// fixed defaults, then run the type-driven helpers. The helpers read settings written here, so the
// order of the calls matters.
Expected<> AGPField::LoadFldDefault(const NewFieldDefaults& defaults) {
  using namespace adoType;
  AGProperties& bag = properties();
  // Every input is read before the first write: a value that does not convert refuses the
  // whole call and leaves the field as it was.
  std::u16string name;
  std::int16_t type = 0;
  bool supported = false;
  bool autoIncrement = false;
  std::int32_t attributes = 0;
  bool hasCaption = false;
  Variant var;
  if (Expected<> read = readFieldInputs([&] {
        name = toString(bag.setting(kFldName));
        type = toInteger(bag.setting(kFldType));
        supported = toBool(bag.setting(kFldSupport));
        autoIncrement = toBool(bag.setting(kFldAutoIncrement));
        attributes = toLong(bag.setting(kFldAttribute));
        // The value is discarded; reading it here means SetFldValidateDefault's toBool cannot
        // raise after writing has begun.
        static_cast<void>(toBool(bag.setting(kFldReq)));
        // Only a text box takes its length from the size.
        if (!autoIncrement && isOneOf(type, {kVarChar, kVarWChar})) {
          // SetFldTagDefault reads the size only for these types, and only when the field is not
          // auto-increment, so the check mirrors that condition exactly.
          static_cast<void>(toLong(bag.setting(kFldSize)));
        }
        // Decided before any write, so an existing caption survives the NameToCaption default at
        // the end.
        hasCaption = !toString(bag.setting(kFldCaption)).empty();
        // GetVarName consults the session's reserved words and can raise, so it belongs to the
        // read phase.
        var = GetVarName(*session_, Variant(name), Variant(u"x_"));
      });
      !read) {
    return read;
  }
  // PostgreSQL's loader names every array type "array": shown as its text, never typed in.
  const Variant& typeName = bag.setting(kFldTypeName);
  const bool shownOnly = typeName.isString() && typeName.stringValue() == u"array";

  // A baseline that SetFldTagDefault replaces with "Date/Time" for a date field in a known format;
  // otherwise it stays.
  bag.setting(kFldFmtType) = text(u"None");
  bag.setting(kFldIncLeadDigit) = integer(-2);
  bag.setting(kFldUseParen) = integer(-2);
  bag.setting(kFldGpDigits) = integer(-2);
  bag.setting(kFldSelectType) = text(u"Values");
  // SetFldTagDefault may replace this with IMAGE for binary types.
  bag.setting(kFldViewTag) = text(u"FORMATTED TEXT");
  bag.setting(kFldTagAPrefix) = text(u"None");
  bag.setting(kFldRequired) = Variant(false);
  bag.setting(kFldPopCalendar) = Variant(false);
  bag.setting(kFldHtmlTagReadOnly) = Variant(false);
  bag.setting(kFldSrchOpr2) = text(u"");
  bag.setting(kFldOrderBy) = integer(0);
  bag.setting(kFldOrder) = text(u"");
  bag.setting(kFldGroupBy) = integer(0);
  bag.setting(kFldGroupByType) = text(u"");
  bag.setting(kFldGroupByInterval) = Variant(std::int32_t{0});
  bag.setting(kFldRowID) = integer(0);
  bag.setting(kFldColumnID) = integer(0);
  bag.setting(kFldColumnDateType) = text(u"");
  bag.setting(kFldColumnDateSelect) = Variant(false);
  bag.setting(kFldSummaryID) = integer(0);
  bag.setting(kFldSummaryType) = text(u"");
  bag.setting(kFldGenerate) = Variant(supported);
  bag.setting(kFldVar) = Variant(toString(var));
  // Long text and binary columns stay off the list page even when supported.
  bag.setting(kFldList) = Variant(
      supported && !isOneOf(type, {kLongVarWChar, kLongVarChar, kLongVarBinary, kVarBinary}));
  bag.setting(kFldEdit) = Variant(supported && !shownOnly);
  // An auto-increment or array column is never entered on the add page; otherwise adding follows
  // support.
  bag.setting(kFldAdd) = Variant(autoIncrement || shownOnly ? false : supported);
  // SQL Server says plainly which columns cannot be written (computed columns, timestamps).
  if (defaults.dbmsKind == kDbmsSqlServer &&
      (attributes & (kAdoFldUpdatable | kAdoFldUnknownUpdatable)) == 0 && !autoIncrement) {
    bag.setting(kFldAdd) = Variant(false);
    bag.setting(kFldEdit) = Variant(false);
  }
  bag.setting(kFldView) = Variant(supported);
  // Must run before SetFldBasicSearchDefault, which reads the HTML tag this writes.
  SetFldTagDefault(defaults.dbmsKind, defaults.dateFormat);
  SetFldValidateDefault(defaults.dateFormat);
  SetFldSrchOprDefault();
  ResetFldSearch();
  SetFldBasicSearchDefault();
  if (!hasCaption) bag.setting(kFldCaption) = Variant(NameToCaption(name));
  bag.setting(kFldRepeatColumns) = Variant(defaults.repeatColumns);
  return {};
}

void AGPField::SetFldTagDefault(std::int16_t dbmsKind, std::int16_t dateFormat) {
  using namespace adoType;
  AGProperties& bag = properties();
  // An auto-increment field gets no input tag, and returns before any size or type-based tag is
  // written.
  if (toBool(bag.setting(kFldAutoIncrement))) {
    bag.setting(kFldHtmlTag) = text(u"");
    return;
  }
  const std::int16_t type = toInteger(bag.setting(kFldType));
  if (type == kBoolean) {
    bag.setting(kFldHtmlTag) = text(u"CHECKBOX");
    // Access stores booleans as True/False; every other DBMS kind gets 1/0 pairs.
    bag.setting(kFldTagValues) = dbmsKind == kDbmsAccess
                                     ? text(u"\"True\",\"True\"\r\n\"False\",\"False\"")
                                     : text(u"\"1\",\"1\"\r\n\"0\",\"0\"");
  } else if (isOneOf(type, {kLongVarChar, kLongVarWChar, kXml})) {
    bag.setting(kFldHtmlTag) = text(u"TEXTAREA");
    bag.setting(kFldTagCols) = integer(35);
    bag.setting(kFldTagRows) = integer(4);
  } else if (isOneOf(type, {kVarChar, kVarWChar})) {
    bag.setting(kFldHtmlTag) = text(u"TEXT");
    bag.setting(kFldTagSize) = integer(30);
    // The size is read again here; LoadFldDefault already checked that it converts for these same
    // types.
    bag.setting(kFldTagMaxLength) = Variant(toLong(bag.setting(kFldSize)));
  } else if (isDateTime(type)) {
    bag.setting(kFldHtmlTag) = text(u"TEXT");
    // Any other format leaves the display format at the "None" written by LoadFldDefault.
    if (isKnownDateFormat(dateFormat)) {
      bag.setting(kFldFmtType) = text(u"Date/Time");
      bag.setting(kFldDtFormat) = integer(dateFormat);
    }
  } else if (type == kGuid) {
    bag.setting(kFldHtmlTag) = text(u"TEXT");
    bag.setting(kFldTagSize) = integer(38);
    // 38 characters hold a GUID in its braced text form.
    bag.setting(kFldTagMaxLength) = Variant(std::int32_t{38});
  } else if (isOneOf(type, {kLongVarBinary, kVarBinary})) {
    bag.setting(kFldHtmlTag) = text(u"FILE");
    bag.setting(kFldViewTag) = text(u"IMAGE");
    bag.setting(kFldTagSize) = integer(30);
    // The file link points at the field's own column.
    bag.setting(kFldHrefFld) = Variant(toString(bag.setting(kFldName)));
  } else {
    bag.setting(kFldHtmlTag) = text(u"TEXT");
    bag.setting(kFldTagSize) = integer(30);
  }
}

void AGPField::SetFldValidateDefault(std::int16_t dateFormat) {
  using namespace adoType;
  AGProperties& bag = properties();
  // A non-required field keeps the Required value its caller wrote (false from LoadFldDefault).
  if (toBool(bag.setting(kFldReq))) bag.setting(kFldRequired) = Variant(true);
  const std::int16_t type = toInteger(bag.setting(kFldType));
  if (isOneOf(type, {kBigInt, kInteger, kSmallInt, kTinyInt, kUnsignedBigInt, kUnsignedInt,
                     kUnsignedSmallInt, kUnsignedTinyInt})) {
    bag.setting(kFldValidate) = text(u"INTEGER");
  } else if (isOneOf(type, {kCurrency, kDecimal, kDouble, kNumeric, kSingle})) {
    bag.setting(kFldValidate) = text(u"FLOAT");
  } else if (isDateTime(type)) {
    // Formats outside 5 to 7 leave kFldValidate as it was.
    switch (dateFormat) {
      case 5:
        bag.setting(kFldValidate) = text(u"DATE");
        break;
      case 6:
        bag.setting(kFldValidate) = text(u"USDATE");
        break;
      case 7:
        bag.setting(kFldValidate) = text(u"EURODATE");
        break;
      default:
        break;
    }
  } else if (type == kDBTime) {
    bag.setting(kFldValidate) = text(u"TIME");
  } else if (type == kGuid) {
    bag.setting(kFldValidate) = text(u"GUID");
  }
}

void AGPField::SetFldSrchOprDefault() {
  using namespace adoType;
  const std::int16_t type = toInteger(properties().setting(kFldType));
  const bool textual =
      isOneOf(type, {kBSTR, kChar, kLongVarChar, kLongVarWChar, kVarChar, kVarWChar, kWChar});
  // Textual types search with LIKE; every other type, including unknown ones, uses equality.
  properties().setting(kFldSrchOpr) = text(textual ? u"LIKE" : u"=");
}

void AGPField::ResetFldSearch() {
  properties().setting(kFldSearch) = Variant(false);
}

void AGPField::SetFldBasicSearchDefault() {
  using namespace adoType;
  AGProperties& bag = properties();
  const std::int16_t type = toInteger(bag.setting(kFldType));
  const std::u16string tag = toString(bag.setting(kFldHtmlTag));
  // For example, a supported VarChar with tag TEXT is a basic search field. A Boolean is not: its
  // type is not textual, and its CHECKBOX tag would exclude it anyway.
  const bool basic =
      isOneOf(type, {kLongVarChar, kLongVarWChar, kVarChar, kVarWChar, kChar, kWChar}) &&
      toBool(bag.setting(kFldSupport)) && tag != u"SELECT" && tag != u"RADIO" && tag != u"CHECKBOX";
  bag.setting(kFldBasicSearch) = Variant(basic);
}

}  // namespace vantorel
