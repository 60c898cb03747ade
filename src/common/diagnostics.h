#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace dunefold {

// Failures that the program contains and goes on from, where the user wants no message
// box (a control whose saved value could not be restored), are still told: to stderr,
// and on Windows to the debugger's output as well, so that nothing fails unseen.
void ReportDiagnostic(std::string_view what) noexcept;

// Tells a failure that the caller goes on from while the user is shown nothing, as
// "WHAT: MESSAGE"; a success tells nothing.
void ReportIfFailed(const Status& status, std::string_view what) noexcept;

// Where ReportDiagnostic sends its texts; a test takes them to see that a failure is
// told. An empty sink restores the system's. Returns the sink that was in place.
using DiagnosticSink = std::function<void(std::string_view)>;
DiagnosticSink SetDiagnosticSink(DiagnosticSink sink);

// The system's sink: one line on stderr; on Windows also OutputDebugString, since the
// desktop program has no console to write to.
void WriteSystemDiagnostic(std::string_view what);

// Tells "WHAT failed: REASON"; WHAT comes from `describe`, which may fail in turn (it
// names controls through their views), and then the reason is told alone.
template <typename Describe>
void ReportFailureOf(Describe& describe, std::string_view reason) noexcept {
  try {
    ReportDiagnostic(std::string(describe()) + " failed: " + std::string(reason));
  } catch (...) {
    ReportDiagnostic(reason);
  }
}

// Runs a step whose failure ends that step only: whatever it throws is caught and told
// (see ReportFailureOf), and the caller goes on with its next step.
template <typename Step, typename Describe>
void RunContained(Step&& step, Describe&& describe) noexcept {
  try {
    step();
  } catch (const std::exception& e) {
    ReportFailureOf(describe, e.what());
  } catch (...) {
    ReportFailureOf(describe, "an exception of unknown type");
  }
}

}  // namespace dunefold
