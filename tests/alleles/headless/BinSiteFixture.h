// BinSiteFixture.h: bin sites of a report for the bin columns dialog: three neighbouring blue
// sites (1000-1020, 1030-1050 and 1060-1070 tenths), a green one, another blue one and an orange
// one, the first tied to a bin of marker "D1".
#pragma once

#include <string>

#include "core/ClPointerArray.h"
#include "panels/ClLocus.h"
#include "panels/St_PeakSite.h"

namespace binsitefixture {

inline St_BinSite* AddSite(ClPointerArray<St_BinSite>& list, int dye, int left, int right, const char* label,
                           ClLocus* marker = nullptr) {
  St_BinSite* s = list.AddNew();
  s->Dye = dye;
  s->Left = left;
  s->Right = right;
  s->Position = (left + right) / 2;
  s->Label = label;
  s->Marker = marker;
  return s;
}

struct Sites {
  ClLocus marker{"D1", 0, 1};
  ClPointerArray<St_BinSite> list;
  Sites() {
    St_Allele* bin = marker.AddNew();
    bin->Size = 101.0f;
    St_BinSite* first = AddSite(list, 0, 1000, 1020, "b1", &marker);
    first->Bin = bin;
    AddSite(list, 0, 1030, 1050, "b2", &marker);
    AddSite(list, 0, 1060, 1070, "b3");
    AddSite(list, 1, 2000, 2010, "g1");
    AddSite(list, 0, 3000, 3010, "b4");
    AddSite(list, 4, 4000, 4010, "o1");
  }
};

}  // namespace binsitefixture
