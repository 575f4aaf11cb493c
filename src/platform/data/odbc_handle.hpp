#pragma once
// One ODBC handle (environment, connection or statement), freed when its owner goes.
#include <utility>

#include "platform/base/expected.hpp"
#include "platform/data/odbc_api.hpp"

namespace vantorel::data {

class OdbcHandle {
 public:
  OdbcHandle() noexcept = default;
  // Allocates a handle of the type under the parent; the driver manager's refusal as a failure.
  static Expected<OdbcHandle> allocate(SQLSMALLINT type, SQLHANDLE parent);
  ~OdbcHandle() { reset(); }
  OdbcHandle(const OdbcHandle&) = delete;
  OdbcHandle& operator=(const OdbcHandle&) = delete;
  OdbcHandle(OdbcHandle&& other) noexcept
      : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}
  OdbcHandle& operator=(OdbcHandle&& other) noexcept {
    if (this != &other) {
      reset();
      type_ = other.type_;
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  SQLHANDLE get() const noexcept { return handle_; }
  SQLSMALLINT type() const noexcept { return type_; }
  explicit operator bool() const noexcept { return handle_ != SQL_NULL_HANDLE; }
  void reset() noexcept;
  // Frees a statement without closing its cursor first: closing may read what is left of a
  // result, which a lost link cannot give.
  void freeOnly() noexcept;

 private:
  SQLSMALLINT type_ = 0;
  SQLHANDLE handle_ = nullptr;
};

}  // namespace vantorel::data
