// ClTreeItem.cpp: tree items, their copies and the navigator interface's defaults.
#include "model/ClTreeItem.h"

// Copies, searches and extends the navigator's item trees. Both copying methods descend through
// Children but take Parent from the source, so a copied child points up into the source tree. Only
// AddTreeItem links a new item to the parent that holds it.
void ClTreeItem::Assign(const ClTreeItem& source) {
  if (this == &source) return;
  Caption = source.Caption;
  Label = source.Label;
  Data = source.Data;
  Level = source.Level;
  Shown = source.Shown;
  State = source.State;
  LadderMark = source.LadderMark;
  Parent = source.Parent;
  Children.Assign(source.Children);
}

ClTreeItem* ClTreeItem::FindByData(const void* data) {
  // A null argument matches the first item without data, which can be this item itself.
  if (Data == data) return this;
  for (ClTreeItem* child : Children.GetVector()) {
    if (ClTreeItem* found = child->FindByData(data)) return found;
  }
  return nullptr;
}

void ClTreeItem::CopyTo(ClTreeItem* target) const {
  if (!target) return;
  target->Caption = Caption;
  target->Level = Level;
  target->Shown = Shown;
  target->Parent = Parent;
  // The view points back at this item, so it must not be used after the source tree is gone.
  target->Data = const_cast<ClTreeItem*>(this);
  target->Children.Clear();
  for (const ClTreeItem* child : Children.GetVector()) child->CopyTo(target->Children.AddNew());
}

bool ClNavigatable::GetTree(ClTreeItemList& list) {
  list.Assign(Tree);
  return true;
}

ClTreeItem* ClNavigatable::AddTreeItem(ClTreeItem* parent, uint8_t level, const std::string& caption,
                                       void* data) {
  ClTreeItem* item = parent ? parent->Children.AddNew() : Tree.AddNew();
  item->Parent = parent;
  item->Level = level;
  item->Caption = caption;
  item->Data = data;
  return item;
}
