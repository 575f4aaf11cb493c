#pragma once
// One ODBC statement on a connection: run or prepare a text, bind parameters, describe the
// result's columns and read its rows as Variants.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.hpp"
#include "platform/base/expected.hpp"
#include "platform/data/connection.hpp"

namespace vantorel::data {

struct ColumnInfo {
  std::u16string name;
  SQLSMALLINT sqlType = 0;  // SQL_WVARCHAR, SQL_INTEGER, ...
  SQLULEN columnSize = 0;
  SQLSMALLINT decimalDigits = 0;
  SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
  // Asked of BIGINT columns only: the narrower integers fit a signed 64-bit read either way.
  bool isUnsigned = false;
};

class Statement {
 public:
  // A statement handle the driver manager does not give is no failure yet: every call through
  // the statement returns it. So does a connection whose link is lost (see ConnectionLink):
  // from then on no call through the statement reaches the driver.
  explicit Statement(const Connection& connection);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Expected<> execDirect(std::u16string_view sql);
  Expected<> prepare(std::u16string_view sql);
  // Binds the values to the markers in order: strings as wide text, numbers and Booleans as
  // themselves, Null and Empty as NULL, anything else as its text.
  Expected<> bindParameters(const std::vector<Variant>& values);
  Expected<> execute();

  Expected<SQLSMALLINT> columnCount();
  // The result's columns, described on first use after the statement was prepared or run.
  Expected<std::span<const ColumnInfo>> columns();
  // 0 and empty where the driver does not answer.
  SQLLEN numericAttribute(SQLUSMALLINT column, SQLUSMALLINT field);
  std::u16string textAttribute(SQLUSMALLINT column, SQLUSMALLINT field);

  // False after the last row.
  Expected<bool> fetch();
  // The column's value in the current row (columns from 1, read in increasing order).
  Expected<Variant> value(SQLUSMALLINT column);
  // textOf(value(column)), read straight into the text where the value is text.
  Expected<std::u16string> text(SQLUSMALLINT column);
  // Fetches the next row and reads every column of it, in order (as some drivers require),
  // into row; false after the last row.
  Expected<bool> fetchRow(std::vector<Variant>& row);
  void closeCursor() noexcept;

  SQLHSTMT handle() const noexcept { return stmt_.get(); }
  // The code page in which character data goes to and from the driver, as SQL_C_CHAR; 0 where
  // it goes as wide text. Not 0 for MariaDB's driver (see the constructor): a caller that binds
  // its own text parameters binds encodeText(text) as SQL_C_CHAR there.
  int textCodePage() const noexcept { return textCodePage_; }
  std::string encodeText(std::u16string_view text) const;
  // The driver's bytes of text in textCodePage() (not 0), decoded.
  std::u16string decodeText(std::string_view bytes) const;
  // The statement's diagnostics unless the call succeeded (SQL_NO_DATA counts as success).
  Expected<> check(SQLRETURN rc, std::u16string_view fallback) const;
  // Calls the driver with the statement's handle, as a call the link watches, and checks the
  // answer; refused without a call once the link is lost.
  template <typename DriverCall>
  Expected<> call(DriverCall&& driverCall, std::u16string_view fallback) {
    if (Expected<> ready = usable(); !ready) return ready;
    SQLRETURN rc;
    {
      const ConnectionLink::Call watched(*link_);
      rc = driverCall(stmt_.get());
    }
    return check(rc, fallback);
  }
  // The failure every call gets when the statement cannot be used (no handle, a lost link).
  Expected<> usable() const;

 private:
  struct Parameter {
    std::u16string text;
    std::string bytes;  // the text in textCodePage(), where the driver is given that
    std::int64_t integer = 0;
    double real = 0;
    SQLLEN indicator = 0;
  };

  Expected<std::u16string> textValue(SQLUSMALLINT column, bool& isNull);
  Expected<std::u16string> byteTextValue(SQLUSMALLINT column, bool& isNull);
  Expected<Variant> binaryValue(SQLUSMALLINT column);
  Failure failure(std::u16string_view fallback) const;

  SQLHDBC dbc_;
  std::shared_ptr<ConnectionLink> link_;
  OdbcHandle stmt_;
  std::optional<Failure> allocationFailure_;
  int textCodePage_ = 0;
  std::vector<Parameter> parameters_;
  std::vector<ColumnInfo> columns_;
  bool described_ = false;
};

// The length in units of a wide text a driver wrote into the buffer (its last unit kept for the
// terminator), given the length the driver reported: the terminator decides where the count
// falls short of it.
std::size_t wideTextLength(std::u16string_view buffer, std::size_t reportedUnits) noexcept;

// Text of a column read as a string; empty for Null.
std::u16string textOf(const Variant& value);
// An integer column; the fallback for Null or non-numbers.
std::int32_t integerOf(const Variant& value, std::int32_t fallback = 0);

}  // namespace vantorel::data
