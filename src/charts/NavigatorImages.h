// NavigatorImages.h: the navigator tree's 17 pictures (16 x 16, transparent background), drawn
// at first use: globe, folders, pages in the score colours with and without their tick, the
// prohibition sign and the unused blue-tick pages.
#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

// Indexed as NavigatorImage:: of charts/headless/NavigatorImageIndex.h. Kept as images, which
// outlive the application safely.
const std::vector<QImage>& NavigatorImages();
// A node's icon: image when normal, selectedImage when selected; an index out of range gives
// an empty picture. Needs a QGuiApplication.
QIcon NavigatorIcon(int image, int selectedImage);
