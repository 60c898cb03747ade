#pragma once

namespace dunefold {

// Whether a window stays above all others.
enum class AlwaysOnTop { Off, On };

// How a dialog ended: OK confirmed it, anything else dropped its edits.
enum class DialogEnd { Accepted, Rejected };

// When a closing dialog hands the focus back to the source list.
enum class FocusWhen { Always, OnlyWhenEnabled };

// What a dialog asks of the main window that opened it.
class DialogOwner {
 public:
  virtual ~DialogOwner() = default;
  // Whether "On Top" is checked; a dialog applies it to itself when it loads.
  virtual bool OnTopChecked() const = 0;
  virtual void FocusSourceList(FocusWhen when) = 0;
};

}  // namespace dunefold
