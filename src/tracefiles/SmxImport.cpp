// SmxImport.cpp: the importer hook; records from a foreign importer are checked before use.
#include "tracefiles/SmxImport.h"

namespace {
SmxImporter& Importer() {
  static SmxImporter importer;
  return importer;
}
}  // namespace

SmxImporter SetSmxImporter(SmxImporter importer) {
  SmxImporter old = std::move(Importer());
  Importer() = std::move(importer);
  return old;
}

bool HasSmxImporter() { return static_cast<bool>(Importer()); }

SmxIOData* SmxLoadFile(const char* path) {
  if (!Importer() || !path) return nullptr;
  SmxIOData* data = Importer()(path);
  // A run whose capillary list disagrees with its header would be read past its end.
  if (data && (data->Header.CapillaryCount < 0 ||
               static_cast<size_t>(data->Header.CapillaryCount) != data->Capillaries.size())) {
    delete data;
    return nullptr;
  }
  return data;
}

void ReleaseSmxIOData(SmxIOData* data) { delete data; }
