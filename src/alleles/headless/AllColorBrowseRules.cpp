// AllColorBrowseRules.cpp: chart heights, hint text and key steps of the all-colour browser.
#include "alleles/headless/AllColorBrowseRules.h"

#include "ui/core/app_message.h"

// Plain arithmetic for a chart browser: sharing out a height, labelling a scroll position and
// turning a key into a new position.
std::vector<int> AllColorChartHeights(int n, int height) {
  std::vector<int> heights;
  // Differences of rounded-down edges add up to exactly height: 100 over 3 charts gives 33, 33 and
  // 34.
  for (int i = 0; i < n; ++i) heights.push_back((i + 1) * height / n - i * height / n);
  return heights;
}

std::string AllColorScrollHint(int position, int maximum, const std::string& fileName) {
  // Positions count from 0: position 0 with maximum 9 reads "1/10".
  return std::to_string(position + 1) + "/" + std::to_string(maximum + 1) + ": " + fileName;
}

int AllColorKeyPosition(int vk, int position, int maximum) {
  switch (vk) {
    case ui::Vk::Home:
      return 0;
    case ui::Vk::End:
      return maximum;
    case ui::Vk::Prior:
      return position > 0 ? position - 1 : position;
    case ui::Vk::Next:
      return position < maximum ? position + 1 : position;
    default:
      // No position is negative, so -1 marks a key that does not scroll.
      return -1;
  }
}
