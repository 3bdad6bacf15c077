// St_RawFileGroup.h: one row of clustering input read from saved report files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// A list of texts in which "0" (a band absent) is the common value: only the other values are
// stored, with their places, so a group's band values cost the bands it shows, not one text
// for every key of every group. Reads as a list of texts.
class ClValueList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string*;
    using reference = const std::string&;

    const_iterator() = default;
    const_iterator(const ClValueList* list, size_t index, size_t stored) : list_(list), index_(index), stored_(stored) {}
    reference operator*() const { return Here() ? list_->stored_[stored_].second : Zero(); }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      if (Here()) ++stored_;
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }

   private:
    bool Here() const { return stored_ < list_->stored_.size() && list_->stored_[stored_].first == index_; }
    const ClValueList* list_ = nullptr;
    size_t index_ = 0;
    size_t stored_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string;

  ClValueList() = default;
  ClValueList(std::initializer_list<std::string> values) {
    for (const std::string& v : values) push_back(v);
  }
  ClValueList(const std::vector<std::string>& values) {
    for (const std::string& v : values) push_back(v);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // i below size().
  const std::string& operator[](size_t i) const;
  const std::string& back() const { return (*this)[size_ - 1]; }
  const_iterator begin() const { return const_iterator(this, 0, 0); }
  const_iterator end() const { return const_iterator(this, size_, stored_.size()); }

  void push_back(std::string value) {
    if (value != Zero()) stored_.emplace_back(size_, std::move(value));
    ++size_;
  }
  // n more values "0".
  void AppendZeros(size_t n) { size_ += n; }
  // Room for n values other than "0", taken once.
  void ReserveStored(size_t n) { stored_.reserve(n); }
  void pop_back() {
    if (!stored_.empty() && stored_.back().first + 1 == size_) stored_.pop_back();
    --size_;
  }
  void clear() {
    stored_.clear();
    size_ = 0;
  }
  // The values other than "0" with their places, in order.
  const std::vector<std::pair<size_t, std::string>>& Stored() const { return stored_; }

  operator std::vector<std::string>() const { return std::vector<std::string>(begin(), end()); }
  friend bool operator==(const ClValueList& a, const ClValueList& b) {
    return a.size_ == b.size_ && a.stored_ == b.stored_;
  }
  friend bool operator==(const ClValueList& a, const std::vector<std::string>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

  static const std::string& Zero() {
    static const std::string zero = "0";
    return zero;
  }

 private:
  size_t size_ = 0;
  std::vector<std::pair<size_t, std::string>> stored_;
};

inline const std::string& ClValueList::operator[](size_t i) const {
  size_t lo = 0, hi = stored_.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (stored_[mid].first < i) lo = mid + 1;
    else hi = mid;
  }
  return lo < stored_.size() && stored_[lo].first == i ? stored_[lo].second : Zero();
}

struct St_RawFileGroup {
  ClValueList Values;  // in band-position order
  std::string Name;
};

inline int GetGroupCount(const std::vector<St_RawFileGroup>& groups) { return static_cast<int>(groups.size()); }
// i below the count; not checked.
inline const St_RawFileGroup& GetGroupAt(const std::vector<St_RawFileGroup>& groups, int i) {
  return groups[static_cast<size_t>(i)];
}
