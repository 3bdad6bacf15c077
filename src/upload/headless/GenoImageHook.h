// GenoImageHook.h: the marker images of the uploads. The allele chart draws them; the program
// installs its drawing here, so the upload code needs no chart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ClLocus;
class ClSample;

// Draws the sample's genotype image of one marker and gives the bytes of a Windows bitmap file;
// false when no image can be made.
using GenoImageProducer = std::function<bool(const ClSample& sample, const ClLocus& marker, std::vector<uint8_t>& bmp)>;
// Replaces the producer; an empty one makes every image fail.
void SetGenoImageProducer(GenoImageProducer producer);

// The image of the sample's marker into buffer (emptied first). With writeFile the bytes also
// go to "<sample name>_<marker>.bmp" in GenoImageFolder(), characters a file name cannot hold
// made "_". False when no image could be made or the file could not be written.
bool SaveGenoImage(const ClSample& sample, const ClLocus& marker, std::vector<uint8_t>& buffer, bool writeFile);

// "<local data>/Allotrace/GenoImage" without a trailing slash, created when missing; empty when
// no home folder is known.
std::string GenoImageFolder();
