#pragma once
// A result read row after row as text, for a catalogue's tens of thousands of values. The
// leading columns of a stated, modest size go through buffers bound once, which the driver fills
// as it fetches the row; a value asked for on its own costs MariaDB's driver a conversion set up
// every time. The columns after them are read value by value, as ODBC allows after the bound
// ones.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/data/statement.hpp"

namespace vantorel::data {

class TextRows {
 public:
  // The first `columns` columns of the statement's result, which has been run. A column the
  // driver will not bind is the failure every next() returns.
  TextRows(Statement& statement, std::size_t columns);
  ~TextRows();
  TextRows(const TextRows&) = delete;
  TextRows& operator=(const TextRows&) = delete;

  // The next row's values, as Statement::text gives them (Null as ""), into `row`, which holds
  // `columns` strings; false after the last row. A bound value longer than the size the driver
  // stated fails rather than come back cut short.
  Expected<bool> next(std::span<std::u16string> row);

 private:
  struct Bound {
    std::vector<char> buffer;
    SQLLEN indicator = 0;
  };
  void decode(const Bound& bound, std::u16string& out) const;

  Statement& statement_;
  std::size_t columns_;
  std::vector<Bound> bound_;  // the leading columns', in order
  std::optional<Failure> bindFailure_;
};

}  // namespace vantorel::data
