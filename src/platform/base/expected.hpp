#pragma once
// A result that is a value or the failure that kept it from being made, for failures that are
// ordinary (a file that does not load, a check that does not pass) and that the caller reports
// in its own words. The failure is what an AutomationError carries: a text and a number. Every
// layer returns it, so it sits below them all and links nothing: raising a failure as a script
// error is the automation library's (automation_error.cpp), and a layer below that one cannot.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vantorel {

// Where in a file or a text a failure lies. Lines and columns count from 1 (columns in UTF-16
// code units); 0 when unknown.
struct SourcePlace {
  std::u16string file;  // empty for a text that is no file
  std::int64_t line = 0;
  std::int64_t column = 0;
  // Into the bytes read, when the place is known there; -1 otherwise.
  std::ptrdiff_t offset = -1;
};

struct Failure {
  std::u16string text;
  // What kind of failure it was, for callers that tell kinds apart; 0 when it has no number.
  std::int32_t number = 0;
  // The cause alone ("No space left on device"), for a caller that names the subject in its own
  // words; empty when the text says nothing more than its cause.
  std::u16string reason;
  // Where the fault lies, for a failure of a file's or a text's content.
  SourcePlace place;
  // Who reports it when it is raised as a script error (its Err.Source); empty for the engine.
  std::u16string source;

  // The text after its place: "FILE:L:C: text", leaving out what is unknown; without a file,
  // "line L, column C: text".
  std::u16string located() const {
    const auto number = [](std::int64_t n) {
      std::u16string digits;
      do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
      } while (n > 0);
      return digits;
    };
    if (place.file.empty()) {
      if (place.line <= 0) return text;
      return u"line " + number(place.line) + u", column " + number(place.column) + u": " + text;
    }
    if (place.line <= 0) return place.file + u": " + text;
    return place.file + u":" + number(place.line) + u":" + number(place.column) + u": " + text;
  }

  // Raises it as an AutomationError.
  [[noreturn]] void raise() const;
};

template <class T = void>
class [[nodiscard]] Expected {
 public:
  // NOLINTBEGIN(google-explicit-constructor): a value or a failure returns as itself.
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Expected(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}
  // NOLINTEND(google-explicit-constructor)

  bool ok() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  // The value; a failure raises as an AutomationError.
  T& value() & {
    if (!ok()) failure().raise();
    return std::get<0>(state_);
  }
  const T& value() const& {
    if (!ok()) failure().raise();
    return std::get<0>(state_);
  }
  // By value: a range-for over a temporary's value() would otherwise walk a dangling reference.
  T value() && { return std::move(value()); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Only when !ok().
  Failure& failure() & { return std::get<1>(state_); }
  const Failure& failure() const& { return std::get<1>(state_); }
  Failure&& failure() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, Failure> state_;
};

// Success carries nothing; default-constructed it is a success.
template <>
class [[nodiscard]] Expected<void> {
 public:
  Expected() = default;
  Expected(Failure failure)
      : failure_(std::move(failure)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const noexcept { return !failure_; }
  explicit operator bool() const noexcept { return ok(); }

  // Raises the failure as an AutomationError; nothing on success.
  void value() const {
    if (failure_) failure_->raise();
  }

  // Only when !ok().
  Failure& failure() & { return *failure_; }
  const Failure& failure() const& { return *failure_; }
  Failure&& failure() && { return std::move(*failure_); }

 private:
  std::optional<Failure> failure_;
};

}  // namespace vantorel
