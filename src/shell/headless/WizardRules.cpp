// WizardRules.cpp: the options dialog's geometry and button rules.
#include "shell/headless/WizardRules.h"

#include <algorithm>

// Works out the options dialog's layout and buttons by plain arithmetic on the arguments, with no
// state kept between calls. Rectangles hold edges, not sizes: a 657 by 437 client in tab mode
// gives a panel from y 35 to 391.
ui::IRect OptionsPanelRect(int mode, int clientWidth, int clientHeight, int previousTopHeight) {
  int top = previousTopHeight;
  if (mode == kWizardTabMode) top = kWizardTabPanelHeight;
  if (mode == kWizardStepMode) top = kWizardCaptionPanelHeight;
  return ui::IRect{0, top, clientWidth, top + (clientHeight - top - kWizardButtonBand)};
}

ui::ISize FitFormToPages(ui::ISize form, ui::ISize panel, int panelBorder, const std::vector<ui::ISize>& pages) {
  if (pages.empty()) return form;
  int widest = 0, tallest = 0;
  for (const ui::ISize& page : pages) {
    widest = std::max(widest, page.w);
    tallest = std::max(tallest, page.h);
  }
  const int innerWidth = panel.w - 2 * panelBorder;
  const int innerHeight = panel.h - 2 * panelBorder;
  // The widest and the tallest page may be two different pages. A 700 wide page on a 655 inner
  // width adds 45 to the form; smaller pages shrink it, down to the limits.
  return ui::ISize{std::clamp(form.w + widest - innerWidth, 400, 1000),
                   std::clamp(form.h + tallest - innerHeight, 300, 800)};
}

ui::IRect PlacePage(ui::ISize page, ui::ISize panel, int panelBorder) {
  const int width = std::max(page.w, panel.w - 2 * panelBorder);
  const int height = std::max(page.h, panel.h - 2 * panelBorder);
  return ui::IRect{1, 1, 1 + width, 1 + height};
}

St_WizardButtons WizardButtons(int mode, int currentPage, int pageCount) {
  St_WizardButtons buttons;
  buttons.backEnabled = currentPage >= 1;
  // Of three pages, 0 and 1 turn the page; page 2 keeps the defaults, "&Ok" and closing.
  if (mode == kWizardStepMode && currentPage < pageCount - 1) {
    buttons.nextCaption = "&Next >>";
    buttons.nextCloses = false;
  }
  return buttons;
}

bool TabChangeNeedsConsent(int currentPage, int pageCount) { return currentPage >= 0 && currentPage < pageCount - 1; }
