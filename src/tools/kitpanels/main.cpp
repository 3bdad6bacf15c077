// main.cpp: writes the shipped kit panels from the public GeneMapper exports, by hand when the
// import or the exports change; ShippedPanels then checks resources/Panel against them.
// Usage: kit_panels <shared data folder> <output folder>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "KitPanelExports.h"
#include "panels/PanelFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kit_panels <shared data folder> <output folder>\n");
    return 2;
  }
  std::vector<St_KitPanel> kits;
  std::string error;
  if (!ConvertKitExports(argv[1], kits, error)) {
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
