// ClusterPictureFile.h: the dendrogram picture saved as PNG, JPEG or BMP without ever leaving a
// half-written file.
#pragma once

#include <string>

class QImage;

// The save chooser's filter: PNG, JPEG and BMP, in that order.
const char* ClusterPictureFilter();
// format 0 PNG, 1 JPEG, 2 BMP. Encoded in memory, then written to a temporary file and renamed
// over path. False with a reason for another format or a file that cannot be written.
bool SaveClusterPicture(const QImage& image, const std::string& path, int format, std::string& error);
