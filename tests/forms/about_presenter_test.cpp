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
    EXPECT_EQ(view.onTop.size(), onTop ? 1u : 0u);
  }
  EXPECT_EQ(AboutVersionText(1, 9, 1), "version 1.9.1");
}

TEST(AboutPresenter, TheTwoTextLinksLightUpUntilThePointerReachesTheBackground) {
  FakeAbout view;
  AboutPresenter presenter(view, nullptr);
  presenter.PointerOver(AboutPart::Author);
  presenter.PointerOver(AboutPart::Picture);
  EXPECT_TRUE(view.lit.empty()) << "the author line and the picture never light up";
  presenter.PointerOver(AboutPart::Mail);
  presenter.PointerOver(AboutPart::Name);
  EXPECT_EQ(view.lit,
            (std::map<AboutPart, bool>{{AboutPart::Mail, true}, {AboutPart::Name, true}}));
  presenter.PointerOverBackground();
  EXPECT_EQ(view.lit,
            (std::map<AboutPart, bool>{{AboutPart::Mail, false}, {AboutPart::Name, false}}));
}

TEST(AboutPresenter, EachPartOpensItsOwnAddress) {
  const std::pair<AboutPart, std::vector<std::string>> cases[] = {
      {AboutPart::Author, {}},
      {AboutPart::Mail, {"mailto:" + std::string(kAuthorMailAddress)}},
      {AboutPart::Name, {std::string(kAuthorWebPage)}},
      {AboutPart::Picture, {std::string(kLameWebPage)}},
  };
  for (const auto& [part, expected] : cases) {
    FakeAbout view;
    AboutPresenter presenter(view, nullptr);
    presenter.Clicked(part);
    EXPECT_EQ(view.opened, expected) << static_cast<int>(part);
  }
}

}  // namespace
}  // namespace dunefold
