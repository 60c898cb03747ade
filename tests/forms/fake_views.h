#pragma once

#include <string>
#include <vector>

#include "fake_form.h"
#include "forms/dialog_owner.h"

namespace dunefold::testing {

// The main window as a dialog sees it.
struct FakeOwner final : DialogOwner {
  bool OnTopChecked() const override { return onTop; }
  void FocusSourceList(FocusWhen when) override { focused.push_back(when); }
  bool onTop = false;
  std::vector<FocusWhen> focused;
};

// A control's text or value as the form state store reaches it.
inline std::string TextOf(const FakeControl& control, const char* property = "Text") {
  return std::get<std::string>(control.properties.at(property));
}

}  // namespace dunefold::testing
