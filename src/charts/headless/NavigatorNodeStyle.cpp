// NavigatorNodeStyle.cpp: node texts, styles and the sort comparison of the navigator tree.
#include "charts/headless/NavigatorNodeStyle.h"

#include <algorithm>
#include <cstdio>

#include "model/ClSample.h"
#include "model/ClTreeItem.h"
#include "panels/ClPanel.h"
#include "ui/core/color.h"

std::string NavigatorNodeText(const ClTreeItem& item) { return item.Label + item.Caption; }

St_NavigatorNodeStyle NavigatorNodeStyle(const ClTreeItem& item, bool selected, bool grouping) {
  St_NavigatorNodeStyle style;
  const ClSample* sample = item.Level == 2 ? static_cast<const ClSample*>(item.Data) : nullptr;
  if (!sample) return style;
  const bool ownSubPanel = sample->Panel && sample->Panel->SubPanelKey == sample->GetFileName();
  style.Bold = sample->LadderSample == sample || ownSubPanel;
  if (sample->SizingState.AllelicLadder == 1) style.TextColor = selected ? ui::tc::clYellow : ui::tc::clBlue;
  if (grouping && sample->GroupInfo.group >= 0) {
    char text[16];
    std::snprintf(text, sizeof text, "%2lld", static_cast<long long>(sample->GroupInfo.group) + 1);
    style.GroupText = text;
  }
  return style;
}

namespace {

int Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

}  // namespace

int CompareNodeTexts(const std::string& a, const std::string& b, bool ascending) {
  int result = 0;
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common && result == 0; ++i) {
    const int fa = Fold(static_cast<unsigned char>(a[i]));
    const int fb = Fold(static_cast<unsigned char>(b[i]));
    if (fa != fb) result = fa < fb ? -1 : 1;
  }
  if (result == 0 && a.size() != b.size()) result = a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < common && result == 0; ++i) {
    // Same letters: the first difference in case decides, lower case first.
    if (a[i] != b[i]) result = (a[i] >= 'a' && a[i] <= 'z') ? -1 : 1;
  }
  return ascending ? result : -result;
}
