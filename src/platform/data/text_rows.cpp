#include "platform/data/text_rows.hpp"

#include <algorithm>

namespace vantorel::data {

namespace {

// Larger values are read on their own: a buffer a column is allocated once, not a row.
constexpr SQLULEN kLargestBoundSize = 1024;

// Whether the driver's text of the column is what Statement::text gives, and its size is
// stated and modest. Integers' decimal text is the same either way; other numbers, dates and
// bits Statement::text converts itself.
bool bindable(const ColumnInfo& column) {
  if (column.columnSize == 0 || column.columnSize > kLargestBoundSize) return false;
  switch (column.sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
      return true;
    default:
      return false;
  }
}

}  // namespace

TextRows::TextRows(Statement& statement, std::size_t columns)
    : statement_(statement), columns_(columns) {
  const Expected<std::span<const ColumnInfo>> described = statement.columns();
  if (!described) {
    bindFailure_ = described.failure();
    return;
  }
  const std::span<const ColumnInfo> info = *described;
  const bool asBytes = statement.textCodePage() != 0;
  // The driver keeps the addresses bound: the list never grows past this.
  bound_.reserve(columns);
  for (std::size_t i = 0; i < std::min(columns, info.size()) && bindable(info[i]); ++i) {
    // Room for a sign and the terminator; four bytes or two units a character at most.
    const std::size_t characters = std::max<std::size_t>(info[i].columnSize, 20) + 2;
    Bound& bound = bound_.emplace_back();
    bound.buffer.resize(asBytes ? characters * 4 : characters * 2 * sizeof(SQLWCHAR));
    Expected<> bind = statement.call(
        [&](SQLHSTMT h) {
          return SQLBindCol(h, static_cast<SQLUSMALLINT>(i + 1), asBytes ? SQL_C_CHAR : SQL_C_WCHAR,
                            bound.buffer.data(), static_cast<SQLLEN>(bound.buffer.size()),
                            &bound.indicator);
        },
        u"a column cannot be bound");
    if (!bind) {
      bindFailure_ = std::move(bind).failure();
      return;
    }
  }
}

TextRows::~TextRows() {
  if (statement_.usable()) SQLFreeStmt(statement_.handle(), SQL_UNBIND);
}

void TextRows::decode(const Bound& bound, std::u16string& out) const {
  if (bound.indicator == SQL_NULL_DATA) {
    out.clear();
    return;
  }
  const auto length = static_cast<std::size_t>(bound.indicator);
  if (statement_.textCodePage() != 0) {
    out = statement_.decodeText(std::string_view(bound.buffer.data(), length));
    return;
  }
  const std::u16string_view units(reinterpret_cast<const char16_t*>(bound.buffer.data()),
                                  bound.buffer.size() / sizeof(SQLWCHAR));
  out.assign(units.substr(0, wideTextLength(units, length / sizeof(SQLWCHAR))));
}

Expected<bool> TextRows::next(std::span<std::u16string> row) {
  if (bindFailure_) return *bindFailure_;
  const Expected<bool> fetched = statement_.fetch();
  if (!fetched || !*fetched) return fetched;
  for (std::size_t i = 0; i < bound_.size(); ++i) {
    const Bound& bound = bound_[i];
    if (bound.indicator == SQL_NO_TOTAL ||
        (bound.indicator >= 0 &&
         static_cast<std::size_t>(bound.indicator) >= bound.buffer.size())) {
      return statement_.check(SQL_ERROR, u"a value is longer than its column's stated size")
          .failure();
    }
    decode(bound, row[i]);
  }
  for (std::size_t i = bound_.size(); i < columns_; ++i) {
    Expected<std::u16string> text = statement_.text(static_cast<SQLUSMALLINT>(i + 1));
    if (!text) return std::move(text).failure();
    row[i] = std::move(*text);
  }
  return true;
}

}  // namespace vantorel::data
