// ReportBinSiteForm.cpp: the report bin columns dialog's list and its commands.
#include "alleles/headless/ReportBinSiteForm.h"

#include <algorithm>

#include "charts/headless/DyeColors.h"
#include "panels/ClLocus.h"
#include "panels/St_Peak.h"

// Clears dest before reading source, so the two must be different arrays. Each source entry is
// dereferenced and must not be null.
void CopyBinSites(ClPointerArray<St_BinSite>& dest, const ClPointerArray<St_BinSite>& source) {
  dest.Clear();
  for (St_BinSite* site : source.GetVector()) dest.AddCopy(*site);
}

// Works on its own copies, so the source stays unchanged by edits here. The rows stay empty until
// fill is called.
ReportBinSiteForm::ReportBinSiteForm(bool customizeFlag, const ClPointerArray<St_BinSite>& source, int dyes)
    : customize(customizeFlag), dyeCount(dyes) {
  CopyBinSites(sites, source);
  for (int i = 0; i < kDyes; ++i) {
    dyeEnabled[i] = i < dyeCount;
    dyeDown[i] = true;
  }
}

ReportBinSiteForm::Item ReportBinSiteForm::MakeItem(St_BinSite* site, int index) const {
  Item item;
  item.site = site;
  item.checked = site->Reported;
  item.no = std::to_string(index + 1);
  item.dye = DyeColorName(site->Dye);
  // A dye outside the colour table gets colour 0 instead of reading past its end.
  item.dyeColor = site->Dye >= 0 && site->Dye < kDyeColorSlots ? DyeDrawColors[site->Dye] : 0;
  item.marker = site->Marker ? site->Marker->MarkerTitle : "";
  Refresh(item);
  return item;
}

// Holds just the texts that depend on a site's extents, so merge can renew them without rebuilding
// the row.
void ReportBinSiteForm::Refresh(Item& item) const {
  item.size = item.site->GetPositionText();
  item.range = item.site->GetRangeText();
}

// New rows start unselected, so a rebuild drops the selection; the check marks survive because
// they are read from each site's Reported flag.
void ReportBinSiteForm::fill() {
  items.clear();
  const std::vector<St_BinSite*>& all = sites.GetVector();
  for (size_t i = 0; i < all.size(); ++i) {
    const int dye = all[i]->Dye;
    // A site of a dye without a button has nothing that could hide it.
    if (dye >= 0 && dye < kDyes && !dyeDown[dye]) continue;
    items.push_back(MakeItem(all[i], int(i)));
  }
}

void ReportBinSiteForm::setDyeDown(int dye, bool down) {
  if (dye < 0 || dye >= kDyes || !dyeEnabled[dye]) return;
  dyeDown[dye] = down;
  fill();
}

// Writes the row and its site together, which is what lets a check outlast the next fill.
void ReportBinSiteForm::setChecked(size_t item, bool checked) {
  if (item >= items.size()) return;
  items[item].checked = checked;
  items[item].site->Reported = checked;
}

void ReportBinSiteForm::checkSelected(bool checked) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].selected) setChecked(i, checked);
}

// Works on the listed rows, so sites hidden by a dye button keep their flag.
void ReportBinSiteForm::checkAll(bool checked) {
  for (size_t i = 0; i < items.size(); ++i) setChecked(i, checked);
}

bool ReportBinSiteForm::canMerge() const {
  const auto first = std::find_if(items.begin(), items.end(), [](const Item& i) { return i.selected; });
  if (first == items.end()) return false;
  const int dye = first->site->Dye;
  auto it = first;
  int run = 0;
  while (it != items.end() && it->selected) {
    if (it->site->Dye != dye) return false;
    ++run;
    ++it;
  }
  // A selected row after the run means a gap: rows 2 and 3 pass, rows 2 and 4 do not. Only listed
  // rows count, so hidden sites between two rows do not break a run.
  if (std::any_of(it, items.end(), [](const Item& i) { return i.selected; })) return false;
  return run >= 2;
}

// Widens the first site over the whole run: 1000 to 1010 and 1012 to 1030 give 1000 to 1030 with
// position 1015.
void ReportBinSiteForm::merge() {
  if (!canMerge()) return;
  auto first = std::find_if(items.begin(), items.end(), [](const Item& i) { return i.selected; });
  St_BinSite* target = first->site;
  int left = target->Left, right = target->Right;
  for (auto it = first + 1; it != items.end() && it->selected; ++it) {
    left = std::min(left, it->site->Left);
    right = std::max(right, it->site->Right);
    sites.Remove(it->site);
    // The null marks the row for removal below; erasing inside the loop would invalidate its
    // iterators.
    it->site = nullptr;
  }
  target->Left = left;
  target->Right = right;
  target->Position = (left + right) / 2;
  target->Bin = nullptr;
  items.erase(std::remove_if(items.begin(), items.end(), [](const Item& i) { return i.site == nullptr; }), items.end());
  for (Item& item : items) {
    item.selected = item.site == target;
    if (item.selected) Refresh(item);
  }
}
