// PrintPreviewModel.h: what the print preview keeps and decides without widgets: the page setup
// of the run and how reports change it, the export options, paging, typed pages, keys and the
// pages a print takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "printing/headless/St_PageSetupOption.h"
#include "printing/headless/St_SaveReportToFileOption.h"
#include "ui/core/report/page.h"

class ClFragConfig;

// The attached report's paging state as the status panel shows it.
enum class PrinterStatus { Ready, Busy, Finished };
enum class PageMove { First, Previous, Next, Last };
enum class PrintRangeKind { All, Range, Current };

class PrintPreviewModel {
 public:
  // The page setup from "Print": paper row from PageID (an index outside the table reads as
  // Letter), row 0 taking Width and Height when PageID is 0, the size from that row, the margins.
  void LoadFromSettings(const ClFragConfig& config);
  // PageID, Width, Height and the four margins back into "Print".
  void StoreToSettings(ClFragConfig& config) const;
  // The four margins alone, both ways (attaching a report; a page setup change).
  void TakeSettingsMargins(const ClFragConfig& config);
  void StoreMargins(ClFragConfig& config) const;

  // margins: left, top, right, bottom in hundredths of a millimetre.
  void SetMargins(const int32_t margins[4]);
  // Kinds 1, 2 and 3 are landscape-only and turn the page.
  void SetReportKind(uint8_t kind);
  void SetLayoutOption(bool portrait) { Page.Portrait = portrait; }
  void SetExportContext(const std::string& context) { Export.Context = context; }
  // Where an export goes when the user has not chosen yet: the report's project folder and name
  // (an empty folder for a project never saved).
  void SetExportProposal(const std::string& folder, const std::string& base) {
    ExportFolder = folder;
    ExportBase = base;
  }
  // Before the export dialog: an export without a path gets the proposal's folder, or documents
  // when the report gave none.
  void ProposeExportPath(const std::string& documents);

  St_PageSetupOption Page;
  St_SaveReportToFileOption Export;
  std::string ExportFolder;
  std::string ExportBase;
};

// The report's paper from a page setup: always laid out portrait, landscape by turning the
// paper (width and length swapped, the margins going round with it: top becomes left ...).
void ApplyPageSetupToReport(const St_PageSetupOption& page, ui::report::PageSetup& report);

// The page a move leads to; a move off either end stays where it is. 0 without pages.
int MovePage(PageMove move, int current, int count);
// A typed page: a whole number from 1 to count, else nothing.
std::optional<int> TypedPage(const std::string& text, int count);
// "Page 2/5".
std::string PageDisplayText(int current, int count);
// "  Ready", "  Paging...", "  Done".
std::string StatusText(PrinterStatus status);
// The preview's keys: Page Up, Page Down, Home, End (Windows key codes).
std::optional<PageMove> PreviewKeyMove(int vk);
// The pages a print job takes (from 1), within 1..count.
std::vector<int> PagesToPrint(PrintRangeKind kind, int fromPage, int toPage, int current, int count);

// The zoom box's range and step.
inline constexpr int kZoomStep = 10;
inline constexpr int kDefaultZoom = 100;
