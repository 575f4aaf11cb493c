#pragma once
// A transaction in which the server refuses every change, rolled back at its end on every path.
// Describing a user's query may have to run it; this is what it runs in.
#include "platform/base/expected.hpp"
#include "platform/data/connection.hpp"

namespace vantorel::data {

class ReadOnlyTransaction {
 public:
  // Fails, the connection as it was, when the server refuses to make the transaction read-only.
  static Expected<ReadOnlyTransaction> begin(Connection& connection);
  ~ReadOnlyTransaction();
  ReadOnlyTransaction(const ReadOnlyTransaction&) = delete;
  ReadOnlyTransaction& operator=(const ReadOnlyTransaction&) = delete;
  ReadOnlyTransaction(ReadOnlyTransaction&& other) noexcept;
  ReadOnlyTransaction& operator=(ReadOnlyTransaction&&) = delete;

 private:
  explicit ReadOnlyTransaction(Connection& connection) : connection_(&connection) {}
  Expected<> start();
  void end() noexcept;

  Connection* connection_;  // null once moved from
  bool sqlite_ = false;
  bool sqliteWasQueryOnly_ = false;
};

}  // namespace vantorel::data
