// AllColorBrowseRules.h: the all-colour browser's plain rules: the stacked chart heights, the
// scroll bar's hint and where Home, End, Page Up and Page Down take the sample position.
#pragma once

#include <string>
#include <vector>

// n charts share height pixels: chart i gets (i + 1) x height / n - i x height / n, so the
// remainders spread over the stack and the heights add up to height. Empty for n <= 0.
std::vector<int> AllColorChartHeights(int n, int height);

// "3/20: A01.fsa" for position 2 of maximum 19.
std::string AllColorScrollHint(int position, int maximum, const std::string& fileName);

// The sample position a browsing key leads to: Home 0, End maximum, Page Up one back and Page
// Down one on, both staying put at the ends. -1 for any other key.
int AllColorKeyPosition(int vk, int position, int maximum);
