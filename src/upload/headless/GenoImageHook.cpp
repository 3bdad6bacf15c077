// GenoImageHook.cpp: the installed image producer and the image files it may write.
#include "upload/headless/GenoImageHook.h"

#include "core/FileIO.h"
#include "core/SystemHelpers.h"
#include "core/TextUtils.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"

namespace {
GenoImageProducer& Producer() {
  static GenoImageProducer producer;
  return producer;
}
}  // namespace

void SetGenoImageProducer(GenoImageProducer producer) { Producer() = std::move(producer); }

std::string GenoImageFolder() {
  std::string folder = MakeLocalAppDataFolder("Allotrace", "GenoImage");
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

bool SaveGenoImage(const ClSample& sample, const ClLocus& marker, std::vector<uint8_t>& buffer, bool writeFile) {
  buffer.clear();
  if (!Producer() || !Producer()(sample, marker, buffer) || buffer.empty()) {
    buffer.clear();
    return false;
  }
  if (!writeFile) return true;
  const std::string folder = GenoImageFolder();
  if (folder.empty()) return false;
  std::string name = sample.GetSampleName() + "_" + marker.MarkerTitle + ".bmp";
  ReplaceInvalidFileNameChars(name.data(), '_');
  // A name of dots alone would leave the folder.
  if (name.find_first_not_of('.') == std::string::npos) name = "_" + name;
  std::string error;
  return FileIO::WriteAtomically(folder + "/" + name, buffer, error);
}
