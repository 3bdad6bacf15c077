// EditorPanelFixture.h: a small panel for the allele and bin editors: two markers in blue
// ("A" with bins 100, 104, 108 and "B" with 120, 124, 128, widths 0.5) and one in green ("C",
// bin 200), labels equal to the sizes.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

#include "panels/ClPanel.h"
#include "panels/St_Peak.h"

namespace editorfixture {

inline ClLocus* AddMarker(ClPanel& panel, const char* name, int dye, std::initializer_list<float> sizes) {
  ClLocus* m = panel.Loci.AddNew();
  m->Reset(name, dye, 1);
  for (float s : sizes) {
    St_Allele* b = m->AddNew();
    const std::string label = std::to_string(int(s));
    std::strncpy(b->Label, label.c_str(), sizeof b->Label - 1);
    b->Size = b->DefSize = s;
    b->Left_Binning = b->Right_Binning = 0.5f;
  }
  m->SortAlleles();
  return m;
}

struct EditorPanel {
  ClPanel panel;
  ClLocus* A = AddMarker(panel, "A", 0, {100, 104, 108});
  ClLocus* B = AddMarker(panel, "B", 0, {120, 124, 128});
  ClLocus* C = AddMarker(panel, "C", 1, {200});
};

inline St_AllelePeak Peak(const char* marker, const char* allele, float size) {
  St_AllelePeak p;
  p.Dye = 0;
  p.Size = size;
  p.SizeTenths = SizeToTenths(size);
  p.SetMarkerName(marker);
  p.SetAlleleName(allele);
  return p;
}

}  // namespace editorfixture
