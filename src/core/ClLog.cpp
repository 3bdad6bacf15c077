// ClLog.cpp: the buffered log: entries collect in memory and go to the attached stores in batches.
#include "core/ClLog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/SecretMask.h"

namespace {

template <size_t N>
void CopyCut(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  if (!text) return;
  const size_t n = strnlen(text, N - 1);
  std::memcpy(field, text, n);
  for (size_t i = 0; i < n; ++i)
    if (field[i] == '\r' || field[i] == '\n') field[i] = ' ';
}

}  // namespace

St_LogItem::St_LogItem(std::time_t when, const char* categoryText, const char* entryText)
    : time(when) {
  CopyCut(category, categoryText);
  CopyCut(text, entryText);
}

ClLogStore::~ClLogStore() {
  if (owner_) owner_->DetachStore(this);
}

ClLog::ClLog() : items_(kCapacity) {}

ClLog::~ClLog() {
  if (!IsEmpty()) Flush();
  for (ClLogStore* store : stores_) store->SetOwner(nullptr);
  stores_.clear();
}

bool ClLog::Log(const char* category, const char* text) {
  return AddItem(std::time(nullptr), category, text);
}

bool ClLog::AddItem(std::time_t time, const char* category, const char* text) {
  if (IsFull()) Flush();
  // Masked before the entry cuts its texts, so no cut can leave part of the secret behind.
  const std::string maskedCategory = MaskSecret(category ? category : "");
  const std::string maskedText = MaskSecret(text ? text : "");
  items_[static_cast<size_t>(count_)] = St_LogItem(time, maskedCategory.c_str(), maskedText.c_str());
  ++count_;
  if (writeThrough_) Flush();
  return true;
}

bool ClLog::Flush() {
  std::vector<const St_LogItem*> list;
  list.reserve(static_cast<size_t>(count_));
  for (int i = 0; i < count_; ++i) list.push_back(&items_[static_cast<size_t>(i)]);
  // A store may detach itself while writing; walk a copy.
  const std::vector<ClLogStore*> stores = stores_;
  for (ClLogStore* store : stores)
    if (store->IsOpen()) store->Write(list.data(), count_);
  count_ = 0;
  return true;
}

void ClLog::AttachStore(ClLogStore* store) {
  if (!store) return;
  stores_.push_back(store);
  store->SetOwner(this);
}

void ClLog::DetachStore(ClLogStore* store) {
  for (size_t i = stores_.size(); i-- > 0;)
    if (stores_[i] == store) stores_.erase(stores_.begin() + static_cast<std::ptrdiff_t>(i));
  if (store) store->SetOwner(nullptr);
}
