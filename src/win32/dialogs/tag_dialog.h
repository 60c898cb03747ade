#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <memory>
#include <string>

#include "forms/caption_room.h"
#include "forms/tag_dialog_presenter.h"
#include "win32/dialogs/modal_window.h"
#include "win32/win32_form_view.h"

namespace dunefold::win32 {

// The Tag configuration dialog (frmTag): the tag method, the custom scheme, other
// options and the five field texts, over TagDialogPresenter. Constructing it is its
// load. Enter is OK, Esc and the close box Cancel. Only its width can be changed.
class TagDialog final : public ModalWindow, private TagDialogView {
 public:
  TagDialog(HWND owner, DialogOwner* dialogOwner, std::string formStateFile, TagHelpSetup help);
  ~TagDialog() override;

  TagSettings Settings() const { return presenter_->Settings(); }
  // Settings from elsewhere (a job's cleaned texts), not saved.
  void SetSettings(const TagSettings& settings) { presenter_->SetSettings(settings); }
  TagDialogPresenter& Presenter() { return *presenter_; }
  const CaptionNeeds& CaptionWidths() const { return captionNeeds_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DpiChanged() override;

 private:
  void BuildControls();
  void Layout();
  void ApplySizeRule();
  void Clicked(const Control& control);

  bool IsOn(const SavedControl& control) const override;
  void SetOn(const SavedControl& control, bool on) override;
  std::string TextOf(const SavedControl& control) const override;
  void SetTextOf(const SavedControl& control, const std::string& text) override;
  void SetSchemeEditable(bool editable) override;
  void SetOptionsEditable(bool editable) override;
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  void ShowMessage(std::string_view text) override;
  void Close(DialogEnd end) override;

  CaptionNeeds captionNeeds_;
  std::unique_ptr<Win32FormView> formView_;
  std::unique_ptr<TagDialogPresenter> presenter_;
};
}  // namespace dunefold::win32
