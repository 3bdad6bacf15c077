// width_cache.h: the widths one font's metrics gave, kept per text, since layouts measure the
// same tick labels, captions and numbers again and again and shaping them is most of their time.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace ui {

class WidthCache {
 public:
  // The kept width of text, or measure(text) kept for the next call.
  template <class Measure>
  double get(const std::string& text, Measure&& measure) {
    if (auto it = widths_.find(text); it != widths_.end()) return it->second;
    // A grid measures whatever its cells hold: past this many texts the cache starts again.
    if (widths_.size() >= kMaxTexts) widths_.clear();
    const double w = measure(text);
    widths_.emplace(text, w);
    return w;
  }

 private:
  static constexpr size_t kMaxTexts = 4096;
  std::unordered_map<std::string, double> widths_;
};

}  // namespace ui
