// PanelEditMouse.h: keys and mouse of the panel edit frame without widgets. Holding Shift
// enters the edit mode (drags move and resize bins and markers), holding Ctrl the region mode
// (a drag selects a size range); the frame forwards its dispatcher messages and chart events
// and applies the St_PanelMouseEffects it gets back.
//
// | state                               | entered by                    | left by                          |
// |-------------------------------------|-------------------------------|----------------------------------|
// | idle (edit mode 0)                  | start, key release            | Shift or Ctrl down               |
// | edit mode                           | Shift down (panel shown)      | Shift up, Ctrl down              |
// | dragging (edit mode, drag kind > 0) | mouse down                    | mouse up, Shift up, a later press|
// | region mode                         | Ctrl down (panel shown)       | Ctrl up, Shift down              |
// | region selecting                    | mouse down in region mode     | mouse up, Ctrl up                |
//
// Hit zones: 1 inside a marker bar or bin box, 2 a border (left-button), 4 a border
// (right-button: linear stretch of a marker), 3 free plot space in gel mode (a new bin). Drag
// kinds follow the zone in edit mode: 1 move, 2 border, 3 new bin, 4 linear. Template panels
// are never changed; they answer double clicks on markers only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "ui/core/app_message.h"
#include "ui/core/chart/chart_types.h"
#include "ui/core/chart/plot_geometry.h"
#include "ui/core/display_list.h"

class ClPanel;
class ClPanelEditor;
struct St_Allele;

enum class En_PanelCursor { Default, HSplit, Cross };
enum class En_PanelCommand { None, EditAllele, EditMarker, MarkerSelected };
// Which widgets get the pop-up menu: none (template panels), the chart, or chart and table.
enum class En_PanelPopupOwner { None, Chart, ChartAndTable };

struct St_PanelMouseEffects {
  bool repaint = false;
  std::optional<bool> cancelMouse;
  std::optional<bool> autoPopup;
  std::optional<En_PanelCursor> cursor;
  std::optional<std::uint32_t> titleColor;  // TColor: red in a mode, blue back
  std::optional<En_PanelPopupOwner> popupOwner;
  bool setOverlay = false;
  ui::DisplayList overlay;
  bool clearOverlay = false;
  bool selectionChanged = false;  // a hot bin was selected: dye, axis, table follow
  bool dyeChanged = false;
  std::optional<std::pair<double, double>> range;
  bool refillTable = false;
  bool showInfo = false;
  En_PanelCommand command = En_PanelCommand::None;
};

class PanelEditMouse {
 public:
  // The bin editor's insertion (panel, size, left and right width, dye): the bin, or null.
  using InsertBinRunner = std::function<St_Allele*(ClPanel*, float, float, float, int)>;

  explicit PanelEditMouse(ClPanelEditor& editor) : e_(editor) {}

  InsertBinRunner InsertBin;
  // The chart's geometry as of the call, and the press point of the base chart (x -1: none).
  ui::PlotGeometry Geometry;
  int MarkedX = -1, MarkedY = -1;
  bool AutoPopup = true;

  // A dispatcher message: Shift and Ctrl switch modes, only while the window is active.
  St_PanelMouseEffects message(const ui::AppMessage& msg, bool windowActive);
  St_PanelMouseEffects press(const ui::PointerInput& in);
  St_PanelMouseEffects move(const ui::PointerInput& in);
  St_PanelMouseEffects release(const ui::PointerInput& in);

  // The hit test of a mouse message at x, y (a right-button press finds the linear zone).
  void HitTest(int x, int y, bool rightButton, St_PanelMouseEffects& fx);
  // Who gets the pop-up menu for the shown panel's kind.
  En_PanelPopupOwner PopupOwner() const;
  int Zone() const { return zone_; }

 private:
  void BeginEditDrag(St_PanelMouseEffects& fx);
  void EndEditDrag(St_PanelMouseEffects& fx);
  void BeginRegion(St_PanelMouseEffects& fx);
  void EndRegion(St_PanelMouseEffects& fx);
  void ClearRegion(bool keepExisting, St_PanelMouseEffects& fx);
  // One drag step of d bp; false when refused.
  bool DragStep(double d, int x);
  double ValueAt(double px) const { return Geometry.toValue(Geometry.horizontal, px); }

  ClPanelEditor& e_;
  int zone_ = 0;
};
