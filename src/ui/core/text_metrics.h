// text_metrics.h: text measuring for layout code that must run without a toolkit.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "ui/core/font.h"

namespace ui {

// Width and height in the units of the target (pixels on screen). Height is ascent + descent,
// as the class library's TextHeight.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual double width(const FontSpec& font, const std::string& text) const = 0;
  virtual double height(const FontSpec& font, const std::string& text) const = 0;
};

// Test metrics: 6 units per character and 13 high, unless a font family is given its own values.
class FixedMetrics : public TextMetrics {
 public:
  FixedMetrics() = default;
  FixedMetrics(double charWidth, double height) : charWidth_(charWidth), height_(height) {}
  void setFor(const std::string& family, double charWidth, double height) {
    perFamily_[family] = {charWidth, height};
  }
  double width(const FontSpec& font, const std::string& text) const override {
    return charWidthFor(font) * double(text.size());
  }
  double height(const FontSpec& font, const std::string&) const override {
    auto it = perFamily_.find(font.family);
    return it == perFamily_.end() ? height_ : it->second.second;
  }

 private:
  double charWidthFor(const FontSpec& font) const {
    auto it = perFamily_.find(font.family);
    return it == perFamily_.end() ? charWidth_ : it->second.first;
  }
  double charWidth_ = 6;
  double height_ = 13;
  std::map<std::string, std::pair<double, double>> perFamily_;
};

}  // namespace ui
