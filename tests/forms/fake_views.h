#pragma once

#include <string>
#include <vector>

#include "fake_form.h"
#include "forms/dialog_owner.h"
#include "forms/job_rows.h"

namespace dunefold::testing {

// The main window as a dialog sees it.
struct FakeOwner final : DialogOwner {
  bool OnTopChecked() const override { return onTop; }
  void FocusSourceList(FocusWhen when) override { focused.push_back(when); }
  bool onTop = false;
  std::vector<FocusWhen> focused;
};

// The parts of the main window that follow its own job.
struct FakeRowsView final : JobRowsView {
  void ShowRowStatuses(const std::vector<RowStatus>& rows) override {
    statuses = rows;
    ++shown;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (seen.size() <= i) seen.resize(i + 1);
      if (seen[i].empty() || seen[i].back() != rows[i].text) seen[i].push_back(rows[i].text);
    }
  }
  void ShowJobProgress(std::size_t e, std::size_t f) override {
    ended = e;
    files = f;
  }
  void SetWindowTitle(const std::string& t) override { title = t; }
  void SetStopAvailable(bool a) override { stopAvailable = a; }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& s : statuses) texts.push_back(s.text);
    return texts;
  }
  std::vector<RowStatus> statuses;
  std::vector<std::vector<std::string>> seen;  // each row's texts in the order shown
  int shown = 0;
  std::size_t ended = 0;
  std::size_t files = 0;
  std::string title;
  bool stopAvailable = false;
};

// A control's text or value as the form state store reaches it.
inline std::string TextOf(const FakeControl& control, const char* property = "Text") {
  return std::get<std::string>(control.properties.at(property));
}

}  // namespace dunefold::testing
