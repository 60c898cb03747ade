/*
 * Shows the Locations, tag and About dialogs one after another, grabs each as an image, and checks
 * that the image matches the dialog's size and is not a plain fill. Each image is then saved as a
 * PNG in the build folder. The tag dialog is loaded after SetTags, so its boxes show filled-in
 * values.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <filesystem>

#include "caption_checks.h"
#include "dialog_test_support.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/locations_dialog.h"
#include "ui/dialogs/tag_dialog.h"

namespace dunefold {
namespace {

// Leaves a picture of a dialog in the build folder (dlgLocations.png and so on), for
// people to look at, and checks that something was drawn.
void SavePicture(QWidget& dialog) {
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QImage picture = dialog.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  // The grab is in device pixels, so at a ratio of 2 a 400x300 dialog gives an 800x600 image.
  EXPECT_EQ(picture.size(), dialog.size() * picture.devicePixelRatio());
  const QRgb first = picture.pixel(1, 1);
  // Every third pixel in both directions is compared with the one at (1,1). More than 100
  // differing samples means more than a flat background was painted.
  int differing = 0;
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3) differing += picture.pixel(x, y) != first;
  EXPECT_GT(differing, 100) << "the controls are drawn";
  const std::filesystem::path file = std::filesystem::path(DUNEFOLD_BUILD_DIR) /
                                     testing::PictureFileName(dialog.objectName().toStdString());
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST(DialogPictures, SavedInTheBuildFolder) {
  testing::DialogFixture f;
  SavePicture(f.dialogs->LoadLocations());

  // With the other options turned on, the picture also shows the options box filled in.
  TagSettings tags;
  tags.artist = "The Dunes";
  tags.album = "Folded Sand";
  tags.year = "2024";
  tags.genre = "Ambient";
  tags.otherOptionsWanted = true;
  tags.otherOptions = "--v2";
  f.dialogs->SetTags(tags);
  SavePicture(f.dialogs->LoadTag());

  AboutDialog about(nullptr, f.links);
  SavePicture(about);
}

}  // namespace
}  // namespace dunefold
