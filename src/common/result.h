#pragma once

#include <optional>
#include <string>
#include <utility>

namespace dunefold {

// Success, or a failure with a text for the user. No exceptions cross into the UI.
// Never dropped unseen: a caller acts on the failure, or says why it need not.
class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status Failure(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& message() const { return message_; }

 private:
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}
  bool failed_ = false;
  std::string message_;
};

// A value, or the text that tells the user why there is none; as Status, never dropped
// unseen.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // implicit, so a function can return its value
  static Result Failure(std::string message) { return Result(std::nullopt, std::move(message)); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const std::string& message() const { return message_; }
  // The failure alone, for a caller that passes it on.
  Status status() const { return ok() ? Status() : Status::Failure(message_); }

 private:
  Result(std::nullopt_t, std::string message) : message_(std::move(message)) {}
  std::optional<T> value_;
  std::string message_;
};

}  // namespace dunefold
