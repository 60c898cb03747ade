// The About box's control table, which both front ends build it from.
#include "forms/about_controls.h"

#include <gtest/gtest.h>

#include <set>

#include "fake_views.h"

namespace dunefold {
namespace {

// A view that records only its closes, so the OK control's handler can be run against a real
// presenter and its effect counted.
struct ClosingAbout final : AboutView {
  void SetVersionText(const std::string&) override {}
  void SetLinkLit(AboutPart, bool) override {}
  void OpenLink(std::string_view) override {}
  void SetAlwaysOnTop(AlwaysOnTop) override {}
  void Close() override { ++closed; }
  int closed = 0;
};

TEST(AboutControls, EachPartOnceTheArrayByItsIndexAndEveryPlaceOfTheLayout) {
  const auto& controls = AboutControls();
  std::set<AboutPart> parts;
  std::set<std::string_view> places;
  int logos = 0;
  for (const AboutControl& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(places.insert(c.rule.place).second) << "placed once";
    if (c.rule.part) {
      EXPECT_TRUE(parts.insert(*c.rule.part).second) << "one control per part";
      // The three texts that answer the mouse are the lblDescription array, by part.
      if (*c.rule.part != AboutPart::Picture) {
        EXPECT_EQ(c.name, "lblDescription");
        // The array index equals the part's enum value, so the order of the AboutPart enumerators
        // is tied to the label indices.
        EXPECT_EQ(c.index, static_cast<int>(*c.rule.part));
      }
    }
    logos += c.rule.logo ? 1 : 0;
    // Both ways: a label must have tab 0, and any other kind, here only OK, must have a nonzero
    // tab.
    EXPECT_EQ(c.tab == 0, c.kind == ControlKind::Label) << "only OK takes the focus";
  }
  EXPECT_EQ(logos, 1);
  EXPECT_EQ(parts, (std::set<AboutPart>{AboutPart::Author, AboutPart::Mail, AboutPart::Name,
                                        AboutPart::Picture}));
  std::set<std::string_view> laidOut;
  // The set of place names laid out at the designed size must equal the controls' places exactly,
  // so neither side may have an extra or a missing name.
  for (const ControlPlace& place : AboutPlaces(LayOutAboutBox())) laidOut.insert(place.name);
  EXPECT_EQ(places, laidOut);

  // The texts the box has shown from its first version.
  const AboutControl* picture = FindControl(controls, "Picture1");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->rule.logo);
  EXPECT_EQ(picture->toolTip, kLogoToolTip);
  // Author, mail and name are taken by position 1 to 3, so reordering the table breaks these
  // checks even if the names stay.
  const AboutControl& author = controls[1];
  const AboutControl& mail = controls[2];
  const AboutControl& name = controls[3];
  EXPECT_EQ(author.caption, "by " + std::string(kAuthorName));
  EXPECT_EQ(mail.caption, kAuthorContact);
  EXPECT_EQ(name.caption, "DUNEFOLD");
  EXPECT_EQ(name.face, CaptionFace::Bold);
  EXPECT_EQ(name.toolTip, kNameToolTip);

  // OK is the default button and closes the box.
  const AboutControl* ok = FindControl(controls, "cmdOK");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->rule.defaultButton);
  EXPECT_EQ(TabOrderOf(controls), std::vector<std::string_view>{"cmdOK"});
  ASSERT_NE(ok->handler, nullptr);
  ClosingAbout view;
  AboutPresenter presenter(view, nullptr);
  (presenter.*(ok->handler))();
  EXPECT_EQ(view.closed, 1);
}

}  // namespace
}  // namespace dunefold
