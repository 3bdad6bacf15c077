// NavigatorImageIndex.cpp: node pictures by level, state and shown flag.
#include "charts/headless/NavigatorImageIndex.h"

#include "model/ClTreeItem.h"

int NavigatorImageIndex(const ClTreeItem* item, bool expanded) {
  if (!item || item->Level == 0) return NavigatorImage::Root;
  if (item->Level == 1) return expanded ? NavigatorImage::OpenFolder : NavigatorImage::ClosedFolder;
  int image = NavigatorImage::WhitePage;
  switch (item->State) {
    case 1: image = NavigatorImage::GreenPage; break;
    case 2: image = NavigatorImage::YellowPage; break;
    case -1: image = NavigatorImage::RedPage; break;
    case 3: return NavigatorImage::Disabled;
    default: break;
  }
  return item->Shown ? image + 1 : image;
}

int NavigatorSelectedImageIndex(const ClTreeItem* item, bool expanded) {
  if (item && item->Level == 1) return NavigatorImage::OpenFolder;
  return NavigatorImageIndex(item, expanded);
}
