// main.cpp: writes the shipped kit panels from the public GeneMapper exports and ladder
// descriptions, by hand when the import or the exports change; ShippedPanels then checks
// resources/Panel against them.
// Usage: kit_panels <shared data folder> <output folder> [<size standard folder>]
// The size standards default to the SizeStd folder beside the output folder (resources/SizeStd).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "KitPanelExports.h"
#include "panels/PanelFiles.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: kit_panels <shared data folder> <output folder> [<size standard folder>]\n");
    return 2;
  }
  const std::string standards =
      argc == 4 ? std::string(argv[3]) : (std::filesystem::path(argv[2]) / ".." / "SizeStd").lexically_normal().string();
  std::vector<St_KitPanel> kits;
  std::string error;
  if (!ConvertKitExports(argv[1], standards, kits, error)) {
    std::fprintf(stderr, "kit_panels: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[2], ec);
  for (St_KitPanel& kit : kits) {
    const std::string path = std::string(argv[2]) + "/" + kit.file;
    if (!SavePanelFile(kit.panel, path)) {
      std::fprintf(stderr, "kit_panels: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("kit_panels: %zu panels written to %s\n", kits.size(), argv[2]);
  return 0;
}
