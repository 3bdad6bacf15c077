// TMergeProjReportFrame.h: the report pane of the merge window: the band table over the merged
// panel's bins first, then the report layouts its settings dialog picks, in the report grid
// frame, with the quality icons, the report file and the allele-frequency export.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "alleles/TReportFrame.h"
#include "compare/headless/MergeBandTable.h"
#include "compare/headless/MergeLayouts.h"

class ClImageList;
class ClMergeProjAnalysis;
class QToolButton;
struct St_AlleleReportSettings;

// Reads the merge analysis it is given and never owns it, nor its samples or panels; owns its
// cell objects, the band table and its own settings record (style "Peak Table" at first).
class TMergeProjReportFrame : public TReportFrame {
  Q_OBJECT
 public:
  explicit TMergeProjReportFrame(QWidget* owner = nullptr);
  ~TMergeProjReportFrame() override;

  // ---- Overrides, in the base's slot order
  // Every cell emptied, 3 rows and 5 columns, the fixed columns 35, 110 and 55 wide, the cell
  // objects deleted.
  bool ClearGrid() override;
  void WriteReportHeader(std::ostream& out) override;
  std::string GetDefaultFileName() override;
  // The layout of the settings' style, orientation, grouping and by-marker option.
  void BuildTable() override;
  // The band table: the merged bin sites, every sample scored, the grid filled ungrouped.
  void ReloadReport() override;
  // The allele report settings dialog on the frame's record: -1 cancelled, 1 style or
  // orientation changed, else 0.
  int EditSettings() override;

  // The object of a grid cell; null for a negative index.
  St_MergeCellData* GetCellData(int row, int col) const;
  // The save command: the chooser with the default name, the header, the style line and every
  // cell; the band table is saved as "Bin Table", the layout the clustering input reads.
  bool SaveReportFile();

  // ---- What the merge window calls, in its order
  void SetAnalysis(ClMergeProjAnalysis* analysis);
  void LoadMergedSamples();
  void BuildGroupItems();
  void ResetReport();

  // ---- Handlers
  void spbFileGroupEditClick();
  void sbSaveReportClick();
  void spbExpAFTableClick();

  St_AlleleReportSettings& Settings() { return *m_Settings; }
  ClMergeBandTable& BandTable() { return *m_BandTable; }
  ClMergeProjAnalysis* Analysis() const { return m_Analysis; }
  bool ShowsBandTable() const { return m_BandTableShown; }
  const std::vector<std::string>& GroupItems() const { return m_GroupItems; }
  // The builders' options from the settings record.
  St_MergeLayoutOptions LayoutOptions() const;
  // The name of the style the saved file states.
  std::string StyleName() const;

  // Path of the grouping library (tests point it elsewhere).
  std::string GroupingLibrary;

  QToolButton* spbExpAFTable;
  std::unique_ptr<ClImageList> ImageList1;

 private:
  void grdReportDrawCell(int col, int row, const ui::IRect& rect, int state, ui::DrawContext& ctx);
  void ShowBandTable();

  ClMergeProjAnalysis* m_Analysis = nullptr;
  std::unique_ptr<ClMergeBandTable> m_BandTable;
  ClPointerArray<St_MergeCellData> m_Cells;
  std::unique_ptr<St_AlleleReportSettings> m_Settings;
  std::vector<std::string> m_GroupItems;
  bool m_BandTableShown = false;
};
