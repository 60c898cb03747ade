#pragma once

#include <string>
#include <utility>

namespace dunefold {

// Success, or a failure with a text for the user. No exceptions cross into the UI.
class Status {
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

}  // namespace dunefold
