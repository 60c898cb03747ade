#include <gtest/gtest.h>

#include <QApplication>

// UI tests run without a display unless a platform was chosen (QT_QPA_PLATFORM=xcb
// under Xvfb, for a look at the real thing).
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
