#pragma once

#include <optional>
#include <string>
#include <utility>

namespace dunefold {

// A value, or the text that tells the user why there is none.
template <typename T>
class Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}  // implicit, so a function can return its value
  static Outcome Failure(std::string error) { return Outcome(std::nullopt, std::move(error)); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const std::string& error() const { return error_; }

 private:
  Outcome(std::nullopt_t, std::string error) : error_(std::move(error)) {}
  std::optional<T> value_;
  std::string error_;
};

}  // namespace dunefold
