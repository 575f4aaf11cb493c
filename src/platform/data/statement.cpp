#include "platform/data/statement.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "platform/automation/safe_array.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/data/data_error.hpp"
#include "platform/text/code_page.hpp"
#include "platform/text/strings.hpp"
#include "platform/text/unicode.hpp"

namespace vantorel::data {

namespace {

constexpr std::size_t kChunkUnits = 2048;

Variant integerVariant(std::int64_t v) {
  if (v >= std::numeric_limits<std::int16_t>::min() &&
      v <= std::numeric_limits<std::int16_t>::max()) {
    return Variant(static_cast<std::int16_t>(v));
  }
  if (v >= std::numeric_limits<std::int32_t>::min() &&
      v <= std::numeric_limits<std::int32_t>::max()) {
    return Variant(static_cast<std::int32_t>(v));
  }
  const bool negative = v < 0;
  const UInt128 magnitude = negative ? static_cast<UInt128>(-(v + 1)) + 1 : static_cast<UInt128>(v);
  return Variant(Decimal::fromMagnitude(magnitude, 0, negative));
}

// Drivers send exact numbers as plain "-123.4500"; they become Decimals, whatever the locale.
// Nothing when the text is no such number. A plain number a Decimal cannot hold exactly (more
// digits than 96 bits, a finer scale than 28) sets tooLong instead.
std::optional<Decimal> parseExact(std::u16string_view text, bool& tooLong) {
  tooLong = false;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::u16string digits;  // from the first nonzero one
  int scale = 0;
  bool point = false;
  bool any = false;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'.' && !point) {
      point = true;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    any = true;
    if (point) ++scale;
    if (digits.empty() && c == u'0') continue;
    digits.push_back(c);
  }
  if (!any) return std::nullopt;
  // Zeros that end the fraction carry no value; they go only when the rest would not fit.
  while ((digits.size() > 29 || scale > Decimal::kMaxScale) && scale > 0 && !digits.empty() &&
         digits.back() == u'0') {
    digits.pop_back();
    --scale;
  }
  if (digits.size() > 29 || scale > Decimal::kMaxScale) {
    tooLong = true;
    return std::nullopt;
  }
  UInt128 magnitude = 0;
  for (const char16_t c : digits) magnitude = magnitude * 10 + static_cast<unsigned>(c - u'0');
  if ((magnitude >> 96) != 0) {
    tooLong = true;
    return std::nullopt;
  }
  return Decimal::fromMagnitude(magnitude, static_cast<std::uint8_t>(scale), negative);
}

Variant numericVariant(const std::u16string& text) {
  bool tooLong = false;
  if (const auto exact = parseExact(text, tooLong)) return Variant(*exact);
  // Beyond a Decimal the driver's text is the only exact form left.
  if (tooLong) return Variant(text);
  // "NaN", "Infinity" and exponent forms.
  const std::string narrow = toUtf8(text);
  double value = 0;
  const auto [end, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  if (ec == std::errc() && end == narrow.data() + narrow.size()) return Variant(value);
  return Variant(text);
}

// An integer the driver gave as text: the same Variant a signed read gives where it fits.
Variant integerTextVariant(const std::u16string& text) {
  bool tooLong = false;
  const auto exact = parseExact(text, tooLong);
  if (!exact || exact->scale != 0) return numericVariant(text);
  const UInt128 magnitude = exact->magnitude();
  constexpr auto kMax = static_cast<UInt128>(std::numeric_limits<std::int64_t>::max());
  if (magnitude <= kMax) {
    const auto v = static_cast<std::int64_t>(magnitude);
    return integerVariant(exact->negative ? -v : v);
  }
  return Variant(*exact);
}

// Reads fixed-width digits at text[i...]; false when any is not a digit.
bool readDigits(std::u16string_view text, std::size_t& i, std::size_t count, int& out) {
  if (i + count > text.size()) return false;
  out = 0;
  for (std::size_t end = i + count; i < end; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    out = out * 10 + (text[i] - u'0');
  }
  return true;
}

// "HH:MM[:SS][.fraction]" from text[i] to its end, the hour of one or two digits. A fraction
// of zeros is no fraction; any other one, or a part out of a day's range, is refused.
bool readTimeOfDay(std::u16string_view text, std::size_t i, int& hour, int& minute, int& second) {
  const std::size_t colon = text.find(u':', i);
  if (colon == std::u16string_view::npos || colon - i < 1 || colon - i > 2) return false;
  if (!readDigits(text, i, colon - i, hour) || !readDigits(text, ++i, 2, minute)) return false;
  second = 0;
  if (i < text.size() && text[i] == u':' && !readDigits(text, ++i, 2, second)) return false;
  if (i < text.size() && text[i] == u'.') {
    if (++i == text.size()) return false;
    for (; i < text.size(); ++i) {
      if (text[i] != u'0') return false;
    }
  }
  return i == text.size() && hour <= 23 && minute <= 59 && second <= 59;
}

// Dates and times come as the server's text, so that what a Date cannot hold stays exact: a
// fraction of a second, MariaDB's TIME of 838 hours or below zero, a year before 100, MariaDB's
// zero date. Plain values become Dates as a driver's own conversion made them.
Variant dateTimeVariant(std::u16string text, bool timeOnly) {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::size_t i = 0;
  bool plain;
  if (timeOnly) {
    plain = readTimeOfDay(text, 0, hour, minute, second);
  } else {
    plain = readDigits(text, i, 4, year) && i < text.size() && text[i] == u'-' &&
            readDigits(text, ++i, 2, month) && i < text.size() && text[i] == u'-' &&
            readDigits(text, ++i, 2, day);
    if (plain && i < text.size()) {
      // SQLite keeps whatever text it was given; ISO 8601's "T" is the common other form.
      plain =
          (text[i] == u' ' || text[i] == u'T') && readTimeOfDay(text, i + 1, hour, minute, second);
    }
  }
  if (plain) {
    if (const auto date = makeDate(year, month, day, hour, minute, second)) {
      return Variant::date(*date);
    }
  }
  return Variant(std::move(text));
}

}  // namespace

std::size_t wideTextLength(std::u16string_view buffer, std::size_t reportedUnits) noexcept {
  if (buffer.empty()) return 0;
  const std::size_t capacity = buffer.size() - 1;
  const std::size_t n = std::min(reportedUnits, capacity);
  if (buffer[n] == u'\0') return n;
  // The count fell short of the text: MariaDB Connector/ODBC 3.1 counts a unit whose low byte
  // is 0xD8..0xDB ("Ø", "Ù", many CJK letters) as a surrogate pair's lead and swallows the next.
  // NUL units inside the count are kept: a value may hold them, as one that driver wrote does.
  const std::size_t nul = buffer.find(u'\0', n);
  return nul == std::u16string_view::npos ? capacity : nul;
}

Statement::Statement(const Connection& connection)
    : dbc_(connection.handle()), link_(connection.link()) {
  if (!link_ || link_->lost()) {
    allocationFailure_ = connection.lostFailure();
    return;
  }
  if (Expected<OdbcHandle> handle = OdbcHandle::allocate(SQL_HANDLE_STMT, connection.handle())) {
    stmt_ = std::move(*handle);
  } else {
    allocationFailure_ = std::move(handle).failure();
    return;
  }
  // MariaDB Connector/ODBC 3.1 miscounts the wide text it converts (see wideTextLength): it
  // reads values short, cuts long ones without a word when the result holds long values, and
  // stores a NUL or worse after a wide parameter. The bytes of its connection's character set
  // come with exact counts. Its "collation sequence" names that set, asked of the driver alone.
  if (!containsNoCase(connection.properties().driverName, u"maodbc")) return;
  const std::u16string collation = connection.infoText(SQL_COLLATION_SEQ);
  if (startsWithNoCase(collation, u"utf8")) {
    textCodePage_ = kCodePageUtf8;
  } else if (startsWithNoCase(collation, u"latin1_")) {
    // MariaDB's latin1 is Windows-1252, the five bytes it leaves free included.
    textCodePage_ = kCodePageWindows1252;
  }
}

std::string Statement::encodeText(std::u16string_view text) const {
  return textCodePage_ == kCodePageUtf8 ? toUtf8(text) : encodeCodePage(text, textCodePage_);
}

std::u16string Statement::decodeText(std::string_view bytes) const {
  return textCodePage_ == kCodePageUtf8 ? fromUtf8(bytes) : decodeCodePage(bytes, textCodePage_);
}

Statement::~Statement() {
  // Closed first where the link still serves, so that a break found there marks it lost.
  closeCursor();
  stmt_.freeOnly();
}

Failure Statement::failure(std::u16string_view fallback) const {
  if (allocationFailure_) return *allocationFailure_;
  if (link_->lost()) return link_->lostFailure();
  // A server that ended the session says so in its own words (PostgreSQL's 57P01, say): the
  // driver's view of the connection decides whether anything more can be read.
  return link_->failureOf(SQL_HANDLE_STMT, stmt_.get(), dbc_, fallback);
}

Expected<> Statement::usable() const {
  if (allocationFailure_) return *allocationFailure_;
  if (link_->lost()) return link_->lostFailure();
  return {};
}

Expected<> Statement::check(SQLRETURN rc, std::u16string_view fallback) const {
  if ((succeeded(rc) || rc == SQL_NO_DATA) && !allocationFailure_) return {};
  return failure(fallback);
}

Expected<> Statement::execDirect(std::u16string_view sql) {
  const std::u16string text = withDriverSlack(sql);
  described_ = false;
  // A statement that touches no row answers SQL_NO_DATA; that is no failure.
  return call(
      [&](SQLHSTMT h) {
        return SQLExecDirectW(h, sqlText(text), static_cast<SQLINTEGER>(sql.size()));
      },
      u"the statement failed");
}

Expected<> Statement::prepare(std::u16string_view sql) {
  const std::u16string text = withDriverSlack(sql);
  described_ = false;
  return call(
      [&](SQLHSTMT h) {
        return SQLPrepareW(h, sqlText(text), static_cast<SQLINTEGER>(sql.size()));
      },
      u"the statement cannot be prepared");
}

Expected<> Statement::bindParameters(const std::vector<Variant>& values) {
  if (Expected<> ready = usable(); !ready) return ready;
  SQLFreeStmt(stmt_.get(), SQL_RESET_PARAMS);
  // Sized once: the driver keeps pointers into these buffers until the statement runs.
  parameters_.assign(values.size(), Parameter{});
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Variant& v = values[i];
    Parameter& p = parameters_[i];
    const auto number = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc;
    switch (v.type()) {
      case VarType::Byte:
      case VarType::Integer:
      case VarType::Long:
      case VarType::Boolean:
        p.integer = v.type() == VarType::Boolean ? (v.boolValue() ? 1 : 0) : toLong(v);
        rc = SQLBindParameter(stmt_.get(), number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                              &p.integer, 0, &p.indicator);
        break;
      case VarType::Single:
      case VarType::Double:
        p.real = toDouble(v);
        rc = SQLBindParameter(stmt_.get(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                              &p.real, 0, &p.indicator);
        break;
      default: {
        const bool isNull = v.isNull() || v.isEmpty();
        if (!isNull) p.text = v.isString() ? v.stringValue() : toString(v);
        if (textCodePage_ != 0) {
          // MariaDB's driver reads a wide parameter one unit past its end for each unit it
          // miscounts (see wideTextLength) and stores a NUL or worse after the text.
          p.bytes = encodeText(p.text);
          p.indicator = isNull ? SQL_NULL_DATA : static_cast<SQLLEN>(p.bytes.size());
          rc = SQLBindParameter(stmt_.get(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                std::max<SQLULEN>(p.bytes.size(), 1), 0, p.bytes.data(),
                                static_cast<SQLLEN>(p.bytes.size()), &p.indicator);
          break;
        }
        p.indicator =
            isNull ? SQL_NULL_DATA : static_cast<SQLLEN>(p.text.size() * sizeof(SQLWCHAR));
        rc = SQLBindParameter(stmt_.get(), number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                              std::max<SQLULEN>(p.text.size(), 1), 0, sqlText(p.text),
                              static_cast<SQLLEN>(p.text.size() * sizeof(SQLWCHAR)), &p.indicator);
        break;
      }
    }
    if (Expected<> bound = check(rc, u"a parameter cannot be bound"); !bound) return bound;
  }
  return {};
}

Expected<> Statement::execute() {
  described_ = false;
  return call([](SQLHSTMT h) { return SQLExecute(h); }, u"the statement failed");
}

Expected<SQLSMALLINT> Statement::columnCount() {
  SQLSMALLINT count = 0;
  if (Expected<> counted = call([&](SQLHSTMT h) { return SQLNumResultCols(h, &count); },
                                u"the result cannot be described");
      !counted) {
    return std::move(counted).failure();
  }
  return count;
}

Expected<std::span<const ColumnInfo>> Statement::columns() {
  if (described_) return std::span<const ColumnInfo>(columns_);
  if (Expected<> ready = usable(); !ready) return std::move(ready).failure();
  // psqlODBC asks the server to describe a statement that has not run yet.
  const ConnectionLink::Call watched(*link_);
  columns_.clear();
  const Expected<SQLSMALLINT> counted = columnCount();
  if (!counted) return counted.failure();
  const SQLSMALLINT count = *counted;
  for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
    std::u16string name(256, u'\0');
    SQLSMALLINT nameLength = 0;
    ColumnInfo info;
    SQLRETURN rc = SQLDescribeColW(
        stmt_.get(), i, sqlText(name), static_cast<SQLSMALLINT>(name.size()), &nameLength,
        &info.sqlType, &info.columnSize, &info.decimalDigits, &info.nullable);
    if (rc == SQL_SUCCESS_WITH_INFO && static_cast<std::size_t>(nameLength) >= name.size()) {
      name.assign(static_cast<std::size_t>(nameLength) + 1, u'\0');
      rc = SQLDescribeColW(stmt_.get(), i, sqlText(name), static_cast<SQLSMALLINT>(name.size()),
                           &nameLength, &info.sqlType, &info.columnSize, &info.decimalDigits,
                           &info.nullable);
    }
    if (Expected<> named = check(rc, u"a result column cannot be described"); !named) {
      return std::move(named).failure();
    }
    // A name holds no NUL, so its terminator ends it: the driver manager gives the byte count
    // of a name it converted from UTF-8, and MariaDB's driver counts short (see wideTextLength).
    name.resize(std::min(name.find(u'\0'), name.size() - 1));
    info.name = std::move(name);
    if (info.sqlType == SQL_BIGINT) info.isUnsigned = numericAttribute(i, SQL_DESC_UNSIGNED) != 0;
    columns_.push_back(std::move(info));
  }
  described_ = true;
  return std::span<const ColumnInfo>(columns_);
}

SQLLEN Statement::numericAttribute(SQLUSMALLINT column, SQLUSMALLINT field) {
  SQLLEN value = 0;
  // A failure is found out (a broken link marks the connection lost), and answered with 0.
  const Expected<> read = call(
      [&](SQLHSTMT h) { return SQLColAttributeW(h, column, field, nullptr, 0, nullptr, &value); },
      u"");
  return read ? value : 0;
}

std::u16string Statement::textAttribute(SQLUSMALLINT column, SQLUSMALLINT field) {
  std::u16string value(256, u'\0');
  SQLSMALLINT bytes = 0;
  const Expected<> read = call(
      [&](SQLHSTMT h) {
        return SQLColAttributeW(h, column, field, sqlText(value),
                                static_cast<SQLSMALLINT>(value.size() * sizeof(SQLWCHAR)), &bytes,
                                nullptr);
      },
      u"");
  if (!read) return {};
  // Ended by its terminator, as a column's name is.
  value.resize(std::min(value.find(u'\0'), value.size() - 1));
  return value;
}

Expected<bool> Statement::fetch() {
  if (Expected<> ready = usable(); !ready) return std::move(ready).failure();
  SQLRETURN rc;
  {
    const ConnectionLink::Call watched(*link_);
    rc = SQLFetch(stmt_.get());
  }
  if (rc == SQL_NO_DATA) return false;
  if (succeeded(rc) && !allocationFailure_) return true;
  return failure(u"a row cannot be read");
}

Expected<bool> Statement::fetchRow(std::vector<Variant>& row) {
  const Expected<std::span<const ColumnInfo>> described = columns();
  if (!described) return described.failure();
  const Expected<bool> fetched = fetch();
  if (!fetched || !*fetched) return fetched;
  const auto count = static_cast<SQLUSMALLINT>(described->size());
  row.clear();
  row.reserve(count);
  for (SQLUSMALLINT i = 1; i <= count; ++i) {
    Expected<Variant> value = this->value(i);
    if (!value) return std::move(value).failure();
    row.push_back(std::move(*value));
  }
  return true;
}

void Statement::closeCursor() noexcept {
  if (!usable()) return;
  SQLRETURN rc;
  {
    const ConnectionLink::Call watched(*link_);
    rc = SQLFreeStmt(stmt_.get(), SQL_CLOSE);
  }
  // Closing reads what is left of the result (MariaDB's driver does): a link that broke there
  // is found out now, before the next call goes over it, which that driver does not survive.
  if (!succeeded(rc)) static_cast<void>(failure(u"the result cannot be closed"));
}

Expected<std::u16string> Statement::textValue(SQLUSMALLINT column, bool& isNull) {
  // Most drivers give values from what they have already read, not all: a lost link answers
  // none, and the watch bounds the wait.
  if (Expected<> ready = usable(); !ready) return std::move(ready).failure();
  const ConnectionLink::Call watched(*link_);
  if (textCodePage_ != 0) return byteTextValue(column, isNull);
  std::u16string text;
  std::u16string chunk(kChunkUnits + 1, u'\0');
  isNull = false;
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc =
        SQLGetData(stmt_.get(), column, SQL_C_WCHAR, sqlText(chunk),
                   static_cast<SQLLEN>(chunk.size() * sizeof(SQLWCHAR)), &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!succeeded(rc)) return failure(u"a value cannot be read");
    if (indicator == SQL_NULL_DATA) {
      isNull = true;
      return std::u16string();
    }
    // A truncated part fills the buffer but for its terminator.
    const bool truncated = rc == SQL_SUCCESS_WITH_INFO &&
                           (indicator == SQL_NO_TOTAL ||
                            static_cast<std::size_t>(indicator) >= chunk.size() * sizeof(SQLWCHAR));
    const std::size_t units =
        truncated ? chunk.size() - 1
                  : wideTextLength(chunk, static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR));
    text.append(chunk, 0, units);
    if (!truncated) break;
  }
  return text;
}

Expected<std::u16string> Statement::byteTextValue(SQLUSMALLINT column, bool& isNull) {
  std::string bytes;
  // On the stack: values are read by the ten thousand (a catalogue, a row at a time), and a
  // buffer made for each would be allocated and cleared every time. The counts say what it holds.
  char chunk[kChunkUnits * 2 + 1];
  constexpr std::size_t kChunkBytes = sizeof chunk;
  isNull = false;
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(stmt_.get(), column, SQL_C_CHAR, chunk,
                                    static_cast<SQLLEN>(kChunkBytes), &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!succeeded(rc)) return failure(u"a value cannot be read");
    if (indicator == SQL_NULL_DATA) {
      isNull = true;
      return std::u16string();
    }
    const bool truncated =
        rc == SQL_SUCCESS_WITH_INFO &&
        (indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) >= kChunkBytes);
    bytes.append(chunk, truncated ? kChunkBytes - 1 : static_cast<std::size_t>(indicator));
    if (!truncated) break;
  }
  // Decoded whole: a character may straddle two parts.
  return decodeText(bytes);
}

Expected<Variant> Statement::binaryValue(SQLUSMALLINT column) {
  if (Expected<> ready = usable(); !ready) return std::move(ready).failure();
  const ConnectionLink::Call watched(*link_);
  std::vector<Variant> bytes;
  std::vector<unsigned char> chunk(kChunkUnits);
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(stmt_.get(), column, SQL_C_BINARY, chunk.data(),
                                    static_cast<SQLLEN>(chunk.size()), &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!succeeded(rc)) return failure(u"a value cannot be read");
    if (indicator == SQL_NULL_DATA) return Variant::null();
    const bool truncated =
        rc == SQL_SUCCESS_WITH_INFO &&
        (indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > chunk.size());
    const std::size_t count = truncated ? chunk.size() : static_cast<std::size_t>(indicator);
    for (std::size_t i = 0; i < count; ++i) bytes.emplace_back(static_cast<std::uint8_t>(chunk[i]));
    if (!truncated) break;
  }
  return Variant(SafeArray::fromValues(std::move(bytes), VarType::Byte));
}

namespace {

// Whether value() gives a column of the type as the text read: every type but those it converts
// (its cases).
bool readAsText(SQLSMALLINT type) {
  switch (type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_TYPE_TIME:
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return false;
    default:
      return true;
  }
}

}  // namespace

Expected<std::u16string> Statement::text(SQLUSMALLINT column) {
  // A catalogue's hundreds of thousands of values need no Variant made and let go a value.
  const Expected<std::span<const ColumnInfo>> described = columns();
  if (!described) return described.failure();
  const std::span<const ColumnInfo> info = *described;
  if (column < 1 || column > info.size() || readAsText(info[column - 1].sqlType)) {
    bool isNull = false;
    return textValue(column, isNull);
  }
  Expected<Variant> v = value(column);
  if (!v) return std::move(v).failure();
  return textOf(*v);
}

Expected<Variant> Statement::value(SQLUSMALLINT column) {
  const Expected<std::span<const ColumnInfo>> columnsRead = columns();
  if (!columnsRead) return columnsRead.failure();
  const std::span<const ColumnInfo> info = *columnsRead;
  if (Expected<> ready = usable(); !ready) return std::move(ready).failure();
  const ConnectionLink::Call watched(*link_);
  const bool described = column >= 1 && column <= info.size();
  const SQLSMALLINT type = described ? info[column - 1].sqlType : SQL_WVARCHAR;
  SQLLEN indicator = 0;
  bool isNull = false;
  if (readAsText(type)) {
    Expected<std::u16string> text = textValue(column, isNull);
    if (!text) return std::move(text).failure();
    return isNull ? Variant::null() : Variant(std::move(*text));
  }
  switch (type) {
    case SQL_BIT: {
      unsigned char bit = 0;
      const SQLRETURN rc = SQLGetData(stmt_.get(), column, SQL_C_BIT, &bit, 0, &indicator);
      if (!succeeded(rc) && rc != SQL_NO_DATA) return failure(u"a value cannot be read");
      return indicator == SQL_NULL_DATA ? Variant::null() : Variant(bit != 0);
    }
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: {
      // MariaDB gives an unsigned BIGINT of 2^63 and more to a signed read as -1 or the
      // smallest Int64, without a word: those columns are read as text.
      if (!described || !info[column - 1].isUnsigned) {
        std::int64_t v = 0;
        const SQLRETURN rc = SQLGetData(stmt_.get(), column, SQL_C_SBIGINT, &v, 0, &indicator);
        if (succeeded(rc)) return indicator == SQL_NULL_DATA ? Variant::null() : integerVariant(v);
      }
      // Out of the signed range (a driver that says so): the text, unsigned or not.
      const Expected<std::u16string> text = textValue(column, isNull);
      if (!text) return text.failure();
      return isNull ? Variant::null() : integerTextVariant(*text);
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: {
      double v = 0;
      const SQLRETURN rc = SQLGetData(stmt_.get(), column, SQL_C_DOUBLE, &v, 0, &indicator);
      if (!succeeded(rc) && rc != SQL_NO_DATA) return failure(u"a value cannot be read");
      if (indicator == SQL_NULL_DATA) return Variant::null();
      return type == SQL_REAL ? Variant(static_cast<float>(v)) : Variant(v);
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
      const Expected<std::u16string> text = textValue(column, isNull);
      if (!text) return text.failure();
      return isNull ? Variant::null() : numericVariant(*text);
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_TYPE_TIME: {
      Expected<std::u16string> text = textValue(column, isNull);
      if (!text) return std::move(text).failure();
      return isNull ? Variant::null() : dateTimeVariant(std::move(*text), type == SQL_TYPE_TIME);
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return binaryValue(column);
    default:
      break;
  }
  return Variant::null();  // not reached: readAsText takes every other type
}

std::u16string textOf(const Variant& value) {
  if (value.isNull() || value.isEmpty()) return {};
  return value.isString() ? value.stringValue() : toString(value);
}

std::int32_t integerOf(const Variant& value, std::int32_t fallback) {
  if (!value.isNumericType() && value.type() != VarType::Boolean) return fallback;
  const Expected<std::int32_t> number = tryToLong(value);
  return number ? *number : fallback;
}

}  // namespace vantorel::data
