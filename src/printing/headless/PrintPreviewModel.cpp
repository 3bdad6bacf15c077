// PrintPreviewModel.cpp: page setup, paging and print ranges of the print preview.
#include "printing/headless/PrintPreviewModel.h"

#include <algorithm>

#include "core/ClFragConfig.h"
#include "printing/headless/ExportReportForm.h"
#include "ui/core/app_message.h"
#include "ui/core/number_text.h"

// Holds the preview's page setup and answers its paging questions without widgets. Loading resets
// Page and, for the custom paper, first writes the settings' size into the shared PaperSizeTable,
// so the width and height read from the table next are the right ones. Margins, layout and report
// kind then change Page, which ApplyPageSetupToReport turns into millimetres for the report and
// StoreToSettings writes back. The functions for moves, typed pages, keys and print ranges work
// from their arguments alone.
void PrintPreviewModel::LoadFromSettings(const ClFragConfig& config) {
  Page = St_PageSetupOption{};
  Page.PaperIndex = ValidPaperIndex(config.PageID);
  if (Page.PaperIndex == kCustomPaperIndex) {
    PaperSizeTable[kCustomPaperIndex].Width = config.Width;
    PaperSizeTable[kCustomPaperIndex].Height = config.Height;
  }
  Page.Width = PaperSizeTable[Page.PaperIndex].Width;
  Page.Height = PaperSizeTable[Page.PaperIndex].Height;
  TakeSettingsMargins(config);
}

// The size is stored for standard papers too; loading looks at it only when the custom row is
// chosen and otherwise takes the size from the table.
void PrintPreviewModel::StoreToSettings(ClFragConfig& config) const {
  config.PageID = Page.PaperIndex;
  config.Width = Page.Width;
  config.Height = Page.Height;
  StoreMargins(config);
}

void PrintPreviewModel::TakeSettingsMargins(const ClFragConfig& config) {
  Page.MarginLeft = config.MarginLeft;
  Page.MarginTop = config.MarginTop;
  Page.MarginRight = config.MarginRight;
  Page.MarginBottom = config.MarginBottom;
}

void PrintPreviewModel::StoreMargins(ClFragConfig& config) const {
  config.MarginLeft = Page.MarginLeft;
  config.MarginRight = Page.MarginRight;
  config.MarginTop = Page.MarginTop;
  config.MarginBottom = Page.MarginBottom;
}

void PrintPreviewModel::SetMargins(const int32_t margins[4]) {
  Page.MarginLeft = margins[0];
  Page.MarginTop = margins[1];
  Page.MarginRight = margins[2];
  Page.MarginBottom = margins[3];
}

// Only ever turns the page to landscape: going back to a kind that allows portrait leaves Portrait
// false until SetLayoutOption sets it. The kind has to be stored first, as LandscapeOnly is asked
// about the page that holds it.
void PrintPreviewModel::SetReportKind(uint8_t kind) {
  Page.ReportKind = kind;
  if (Page.LandscapeOnly()) Page.Portrait = false;
}

void ApplyPageSetupToReport(const St_PageSetupOption& page, ui::report::PageSetup& report) {
  report.orientation = ui::report::Orientation::Portrait;
  // Dividing by 100.0 keeps the fraction: 21590 becomes 215.9 mm.
  auto mm = [](int hundredths) { return hundredths / 100.0; };
  if (page.Portrait) {
    report.paperWidth = mm(page.Width);
    report.paperLength = mm(page.Height);
    report.leftMargin = mm(page.MarginLeft);
    report.rightMargin = mm(page.MarginRight);
    report.topMargin = mm(page.MarginTop);
    report.bottomMargin = mm(page.MarginBottom);
  } else {
    // A 21000 by 29700 page becomes 297 mm wide and 210 mm long, and a top margin of 1500 becomes
    // a left margin of 15 mm.
    report.paperWidth = mm(page.Height);
    report.paperLength = mm(page.Width);
    report.leftMargin = mm(page.MarginTop);
    report.rightMargin = mm(page.MarginBottom);
    report.topMargin = mm(page.MarginLeft);
    report.bottomMargin = mm(page.MarginRight);
  }
}

int MovePage(PageMove move, int current, int count) {
  // Must come before the clamp below, whose upper bound may not be less than its lower bound of 1.
  if (count <= 0) return 0;
  int target = current;
  switch (move) {
    case PageMove::First: target = 1; break;
    case PageMove::Previous: target = current - 1; break;
    case PageMove::Next: target = current + 1; break;
    case PageMove::Last: target = count; break;
  }
  // A target off either end is dropped for the current page, itself pulled into range: Next on 5
  // of 5 stays at 5, and Next from a stale 9 of 5 also gives 5.
  return target >= 1 && target <= count ? target : std::clamp(current, 1, count);
}

std::optional<int> TypedPage(const std::string& text, int count) {
  std::optional<int> page = ui::parseInt(text);
  if (!page || *page < 1 || *page > count) return std::nullopt;
  return page;
}

std::string PageDisplayText(int current, int count) { return "Page " + std::to_string(current) + "/" + std::to_string(count); }

std::string StatusText(PrinterStatus status) {
  switch (status) {
    case PrinterStatus::Ready: return "  Ready";
    case PrinterStatus::Busy: return "  Paging...";
    case PrinterStatus::Finished: return "  Done";
  }
  return {};
}

std::optional<PageMove> PreviewKeyMove(int vk) {
  switch (vk) {
    case ui::Vk::Prior: return PageMove::Previous;
    case ui::Vk::Next: return PageMove::Next;
    case ui::Vk::Home: return PageMove::First;
    case ui::Vk::End: return PageMove::Last;
    default: return std::nullopt;
  }
}

std::vector<int> PagesToPrint(PrintRangeKind kind, int fromPage, int toPage, int current, int count) {
  std::vector<int> pages;
  int first = 1, last = count;
  if (kind == PrintRangeKind::Range) {
    first = std::max(1, fromPage);
    last = std::min(count, toPage);
  } else if (kind == PrintRangeKind::Current) {
    first = last = current;
  }
  // Pages 3 to 9 of 5 give 3, 4, 5, and a range typed backwards gives an empty list. The test
  // inside the loop matters for Current, whose page was not limited above.
  for (int p = first; p <= last; ++p)
    if (p >= 1 && p <= count) pages.push_back(p);
  return pages;
}

// A path already set is kept, so a later change of format or proposal does not rename it here.
void PrintPreviewModel::ProposeExportPath(const std::string& documents) {
  if (!Export.Path.empty()) return;
  Export.Path = ProposedExportPath(ExportFolder.empty() ? documents : ExportFolder, ExportBase, Export.Format);
}
