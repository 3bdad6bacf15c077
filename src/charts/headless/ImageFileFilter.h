// ImageFileFilter.h: the image formats pictures are saved in, by code, and the save-dialog
// filter that lists them in code order.
#pragma once

#include <string>

// A dialog's filter index minus 1 is the format code.
enum En_ImageFormat { ImageFormatPng = 0, ImageFormatJpeg = 1, ImageFormatBmp = 2 };

// "PNG file(.png)|*.png|JPEG file(.jpg)|*.jpg|BMP file(.bmp)|*.bmp". The masks carry a star: a
// bare ".png" mask, as the captions read, lists no file in a save dialog.
std::string GetImageFileFilter();
