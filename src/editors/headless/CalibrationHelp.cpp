// CalibrationHelp.cpp: the eleven help entries of the calibration dialog.
#include "editors/headless/CalibrationHelp.h"

#include <string>
#include <vector>

#include "ui/forms/HelpPages.h"

const std::array<St_CalibrationHelpEntry, kCalibrationHelpCount>& CalibrationHelpEntries() {
  // Entry 5 came with a double-byte quote that showed as "don¡¯t"; a plain apostrophe reads right.
  static const std::array<St_CalibrationHelpEntry, kCalibrationHelpCount> entries = {{
      {"Zoom In", "<font color='red'>Draw a box</font> from left to right while holding the left mouse."},
      {"Zoom Out", "<font color='red'>Draw a box</font> from right to left while holding the left mouse."},
      {"Scroll Graphics", "<font color='red'>Move mouse</font> left or right while holding the right mouse."},
      {"", ""},
      {"Add a Peak",
       "<font color='red'>Right click</font> at the peak center and select 'Add',<br>Or <font color='red'>hold "
       "Shift key and draw a box </font> with the top and bottom lines covering the peak top."},
      {"Add Peaks",
       "<font color='red'>Hold Shift key and draw a box </font> with the top and bottom lines covering the peak "
       "tops. Please don't cover the noise portion."},
      {"Delete a Peak", "<font color='red'>Right click</font> at the peak and select 'Delete Peak'."},
      {"", ""},
      {"Set a Size Value",
       "<font color='red'>Right click</font> at the peak and select 'Fix Size' (or double click on the peak) to "
       "input the size such as 300 bps. The program will redo size call according to the current fixed size "
       "peaks"},
      {"Auto Calibration",
       "<font color='red'>Right click</font> and select 'Update Calibration' to do size peak match with the "
       "current selected peaks."},
      {"Manual Calibration", "Click at the toolbar icon of 'Manual Calibration' to input/change all of the sizes"},
  }};
  return entries;
}

void ShowCalibrationHelp(int tag) {
  if (tag < 0 || tag >= kCalibrationHelpCount) return;
  const St_CalibrationHelpEntry& e = CalibrationHelpEntries()[size_t(tag)];
  ShowHelpText(kCalibrationHelpCaption, e.title, e.text);
}

void ShowAllCalibrationHelp() {
  std::vector<std::string> titles, texts;
  for (const St_CalibrationHelpEntry& e : CalibrationHelpEntries()) {
    titles.emplace_back(e.title);
    texts.emplace_back(e.text);
  }
  ShowHelpList(kCalibrationHelpCaption, titles, texts, kCalibrationHelpCount);
}
