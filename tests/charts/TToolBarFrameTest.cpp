// TToolBarFrameTest.cpp: the tool bar base: buttons of one size with drawn images, the two
// build and refresh hooks, and the bar lent to another window.
#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include "charts/ClChartController.h"
#include "charts/ClControlHolder.h"
#include "charts/TToolBarFrame.h"
#include "ui/core/display_list.h"

namespace {

// Two buttons, the second enabled only while the controller has charts.
class TwoButtonBar : public TToolBarFrame {
 public:
  using TToolBarFrame::TToolBarFrame;
  // AddDrawn hands back the index that Icon takes, so the order of the calls fixes the numbering:
  // the plus is image 0, which the test reads back by that index, and the box is image 1.
  void InitToolBar() override {
    ui::DisplayList plus;
    plus.setPen(ui::Color{0, 0, 128}, 2);
    plus.line(3, 8, 13, 8);
    plus.line(8, 3, 8, 13);
    ui::DisplayList box;
    box.setPen(ui::Color{0, 128, 0});
    box.setBrush(ui::Color{}, ui::BrushStyle::Clear);
    box.rectangle({3, 3, 13, 13});
    zoom = ToolBar->addAction(ImageList1.Icon(ImageList1.AddDrawn(plus)), "Zoom In");
    axis = ToolBar->addAction(ImageList1.Icon(ImageList1.AddDrawn(box)), "Set Axis");
  }
  // Needs InitToolBar to have run, since axis is null until then.
  void UpdateToolBar() override { axis->setEnabled(GetController()->GetChartCount() > 0); }
  QAction* zoom = nullptr;
  QAction* axis = nullptr;
};

TEST(TToolBarFrame, FlatButtonsOfOneSizeWithTheirImagesAndHints) {
  ClChartController controller;
  TwoButtonBar bar(nullptr, &controller);
  EXPECT_EQ(bar.GetController(), &controller);
  // A virtual call made while the base is being constructed cannot reach the override, so the test
  // has to call InitToolBar itself before it looks for buttons.
  EXPECT_TRUE(bar.ToolBar->actions().isEmpty()) << "the base builds nothing";
  bar.InitToolBar();
  ASSERT_EQ(bar.ImageList1.Count(), 2);
  for (QAction* action : {bar.zoom, bar.axis}) {
    SCOPED_TRACE(action->text().toStdString());
    auto* button = qobject_cast<QToolButton*>(bar.ToolBar->widgetForAction(action));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(TToolBarFrame::kButtonWidth, TToolBarFrame::kButtonHeight));
    EXPECT_TRUE(button->autoRaise()) << "flat";
    EXPECT_EQ(button->toolTip(), action->text());
    EXPECT_FALSE(action->icon().isNull());
  }
  // The drawn image holds the glyph on a transparent ground.
  const QImage plus = bar.ImageList1.Image(0);
  // Pixel (0, 0) lies off both strokes, while (8, 8) is where the two lines of the plus cross.
  EXPECT_EQ(plus.size(), QSize(16, 16));
  EXPECT_EQ(qAlpha(plus.pixel(0, 0)), 0);
  EXPECT_GT(qAlpha(plus.pixel(8, 8)), 0);
  EXPECT_TRUE(bar.ImageList1.Icon(5).isNull()) << "a missing image gives no icon";

  // The controller has no chart, so the test 0 > 0 turns the button off.
  bar.UpdateToolBar();
  EXPECT_FALSE(bar.axis->isEnabled());
}

TEST(TToolBarFrame, ALentBarGoesWithTheFrame) {
  ClChartController controller;
  QWidget host;
  ClControlHolder holder;
  holder.SetHost(&host);
  // A QPointer becomes null when its object is destroyed, so it can still be asked after the bar
  // has gone.
  QPointer<QToolBar> lent;
  {
    // The inner scope ends the frame while host and holder still live. The tool bar is the host's
    // child by then, so Qt's parent ownership alone would keep it alive until the host goes.
    TwoButtonBar bar(nullptr, &controller);
    bar.InitToolBar();
    holder.Hold(&bar, bar.ToolBar);
    lent = bar.ToolBar;
    ASSERT_EQ(lent->parentWidget(), &host);
  }
  EXPECT_TRUE(lent.isNull()) << "not left behind in the host";
}

}  // namespace
