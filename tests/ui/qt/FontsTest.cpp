// FontsTest.cpp: the forms' font families resolve to the metric-compatible Liberation fonts;
// a machine without fonts-liberation fails here.
#include <gtest/gtest.h>

#include <QFontInfo>

#include "ui/qt/qt_convert.h"

namespace ui {
namespace {

TEST(Fonts, FormFamiliesResolveToLiberation) {
  struct Row {
    const char* family;
    const char* installed;
  } rows[] = {
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Courier", "Liberation Mono"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.family);
    const QFontInfo info(toQFont(FontSpec::points(r.family, 10)));
    EXPECT_EQ(info.family(), r.installed) << "is the fonts-liberation package installed?";
  }
}

}  // namespace
}  // namespace ui
