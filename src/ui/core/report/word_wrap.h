// word_wrap.h: breaking text lines to a width, as a memo prints them.
#pragma once

#include <string>
#include <vector>

#include "ui/core/text_metrics.h"

namespace ui::report {

// Each line is broken after the last blank that keeps it within width; a word wider than the
// width is broken between characters (never fewer than one character a line). Blanks at a break
// are dropped; empty lines stay.
std::vector<std::string> wrapLines(const std::vector<std::string>& lines, double width, const FontSpec& font,
                                   const TextMetrics& metrics);

}  // namespace ui::report
