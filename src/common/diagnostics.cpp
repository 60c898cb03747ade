#include "common/diagnostics.h"

#include <mutex>
#include <string>
#include <utility>

namespace dunefold {

namespace {

std::mutex gSinkMutex;

DiagnosticSink& Sink() {
  static DiagnosticSink sink;
  return sink;
}

}  // namespace

void ReportDiagnostic(std::string_view what) noexcept {
  try {
    const std::lock_guard lock(gSinkMutex);
    if (const DiagnosticSink& sink = Sink())
      sink(what);
    else
      WriteSystemDiagnostic(what);
  } catch (...) {
    // Telling failed in turn (no memory left, a sink that throws): there is nobody left
    // to tell, and the failure it was to tell is contained by its caller already.
  }
}

void ReportIfFailed(const Status& status, std::string_view what) noexcept {
  if (status.ok()) return;
  try {
    ReportDiagnostic(std::string(what) + ": " + status.message());
  } catch (...) {
    ReportDiagnostic(status.message());
  }
}

DiagnosticSink SetDiagnosticSink(DiagnosticSink sink) {
  const std::lock_guard lock(gSinkMutex);
  return std::exchange(Sink(), std::move(sink));
}

}  // namespace dunefold
