// WizardRules.h: the options dialog's geometry and buttons without the widgets: the panel that
// hosts the pages in each mode, the form size that fits the largest page, where a page goes on
// the panel and what Back and Next show.
#pragma once

#include <vector>

#include "ui/core/geometry.h"

inline constexpr int kWizardTabMode = 0;
inline constexpr int kWizardStepMode = 1;

// Design sizes of the dialog (client area) and of its top panels.
inline constexpr int kWizardClientWidth = 657;
inline constexpr int kWizardClientHeight = 437;
inline constexpr int kWizardTabPanelHeight = 35;
inline constexpr int kWizardCaptionPanelHeight = 71;
// Room under the page panel for the buttons.
inline constexpr int kWizardButtonBand = 46;
// The page panel's border on each side; pages sit inside it.
inline constexpr int kWizardPanelBorder = 1;

// The page panel below the top panel of the mode: full width, height = client height - top
// panel - the button band. Modes other than 0 and 1 keep topHeight as it was.
ui::IRect OptionsPanelRect(int mode, int clientWidth, int clientHeight, int previousTopHeight);

// The form size that gives the page panel room for the widest and the tallest page: form +
// largest page - panel inner size, height held to 300..800 and width to 400..1000. No pages: the
// form size unchanged.
ui::ISize FitFormToPages(ui::ISize form, ui::ISize panel, int panelBorder, const std::vector<ui::ISize>& pages);

// A page put on the panel: at (1, 1), widened and heightened to the panel's inner size when
// smaller, never shrunk.
ui::IRect PlacePage(ui::ISize page, ui::ISize panel, int panelBorder);

struct St_WizardButtons {
  bool backEnabled = false;
  const char* nextCaption = "&Ok";
  // Next then closes the dialog with OK (after the pages agree).
  bool nextCloses = true;
};

// Back is enabled from the second page on (the mode shows or hides it); Next reads "&Next >>"
// and only turns the page in wizard mode before the last page, "&Ok" and closes otherwise.
St_WizardButtons WizardButtons(int mode, int currentPage, int pageCount);

// Whether a tab click may leave the current page without asking it: the last page (and no
// page) always may; the others only when the page agrees.
bool TabChangeNeedsConsent(int currentPage, int pageCount);
