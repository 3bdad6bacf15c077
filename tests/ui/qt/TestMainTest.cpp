// TestMainTest.cpp: the widget test main runs offscreen in a private home and writes screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include <cstdlib>
#include <string>

#include "testsupport/ui/screenshot.h"

namespace {

TEST(TestMain, RunsOffscreenInAPrivateHome) {
  EXPECT_EQ(QApplication::platformName(), "offscreen");
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  EXPECT_NE(config.find("allotrace-test-"), std::string::npos);
}

TEST(TestMain, ShotWritesANonBlankPicture) {
  QLabel label("Allotrace");
  const std::string path = ui::testing::shot(label, "ui/label", 120, 40);
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(ui::testing::isNonBlankPng(path));
}

}  // namespace
