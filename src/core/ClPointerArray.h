// ClPointerArray.h: the owning list of objects behind nearly every model collection.
#pragma once

#include <algorithm>
#include <cassert>
#include <vector>

// An ordered array of pointers to T that owns what it holds: removing an item, clearing the
// list and destroying it delete the objects. Subclasses react to changes through the four
// hooks; the item is already in the list when OnAdd/OnInsert run, has left it but still exists
// when OnRemove runs, and the list is empty when OnClear runs. The destructor clears from the
// base class, so a subclass's hooks are not called while it is destroyed.
template <class T>
class ClPointerArray {
 public:
  ClPointerArray() = default;
  // A deep copy: equal but distinct objects.
  ClPointerArray(const ClPointerArray& source) { Assign(source); }
  ClPointerArray& operator=(const ClPointerArray& source) {
    if (this != &source) Assign(source);
    return *this;
  }
  virtual ~ClPointerArray() { ClearItems(); }

  // Null is refused: nothing happens and null comes back.
  T* Add(T* item) {
    if (!item) return nullptr;
    items_.push_back(item);
    OnAdd(item);
    return item;
  }

  T* AddNew() { return Add(new T()); }

  // Copies the source with the element's own copy operation (its Assign where it has one, so a
  // marker copies its bins and settings); the copy is deleted when Add refuses it.
  T* AddCopy(const T& source) {
    T* copy = MakeCopy(source);
    if (!Add(copy)) {
      delete copy;
      return nullptr;
    }
    return copy;
  }

  // Inserts before position index; callers keep 0 <= index <= count and pass a real item.
  void InsertAt(int index, T* item) {
    assert(index >= 0 && index <= GetCount());
    items_.insert(items_.begin() + index, item);
    OnInsert(index, item);
  }

  // Removes and deletes the first entry holding this pointer; an unknown pointer is left alone.
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    RemoveEntry(static_cast<int>(it - items_.begin()));
  }

  // False, with nothing changed, for a negative index or one at or past the end.
  bool RemoveAt(int index) {
    if (static_cast<unsigned>(index) >= items_.size()) return false;
    RemoveEntry(index);
    return true;
  }

  // Deletes every item in list order, then calls OnClear once (also on an empty list); no
  // OnRemove calls.
  void Clear() {
    ClearItems();
    OnClear();
  }

  int GetCount() const { return static_cast<int>(items_.size()); }
  // No range check.
  T* GetAt(int index) const {
    assert(index >= 0 && index < GetCount());
    return items_[index];
  }
  // Direct access, for sorting in place; ownership stays with the list.
  std::vector<T*>& GetVector() { return items_; }
  const std::vector<T*>& GetVector() const { return items_; }
  std::vector<T*>& GetItems() { return items_; }
  const std::vector<T*>& GetItems() const { return items_; }

  // Exchanges the items without copying them; no hook runs, so it is for lists without hooks
  // (a marker's bins point at their marker).
  void Swap(ClPointerArray& other) noexcept { items_.swap(other.items_); }

  // Clear, then a copy of every item of the source in order.
  void Assign(const ClPointerArray& source) {
    if (this == &source) return;
    Clear();
    for (T* item : source.items_) AddCopy(*item);
  }

 protected:
  virtual void OnAdd(T* /*item*/) {}
  virtual void OnInsert(int /*index*/, T* /*item*/) {}
  virtual void OnRemove(int /*index*/, T* /*item*/) {}
  virtual void OnClear() {}

 private:
  static T* MakeCopy(const T& source) {
    if constexpr (requires(T& t, const T& s) { t.Assign(s); }) {
      T* copy = new T();
      try {
        copy->Assign(source);
      } catch (...) {
        delete copy;
        throw;
      }
      return copy;
    } else {
      return new T(source);
    }
  }

  void RemoveEntry(int index) {
    T* item = items_[index];
    items_.erase(items_.begin() + index);
    OnRemove(index, item);
    delete item;
  }

  void ClearItems() {
    for (T*& item : items_) {
      delete item;
      item = nullptr;
    }
    items_.clear();
  }

  std::vector<T*> items_;
};
