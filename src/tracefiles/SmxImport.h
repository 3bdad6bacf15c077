// SmxImport.h: SpectruMedix run files, one trace per capillary, through a replaceable importer.
//
// The run-file format belongs to the importer. None ships with this program: the default
// SmxLoadFile returns null ("cannot read"), so loading a .smr/.smd run fails cleanly.
// A real importer (or a test fake) is installed with SetSmxImporter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ClMatrix.h"

struct SmxRunHeader {
  int32_t CapillaryCount = 0;
  int32_t DyeCount = 0;
  int32_t ScanCount = 0;
};

struct SmxCapillary {
  ClMatrix<float> Trace;  // rows = dyes, columns = scans
  int32_t ValidStart = 0;
  int32_t ValidEnd = -1;
};

struct SmxIOData {
  SmxRunHeader Header;
  std::vector<SmxCapillary> Capillaries;  // Header.CapillaryCount entries
};

// Reads a run; null when it cannot be read. The result is released with ReleaseSmxIOData.
SmxIOData* SmxLoadFile(const char* path);
void ReleaseSmxIOData(SmxIOData* data);

using SmxImporter = std::function<SmxIOData*(const char* path)>;
// Whether an importer is installed (a null read then means the run itself could not be read).
bool HasSmxImporter();
// Installs the importer behind SmxLoadFile; an empty one restores the default. Returns the old.
SmxImporter SetSmxImporter(SmxImporter importer);
