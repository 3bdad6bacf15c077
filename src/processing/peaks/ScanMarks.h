// ScanMarks.h - the scans of a trace range that pass a test, marked 64 to a word first and walked after.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// Peak scans test every scan, and in noise whether one passes is as good as random: a branch on
// it is mispredicted half the time. Marking first runs without branches (four scans at a time
// where a caller gives a vector test), and the walk then jumps from mark to mark.
class ClScanMarks {
 public:
  // Marks the scans s of [from, stop) for which one(s) holds; four(s), where given, returns the
  // marks of s .. s + 3 as the low 4 bits and must agree with one.
  template <class One>
  void Mark(int from, int stop, One one)
  {
    Mark(from, stop, one, nullptr);
  }
  template <class One, class Four>
  void Mark(int from, int stop, One one, Four four)
  {
    from_ = from;
    stop_ = std::max(stop, from);
    const int words = (stop_ - from_ + 63) / 64;
    if (words_.size() < static_cast<std::size_t>(words))
      words_.resize(static_cast<std::size_t>(words));
    for (int w = 0; w < words; ++w) {
      const int base = from_ + w * 64;
      const int len = std::min(64, stop_ - base);
      std::uint64_t bits = 0;
      int j = 0;
      if constexpr (!std::is_same_v<Four, std::nullptr_t>)
        for (; j + 4 <= len; j += 4)
          bits |= static_cast<std::uint64_t>(four(base + j)) << j;
      for (; j < len; ++j)
        bits |= static_cast<std::uint64_t>(one(base + j) ? 1u : 0u) << j;
      words_[static_cast<std::size_t>(w)] = bits;
    }
  }

  // Whether s (inside the range) is marked.
  bool IsMarked(int s) const
  {
    const int rel = s - from_;
    return ((words_[static_cast<std::size_t>(rel >> 6)] >> (rel & 63)) & 1u) != 0;
  }

  // The first marked scan at or after s, or the range's stop when none is left.
  int Next(int s) const
  {
    int rel = std::max(s - from_, 0);
    const int words = (stop_ - from_ + 63) / 64;
    for (;;) {
      const int w = rel >> 6;
      if (w >= words)
        return stop_;
      const std::uint64_t bits = words_[static_cast<std::size_t>(w)] >> (rel & 63);
      if (bits != 0)
        return from_ + rel + std::countr_zero(bits);
      rel = (w + 1) << 6;
    }
  }

 private:
  std::vector<std::uint64_t> words_;
  int from_ = 0, stop_ = 0;
};
