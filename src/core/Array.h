// Array.h: counted element blocks with checked access, used for the arrays of trace files.
#pragma once

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <utility>

// An element index at or above the count.
class XArrayRef_Overflow : public std::exception {
 public:
  explicit XArrayRef_Overflow(unsigned index)
      : index_(index), what_("array index " + std::to_string(index) + " out of range") {}
  unsigned Index() const { return index_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  unsigned index_;
  std::string what_;
};

class XArray_FailedToCreate : public std::exception {
 public:
  const char* what() const noexcept override { return "array allocation failed"; }
};

class XArray_FailedToResize : public std::exception {
 public:
  const char* what() const noexcept override { return "array resize failed"; }
};

// A view of count elements it does not own; indexing is checked.
template <class T>
class ArrayRef {
 public:
  ArrayRef() = default;
  ArrayRef(T* data, unsigned count) : data_(data), count_(data ? count : 0) {}

  // Throws XArrayRef_Overflow for an index at or above the count.
  T& operator[](unsigned index) const {
    if (index >= count_) throw XArrayRef_Overflow(index);
    return data_[index];
  }
  unsigned Count() const { return count_; }
  T* Data() const { return data_; }
  bool Empty() const { return count_ == 0; }

 protected:
  T* data_ = nullptr;
  unsigned count_ = 0;
};

// An ArrayRef that owns its block. Unlike a bare view it never adopts a caller's pointer, so a
// block is freed exactly once.
template <class T>
class Array : public ArrayRef<T> {
 public:
  Array() = default;
  // Throws XArray_FailedToCreate when the block cannot be allocated.
  explicit Array(unsigned count) {
    if (count == 0) return;
    try {
      this->data_ = new T[count]();
    } catch (const std::bad_alloc&) {
      throw XArray_FailedToCreate();
    }
    this->count_ = count;
  }
  Array(const Array& source) : Array(source.count_) {
    std::copy(source.data_, source.data_ + source.count_, this->data_);
  }
  Array(Array&& source) noexcept { Swap(source); }
  // Resizes when the counts differ, then copies.
  Array& operator=(const Array& source) {
    if (this == &source) return *this;
    if (source.count_ != this->count_) Resize(source.count_);
    std::copy(source.data_, source.data_ + source.count_, this->data_);
    return *this;
  }
  Array& operator=(Array&& source) noexcept {
    if (this != &source) {
      Array old(std::move(*this));
      Swap(source);
    }
    return *this;
  }
  ~Array() { delete[] this->data_; }

  // 0 frees the block; otherwise a new block keeps the first min(old, n) elements (the rest
  // zero). Throws XArray_FailedToResize, leaving the array as it was, when allocation fails.
  void Resize(unsigned count) {
    if (count == 0) {
      delete[] this->data_;
      this->data_ = nullptr;
      this->count_ = 0;
      return;
    }
    T* block = nullptr;
    try {
      block = new T[count]();
    } catch (const std::bad_alloc&) {
      throw XArray_FailedToResize();
    }
    std::copy(this->data_, this->data_ + std::min(count, this->count_), block);
    delete[] this->data_;
    this->data_ = block;
    this->count_ = count;
  }

  void Swap(Array& other) noexcept {
    std::swap(this->data_, other.data_);
    std::swap(this->count_, other.count_);
  }
};
