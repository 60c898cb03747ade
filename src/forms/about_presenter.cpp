/*
 * Carries the About box's rules over an AboutView: Load sets the version and the on-top state,
 * pointer moves light and unlight the two links, and clicks open addresses.
 */
#include "forms/about_presenter.h"

#include "forms/about_box_content.h"

namespace dunefold {

namespace {

bool IsTextLink(AboutPart part) { return part == AboutPart::Mail || part == AboutPart::Name; }

}  // namespace

AboutPresenter::AboutPresenter(AboutView& view, DialogOwner* owner) : view_(view), owner_(owner) {}

void AboutPresenter::Load() {
  view_.SetVersionText(AboutVersionText());
  // Only with an owner whose on-top box is checked; otherwise the view's mode is not touched.
  if (owner_ != nullptr && owner_->OnTopChecked()) view_.SetAlwaysOnTop(AlwaysOnTop::On);
}

void AboutPresenter::PointerOver(AboutPart part) {
  if (IsTextLink(part)) view_.SetLinkLit(part, true);
}

void AboutPresenter::PointerOverBackground() {
  view_.SetLinkLit(AboutPart::Mail, false);
  view_.SetLinkLit(AboutPart::Name, false);
}

void AboutPresenter::Clicked(AboutPart part) {
  switch (part) {
    case AboutPart::Mail:
      view_.OpenLink(ContactLink(kAuthorContact));
      break;
    case AboutPart::Name:
      view_.OpenLink(kAuthorWebPage);
      break;
    case AboutPart::Picture:
      view_.OpenLink(kLameWebPage);
      break;
    // The author line opens nothing.
    case AboutPart::Author:
      break;
  }
}

}  // namespace dunefold
