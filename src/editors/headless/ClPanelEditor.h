// ClPanelEditor.h: the panel edit frame without its widgets: the panel shown over the overlaid
// samples, the selection, the boxes of the last paint, the region, the information text, the
// bin table, the pop-up rule, and the commands that change the panel (deletions, template
// markers, marker creation and the three adjustments onto the samples).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "alleles/headless/EditorFormError.h"
#include "core/ClMatrix.h"
#include "core/ClPointerArray.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/calibration/MarkerBins.h"
#include "ui/core/geometry.h"

enum En_PanelKind : std::uint8_t {
  PanelKindNone = 0,
  PanelKindProject = 1,
  PanelKindTemplate = 2,
  PanelKindCustomized = 3,
};

// A marker bar and a bin box of the last paint, for the hit tests.
struct St_LocusBox {
  ClLocus* locus = nullptr;
  ui::IRect rect;
  bool active = false;
};
struct St_AlleleBox {
  St_Allele* bin = nullptr;
  ui::IRect rect;
  bool active = false;
};

// The overlaid samples as the panel algorithms take them: the allele stages, the mean and
// maximum trace per dye (one row each, the same number of columns), the size-standard dye of
// the first sample and the valid range of their data (columns).
struct St_PanelOverlay {
  BinSamples samples;
  const ClMatrix<float>* mean = nullptr;
  const ClMatrix<float>* max = nullptr;
  int standardDye = -1;
  int validStart = 0, validEnd = 0;

  bool HasSamples() const { return !samples.empty(); }
  int Points() const { return mean ? mean->ColCount() : 0; }
  bool HasDye(int dye) const {
    return mean && max && dye >= 0 && dye < mean->RowCount() && dye < max->RowCount() && Points() > 0;
  }
};

// Which items of the chart's pop-up are shown (each shown item is enabled too).
struct St_PanelPopup {
  bool editAllele = false, insertAllele = false, deleteAllele = false;
  bool editMarker = false, deleteMarker = false;
  bool createMarker = false, deleteAlleles = false;
  bool adjustMarker = false;
  bool any() const {
    return editAllele || insertAllele || deleteAllele || editMarker || deleteMarker || createMarker || deleteAlleles ||
           adjustMarker;
  }
};

// One row of the bin table.
struct St_PanelBinRow {
  St_Allele* bin = nullptr;
  std::vector<std::string> cells;  // 12
  std::uint32_t dyeColor = 0;      // TColor of "No." and "Dye"
  bool bold = false;               // a bin of the current marker
  bool highlight = false;          // "[HL]" in the comment: yellow comment cell
};

inline constexpr int kPanelTableColumns = 12;
extern const char* const kPanelTableTitles[kPanelTableColumns];
extern const int kPanelTableWidths[kPanelTableColumns];
extern const int kPanelTableMaxLengths[kPanelTableColumns];
// The columns' widths when the table is first filled: each as wide as its title and its widest
// cell (measure gives pixels) and 8 pixels of cell margins, at least its designed width and at
// most 320 pixels.
std::vector<int> PanelTableColumnWidths(const std::vector<St_PanelBinRow>& rows,
                                        const std::function<double(const std::string&)>& measure);
// TColor of the dye's text in the table (yellow is drawn black).
std::uint32_t PanelDyeTextColor(int dye);

// The marker-creation options of the run: the create-marker dialog reads and writes them, so the
// choices of one creation are the defaults of the next.
extern St_MarkerCreateOptions MarkerCreateOptions;

class ClPanelEditor {
 public:
  using MarkerCallback = void (*)(void* context, ClLocus* marker);
  // The create-marker dialog: name and options in and out, the analysis type; false on Cancel.
  using CreateMarkerDialog = std::function<bool(std::string& name, St_MarkerCreateOptions& options, int analysisType)>;

  ClPanelEditor() = default;
  ClPanelEditor(const ClPanelEditor&) = delete;
  ClPanelEditor& operator=(const ClPanelEditor&) = delete;

  // ---- Frame state
  int LastMouseX = 0;
  std::uint8_t EditMode = 0;  // 0 none, 1 edit (Shift), 2 region (Ctrl)
  std::uint8_t DragKind = 0;  // 0 none, 1 move, 2 border, 3 new bin (gel), 4 linear
  bool Dragging = false;
  bool RegionSelecting = false;
  ui::IRect RegionRect;
  std::uint8_t BorderSide = 0;  // 1 left border, 0 right border
  std::vector<St_LocusBox> MarkerBoxes;
  std::vector<St_AlleleBox> BinBoxes;
  // The bin labels of the last paint, and the bins in view it had no room to label.
  std::vector<St_AlleleBox> LabelBoxes;
  std::vector<St_Allele*> UnlabelledBins;
  ClLocus* ClickedMarker = nullptr;
  ClLocus* HotMarker = nullptr;
  St_Allele* HotBin = nullptr;
  std::unique_ptr<St_Allele> NewBin;
  bool BinDragArmed = false;
  bool MarkerDragArmed = false;
  ClPanel* Panel = nullptr;  // not owned
  ClLocus* CurrentMarker = nullptr;
  St_Allele* SelectedBin = nullptr;
  bool Modified = false;
  std::vector<St_Allele*> RegionBins;
  float RegionStart = 0.0f, RegionEnd = 0.0f;
  std::uint8_t PanelKind = PanelKindNone;
  ClPointerArray<ClLocus> ChangedMarkers;  // copies, for the host's re-call
  // The bin labels, per marker (upper-cased name), that the last minor adjustment put onto a
  // peak of its overlaid samples, and those samples: over a ladder, the bins the ladder holds.
  using LadderBinLabels = std::map<std::string, std::set<std::string>>;
  LadderBinLabels FilledBins;
  BinSamples FilledBy;
  MarkerCallback OnMarkerChanged = nullptr;
  void* OnMarkerChangedContext = nullptr;
  MarkerCallback OnMarkerSelected = nullptr;
  void* OnMarkerSelectedContext = nullptr;
  // Of the overlay chart.
  int ShownDye = 0;
  int DyeCount = 0;
  int DisplayMode = 0;  // 0 traces, 1 maximum and average, 2 gel

  bool HasRegion() const { return !RegionRect.isEmpty(); }
  bool IsGelMode() const { return DisplayMode == 2; }
  bool IsEditable() const { return Panel && (PanelKind == PanelKindCustomized || PanelKind == PanelKindProject); }
  // Every piece of state a new dye count or a new sample set clears.
  void Reset();
  void SetPanel(ClPanel* panel);
  void NotifyMarkerChanged(ClLocus* marker);

  // ---- View
  // The shown dye's markers with 15 bp on either side; none without a marker of the dye.
  std::optional<std::pair<double, double>> PanelZoomRange();
  struct St_SelectResult {
    bool refused = false;  // the message was shown, nothing selected
    bool dyeChanged = false;
    std::optional<std::pair<double, double>> range;  // the marker with 5 bp on either side
  };
  // The first marker of that exact name becomes current (an empty name clears it); the dye
  // switches to the marker's. Shows the message for a dye the samples do not have.
  St_SelectResult SelectMarker(const std::string& name);
  // The lines of the information text; nullopt leaves the text as it is (marker level without
  // a current marker).
  std::optional<std::vector<std::string>> InfoLines(bool panelLevel) const;
  std::vector<St_PanelBinRow> TableRows() const;
  // state 2 with a region, 1 with a hot marker, else 0; markedPoint: a press x of at least 1.
  St_PanelPopup Popup(bool markedPoint, bool samplesOverlaid) const;
  // The bins of the shown dye strictly inside [start, end], in GetLociOfDye order.
  std::vector<St_Allele*> BinsInRange(float start, float end);

  // ---- Commands (each after its confirmation)
  int FindMarkersInRange(std::vector<ClLocus*>& list, float start, float end) const;
  // Removes the bin; a current marker left empty goes with it.
  void DeleteBin(St_Allele* bin);
  void DeleteMarker(ClLocus* marker);
  void DeleteRegionBins();
  bool InsertTemplateMarker(const ClLocus& templateMarker);
  bool RemoveMarkerByName(const ClLocus& marker);
  // Records a project-panel marker for the re-call: a copy of its state once (upper-cased
  // names), the boundaries widened to lower..upper when given (the range it covered before).
  void RecordChangedMarker(ClLocus* marker, std::optional<std::pair<float, float>> oldRange = std::nullopt);

  // "&Create Marker" over the region: the checks and messages, the dialog (shown again for a
  // name in use), the bins built from the overlay; the region is cleared in every case. True
  // when a marker was made.
  bool CreateMarkerFromRegion(const St_PanelOverlay& overlay, St_MarkerCreateOptions& options,
                              const CreateMarkerDialog& dialog);
  void AutoCreatePanelMarkers(const St_PanelOverlay& overlay, int analysisType, int minIntensity);
  // "Major/Minor Adjustment of Panel": shown and enabled for the panels an edit can change
  // (customised and project panels) while samples are overlaid; never for template panels.
  bool AdjustmentsEnabled(bool samplesOverlaid) const { return IsEditable() && samplesOverlaid; }
  // The adjustments onto the overlaid samples; every moved marker is recorded on a project
  // panel. False when nothing could run (no markers, no samples, no hot marker). A minor
  // adjustment that would move a bin of a repeat marker by half its repeat or more first does
  // the major one; its markers' boundaries follow their outermost bins at their own margins.
  bool MinorAdjustment(const St_PanelOverlay& overlay);
  bool MajorAdjustment(const St_PanelOverlay& overlay);
  bool AdjustMarker(const St_PanelOverlay& overlay, ClLocus* marker);

  // Title of the frame: "Panel", the panel's name, with " *" when modified.
  std::string Title() const;

 private:
  // Marks moved markers (by their bins and boundaries) as changed and the frame modified.
  void RecordMoved(const ClPanel& before);
  // The major step over every dye up to the last marker's, and the minor step over the given
  // panel (filled, when given, receives the bins put onto a peak).
  void MatchDyes(const St_PanelOverlay& overlay);
  void AdjustBins(ClPanel& panel, const St_PanelOverlay& overlay, LadderBinLabels* filled) const;
  void ClearDangling();
};
