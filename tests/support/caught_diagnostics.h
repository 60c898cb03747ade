#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/diagnostics.h"

namespace dunefold::testing {

// Takes what ReportDiagnostic tells while it lives, in place of the system's sink.
class CaughtDiagnostics {
 public:
  CaughtDiagnostics()
      : previous_(SetDiagnosticSink([this](std::string_view text) { lines.emplace_back(text); })) {}
  ~CaughtDiagnostics() { SetDiagnosticSink(std::move(previous_)); }
  CaughtDiagnostics(const CaughtDiagnostics&) = delete;
  CaughtDiagnostics& operator=(const CaughtDiagnostics&) = delete;

  std::vector<std::string> lines;

 private:
  DiagnosticSink previous_;
};

}  // namespace dunefold::testing
