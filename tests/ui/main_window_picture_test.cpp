#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "caption_checks.h"
#include "ui_fakes.h"

namespace dunefold {
namespace {

// Leaves a picture of the window with a few rows in the build folder, for people to
// look at (main_window.png; under a chosen font set its name follows).
TEST(MainWindowPicture, SavedInTheBuildFolder) {
  testing::WindowFixture f;
  f.fileDialogs.openAnswers.push_back(
      {4, {"01 Intro.flac", "02 Dune.wav", "03 Fold.ogg", "04 Outro.mp3"}, "/home/me/rips", false});
  f.Click("cmdAdd");
  f.Find<QComboBox>("cmbPreset")->setEditText(QStringLiteral("-V 2 --vbr-new"));
  f.Find<QComboBox>("cmbPreset")->addItem(QStringLiteral("-V 2 --vbr-new"));
  f.window->resize(480, 340);
  f.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));

  const std::filesystem::path file =
      std::filesystem::path(DUNEFOLD_BUILD_DIR) / testing::PictureFileName("main_window");
  const QImage picture = f.window->grab().toImage();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(480, 340) * picture.devicePixelRatio());
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // The rows are drawn: the list is not one flat colour.
  const QImage list = f.Find<QTreeView>("lvMp3")->viewport()->grab().toImage();
  const QRgb first = list.pixel(2, 2);
  bool varied = false;
  for (int y = 0; y < list.height() && !varied; y += 2)
    for (int x = 0; x < list.width() && !varied; x += 2) varied = list.pixel(x, y) != first;
  EXPECT_TRUE(varied);
}

}  // namespace
}  // namespace dunefold
