/*
 * Drives AboutPresenter through a recording view and checks what it asks of that view: the version
 * text on Load, the always-on-top mode taken from the owner, which parts light under the pointer,
 * which address each click opens, and that only OK and Esc close the box. It also checks how
 * ContactLink turns a contact into a link, and that the shipped addresses use https and no
 * reserved domain. FakeAbout keeps each call's argument in a field, so a test calls the presenter
 * and then reads those fields.
 */
#include "forms/about_presenter.h"

#include <gtest/gtest.h>

#include <map>

#include "fake_views.h"
#include "forms/about_box_content.h"

namespace dunefold {
namespace {

struct FakeAbout final : AboutView {
  void SetVersionText(const std::string& text) override { version = text; }
  void SetLinkLit(AboutPart label, bool on) override { lit[label] = on; }
  void OpenLink(std::string_view address) override { opened.emplace_back(address); }
  void SetAlwaysOnTop(AlwaysOnTop mode) override { onTop.push_back(mode); }
  void Close() override { ++closed; }

  int closed = 0;
  // Starts non-empty, so the check after Load shows that Load really replaced it.
  std::string version = "version";
  std::map<AboutPart, bool> lit;
  std::vector<std::string> opened;
  std::vector<AlwaysOnTop> onTop;
};

TEST(AboutPresenter, LoadShowsTheVersionAndTakesOnTopFromTheOwner) {
  for (const bool onTop : {false, true}) {
    FakeAbout view;
    testing::FakeOwner owner;
    owner.onTop = onTop;
    AboutPresenter presenter(view, &owner);
    presenter.Load();
    EXPECT_EQ(view.version, AboutVersionText());
    EXPECT_NE(view.version, "version");
    // SetAlwaysOnTop is called once when the owner's box is checked and not at all when it is
    // unchecked.
    EXPECT_EQ(view.onTop.size(), onTop ? 1u : 0u);
  }
  // The three-number overload joins major, minor and revision with dots after "version ".
  EXPECT_EQ(AboutVersionText(1, 9, 1), "version 1.9.1");
}

TEST(AboutPresenter, TheTwoTextLinksLightUpUntilThePointerReachesTheBackground) {
  FakeAbout view;
  AboutPresenter presenter(view, nullptr);
  presenter.PointerOver(AboutPart::Author);
  presenter.PointerOver(AboutPart::Picture);
  // Not even a false is recorded: SetLinkLit is never called for these two parts.
  EXPECT_TRUE(view.lit.empty()) << "the author line and the picture never light up";
  presenter.PointerOver(AboutPart::Mail);
  presenter.PointerOver(AboutPart::Name);
  EXPECT_EQ(view.lit,
            (std::map<AboutPart, bool>{{AboutPart::Mail, true}, {AboutPart::Name, true}}));
  presenter.PointerOverBackground();
  // The background turns off what was lit, so the entries stay in the map with false rather than
  // being erased.
  EXPECT_EQ(view.lit,
            (std::map<AboutPart, bool>{{AboutPart::Mail, false}, {AboutPart::Name, false}}));
}

TEST(AboutPresenter, EachPartOpensItsOwnAddress) {
  const std::pair<AboutPart, std::vector<std::string>> cases[] = {
      {AboutPart::Author, {}},
      {AboutPart::Mail, {"https://github.com/dunefold/dunefold/issues"}},
      {AboutPart::Name, {"https://github.com/dunefold/dunefold"}},
      {AboutPart::Picture, {"https://lame.sourceforge.io/"}},
  };
  for (const auto& [part, expected] : cases) {
    FakeAbout view;
    AboutPresenter presenter(view, nullptr);
    presenter.Clicked(part);
    EXPECT_EQ(view.opened, expected) << static_cast<int>(part);
  }
}

TEST(AboutPresenter, AContactOpensAsAMailOrAsTheWebAddressItIs) {
  const std::pair<std::string_view, std::string> cases[] = {
      {"developers@dunefold.test", "mailto:developers@dunefold.test"},
      {"https://github.com/dunefold/dunefold/issues",
       "https://github.com/dunefold/dunefold/issues"},
      {"http://host/contact", "http://host/contact"},
  };
  // A bare mail address gains a mailto: prefix; http and https addresses come back unchanged.
  for (const auto& [contact, link] : cases) EXPECT_EQ(ContactLink(contact), link) << contact;
}

// No placeholder of a made-up domain reaches the user.
TEST(AboutPresenter, EveryAddressIsARealOne) {
  for (const std::string_view address : {kLameWebPage, kAuthorWebPage, kAuthorContact}) {
    EXPECT_TRUE(address.starts_with("https://")) << address;
    for (const std::string_view reserved : {"example.", ".test", ".invalid", "localhost"})
      EXPECT_EQ(address.find(reserved), std::string_view::npos) << address;
  }
}

TEST(AboutPresenter, OkAndEscCloseTheBoxAndNothingElseDoes) {
  FakeAbout view;
  AboutPresenter presenter(view, nullptr);
  presenter.Load();
  presenter.Clicked(AboutPart::Picture);
  presenter.PointerOverBackground();
  EXPECT_EQ(view.closed, 0);
  presenter.EscPressed();
  presenter.OkClicked();
  // Esc and OK each close once, giving two, while Load, a click and a pointer move before them
  // closed nothing.
  EXPECT_EQ(view.closed, 2);
}

}  // namespace
}  // namespace dunefold
