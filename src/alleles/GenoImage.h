// GenoImage.h: the genotype image of one sample's marker (its chart, title and the table of
// its called peaks) for the database upload and the submit dialog's image files.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

class ClLocus;
class ClSample;

// Draws the image on an unshown allele chart. False, with nothing drawn, when the sample has
// no dye besides its size-standard dye or drawing fails.
bool DrawGenoImage(ClSample* sample, ClLocus* marker, QImage& image);

// The image as PNG bytes into buffer (left untouched on failure). With saveFile the image is
// also written as "<sample>_<marker>.bmp" (names made safe for one file name) into the
// GenoImage folder of the local data home, replacing an earlier file; a name that would still
// leave the folder, or a write that fails, gives false with the buffer already filled.
bool SaveGenoImage(ClSample* sample, ClLocus* marker, std::vector<uint8_t>& buffer, bool saveFile);

// Windows bitmap bytes of the image: the form the upload's image producer hands on.
bool GenoImageBitmapBytes(const ClSample& sample, const ClLocus& marker, std::vector<uint8_t>& bmp);

// "<local data>/Allotrace/GenoImage", created when missing; empty without a home folder.
std::string GenoImageDirectory();
