// ReportBinSiteForm.h: "Report Bin Columns" without its widgets: its own copy of the report's
// bin sites, the dye filter of the list, checking and unchecking, and merging a run of
// neighbouring sites of one dye into one wider site.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClPointerArray.h"
#include "core/DyeTable.h"
#include "panels/St_PeakSite.h"

// Empties dest and appends a copy of every source site (all fields, the label included).
void CopyBinSites(ClPointerArray<St_BinSite>& dest, const ClPointerArray<St_BinSite>& source);

struct ReportBinSiteForm {
  static constexpr int kDyes = kDyeCount;
  static constexpr uint32_t kEnabledColor = 0xFFFFFF;   // white
  static constexpr uint32_t kDisabledColor = 0xC0C0C0;  // silver

  // One row of the list view.
  struct Item {
    St_BinSite* site = nullptr;  // in sites
    bool checked = false;
    bool selected = false;  // the list view's selection, read from the widget before a command
    std::string no, dye, size, range, marker;
    uint32_t dyeColor = 0;  // of the "No." and "Dye" texts
  };

  ReportBinSiteForm(bool customize, const ClPointerArray<St_BinSite>& source, int dyeCount);

  bool customize;
  int dyeCount;
  ClPointerArray<St_BinSite> sites;
  // A dye button at or beyond the dye count is disabled but stays down, so its sites show.
  bool dyeEnabled[kDyes] = {};
  bool dyeDown[kDyes] = {};
  std::vector<Item> items;

  // chkCustomizeClick: the list is usable only while customizing.
  bool listEnabled() const { return customize; }
  uint32_t listColor() const { return customize ? kEnabledColor : kDisabledColor; }

  // The list rebuilt from the sites whose dye button is down; "No." is the site's place in the
  // whole list, so it skips the sites of hidden dyes.
  void fill();
  // A dye button clicked (a disabled one changes nothing).
  void setDyeDown(int dye, bool down);
  // lstBinColsChange: an item's check reaches its site.
  void setChecked(size_t item, bool checked);
  // "&Check" / "&Uncheck": the selected items; "Check &All" / "U&ncheck All": every listed one.
  void checkSelected(bool checked);
  void checkAll(bool checked);
  // "&Merge Bins" is offered for two or more selected items that form one unbroken run from the
  // first selected one, all of its dye.
  bool canMerge() const;
  // The selected sites merged into the first: the outermost extents, the position halfway, no
  // bin; the others deleted from sites and their items from the list; the first alone stays
  // selected. Nothing without canMerge.
  void merge();

 private:
  Item MakeItem(St_BinSite* site, int index) const;
  void Refresh(Item& item) const;
};
