/*
 * These tests check the error reporting. RunContained runs a step, catches whatever it throws, and
 * reports "<description> failed: <reason>" through the current diagnostic sink. ReportIfFailed
 * reports a failed Status together with what it cost. SetDiagnosticSink swaps the sink and returns
 * the old one, which each test puts back. CaughtDiagnostics collects the reported lines and
 * restores the earlier sink when it ends.
 */
#include "common/diagnostics.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/caught_diagnostics.h"

namespace dunefold {
namespace {

using testing::CaughtDiagnostics;

// The fields are the step to run, the description of it, and the exact lines expected to be
// reported. An empty list means nothing is reported.
struct ContainedCase {
  const char* label;
  std::function<void()> step;
  std::function<std::string()> describe;
  std::vector<std::string> told;
};

class RunContainedTest : public ::testing::TestWithParam<ContainedCase> {};

TEST_P(RunContainedTest, TellsWhatFailedAndWhy) {
  const ContainedCase& c = GetParam();
  CaughtDiagnostics caught;
  // If anything escaped RunContained, the exception would end the test. Reaching the check below
  // therefore already shows the step was contained.
  RunContained(c.step, c.describe);  // nothing may leave the step
  EXPECT_EQ(caught.lines, c.told);
}

const auto kSaving = [] { return std::string("saving frmMain.chkOntop"); };

// The labels are used directly as gtest names, so each must stay a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Steps, RunContainedTest,
    ::testing::Values(ContainedCase{"Succeeds", [] {}, kSaving, {}},
                      ContainedCase{"ThrowsAStandardException",
                                    [] { throw std::runtime_error("the widget is gone"); },
                                    kSaving,
                                    {"saving frmMain.chkOntop failed: the widget is gone"}},
                      ContainedCase{
                          "ThrowsSomethingElse",
                          [] { throw 42; },
                          kSaving,
                          {"saving frmMain.chkOntop failed: an exception of unknown type"}},
                      // Naming the step reaches the same broken view; the reason is still told.
                      ContainedCase{"CannotBeNamed",
                                    [] { throw std::length_error("too long"); },
                                    []() -> std::string { throw std::bad_alloc(); },
                                    {"too long"}}),
    [](const ::testing::TestParamInfo<ContainedCase>& param) { return param.param.label; });

// The description is built lazily. A step that succeeds never pays for it, and never runs code
// that might throw from it.
TEST(Diagnostics, TheDescriptionIsAskedOnlyWhenTheStepFails) {
  CaughtDiagnostics caught;
  int asked = 0;
  RunContained([] {},
               [&] {
                 ++asked;
                 return std::string("x");
               });
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(caught.lines.empty());
}

TEST(Diagnostics, AFailureGoneOnFromIsToldWithWhatItCost) {
  CaughtDiagnostics caught;
  // Status() is a success, so nothing is reported. A failure is reported as "<what it cost>: <its
  // message>" on one line.
  ReportIfFailed(Status(), "the presets were not saved");
  EXPECT_TRUE(caught.lines.empty());
  ReportIfFailed(Status::Failure("the disk is full: cannot write presets.cfg"),
                 "the presets were not saved");
  EXPECT_EQ(caught.lines, std::vector<std::string>{"the presets were not saved: the disk is full: "
                                                   "cannot write presets.cfg"});
}

TEST(Diagnostics, ASinkThatFailsLosesTheTextButNothingElse) {
  // ReportDiagnostic swallows an exception from the sink, so a broken sink cannot end the program.
  // The previous sink is restored afterwards so later tests report normally.
  const DiagnosticSink previous =
      SetDiagnosticSink([](std::string_view) { throw std::runtime_error("no room"); });
  EXPECT_NO_THROW(ReportDiagnostic("anything"));
  SetDiagnosticSink(previous);
}

TEST(Diagnostics, TheSystemSinkWritesOneLineToStandardError) {
  // An empty sink selects the system one. It adds the "dunefold: " prefix and one newline, and
  // writes to standard error.
  const DiagnosticSink previous = SetDiagnosticSink({});
  ::testing::internal::CaptureStderr();
  ReportDiagnostic("form state: restoring frmX.a failed: why");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "dunefold: form state: restoring frmX.a failed: why\n");
  SetDiagnosticSink(previous);
}

// Sinks nest: the inner catcher takes "one" while it lives, then the outer lambda sink is back in
// place for "two".
TEST(Diagnostics, ASinkIsPutBackWhenTheCatcherEnds) {
  std::vector<std::string> outer;
  const DiagnosticSink previous =
      SetDiagnosticSink([&](std::string_view text) { outer.emplace_back(text); });
  {
    CaughtDiagnostics inner;
    ReportDiagnostic("one");
    EXPECT_EQ(inner.lines, std::vector<std::string>{"one"});
  }
  ReportDiagnostic("two");
  EXPECT_EQ(outer, std::vector<std::string>{"two"});
  SetDiagnosticSink(previous);
}

}  // namespace
}  // namespace dunefold
