// TToolBarFrame.h: base of the viewers' tool bars: one flat tool bar with its image list, and
// the chart controller of the viewer it serves. Subclasses build and refresh their buttons.
#pragma once

#include <QFrame>
#include <QPointer>

#include "charts/ClImageList.h"

class ClChartController;
class QToolBar;

// The viewer keeps the frame hidden and lends its ToolBar to the main window's tool-bar area
// (ClControlHolder). Every button added to ToolBar is 25 x 23 pixels, flat, with its text as
// its hint; its image comes from ImageList1.
class TToolBarFrame : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kButtonWidth = 25;
  static constexpr int kButtonHeight = 23;

  // The controller is the viewer's and is not owned.
  TToolBarFrame(QWidget* owner, ClChartController* controller);
  ~TToolBarFrame() override;

  // ---- Virtual operations
  // Builds the buttons and menus; the base has none.
  virtual void InitToolBar();
  // Refreshes them after the viewer's state changed; the base has nothing to refresh.
  virtual void UpdateToolBar();

  ClChartController* GetController() const { return m_Controller; }

  QToolBar* ToolBar = nullptr;
  ClImageList ImageList1;

 protected:
  ClChartController* m_Controller = nullptr;

 private:
  // The bar may sit in another window when the frame goes; it is deleted with the frame all
  // the same, unless its host has deleted it already.
  QPointer<QToolBar> m_Bar;
};
