// CalibrationShots.cpp: review pictures of the calibration dialog on the processed Identifiler
// runs (a 3 x 3 page, a failed sample current, the processed trace with two other dyes, the Y-fit
// menu, the help menu) and of its two small dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>

#include "editors/CalibrationPlate.h"
#include "editors/TCaliSettingDlg.h"
#include "editors/TCalibrationChart.h"
#include "editors/TCalibrationDlg.h"
#include "editors/TdlgCaliSizeEditor.h"
#include "ui/core/chart/chart_layout.h"
#include "ui/core/text_metrics.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

namespace {

using ui::testing::isNonBlankPng;
using ui::testing::shot;
using ui::testing::shotImage;

class CalibrationShots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { plate_ = new caltest::CalibrationPlate; }
  static void TearDownTestSuite() {
    delete plate_;
    plate_ = nullptr;
  }
  static caltest::CalibrationPlate* plate_;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  ui::ScopedServices scope_{fakes_.services(&runner_)};
  // Chart views replot through queued calls.
  QWidget& Settled(QWidget& w) {
    fakes_.post.drain();
    QCoreApplication::sendPostedEvents();
    return w;
  }
};
caltest::CalibrationPlate* CalibrationShots::plate_ = nullptr;

// A menu dropped at a point of its window, drawn over the window's picture.
QImage WithMenu(QWidget& window, QMenu& menu, QPoint globalAt) {
  menu.popup(globalAt);
  QCoreApplication::sendPostedEvents();
  const QImage picture = menu.grab().toImage();
  QImage composite = window.grab().toImage();
  {
    QPainter p(&composite);
    const QPoint at = window.mapFromGlobal(globalAt);
    p.drawImage(QPoint(std::min(at.x(), composite.width() - picture.width()), at.y()), picture);
  }
  menu.hide();
  return composite;
}

TEST_F(CalibrationShots, DialogPagesFailedSampleAndMenus) {
  ASSERT_TRUE(plate_->ran);
  TCalibrationDlg dialog(nullptr, &plate_->project.Samples);
  dialog.resize(914, 695);
  dialog.show();
  dialog.UpdateView();
  EXPECT_TRUE(isNonBlankPng(shot(Settled(dialog), "editors/calibration_page", 914, 695)));

  // A sample marked failed, made current again.
  dialog.lvScore->setCurrentItem(dialog.lvScore->topLevelItem(9));
  ClSample* failed = dialog.CurrentSample();
  dialog.Markasfailed1Click();
  dialog.lvScore->setCurrentItem(dialog.lvScore->topLevelItem(0));
  dialog.lvScore->setCurrentItem(dialog.lvScore->topLevelItem(9));
  EXPECT_TRUE(isNonBlankPng(shot(Settled(dialog), "editors/calibration_failed_current", 914, 695)));
  failed->ClearFailure();

  // The processed trace of the ladder with the blue and green traces shown.
  for (int row = 0; row < dialog.lvScore->topLevelItemCount(); ++row)
    if (dialog.SampleOfRow(row)->GetFileName() == "Identifiler_LADDER.fsa")
      dialog.lvScore->setCurrentItem(dialog.lvScore->topLevelItem(row));
  dialog.DyeActions[0]->trigger();
  dialog.DyeActions[1]->trigger();
  dialog.View.AutoScaleY();
  EXPECT_TRUE(isNonBlankPng(shot(Settled(dialog), "editors/calibration_other_dyes", 914, 695)));

  EXPECT_TRUE(isNonBlankPng(shotImage(
      WithMenu(Settled(dialog), *dialog.PopupMenu3, dialog.btnIsAutoY->mapToGlobal(QPoint(0, dialog.btnIsAutoY->height()))),
      "editors/calibration_fit_y_menu")));
  dialog.PopActionHelp->setActiveAction(dialog.PopActionHelp->actions()[7]);
  EXPECT_TRUE(isNonBlankPng(shotImage(
      WithMenu(Settled(dialog), *dialog.PopActionHelp, dialog.btnHelp->mapToGlobal(QPoint(1, dialog.btnHelp->height() - 1))),
      "editors/calibration_help_menu")));
}

// The dialog at its own size and at the two screen sizes: the small curves with their titles at
// the left and at least two frame labels wholly inside each chart (the chart layer leaves out a
// label that the chart's edge would cut), the size labels of the trace in rows.
TEST_F(CalibrationShots, DialogAtBothScreenSizes) {
  ASSERT_TRUE(plate_->ran);
  struct Size {
    int w, h;
  } sizes[] = {{914, 695}, {1280, 1024}, {1600, 1000}};
  for (const Size& size : sizes) {
    const std::string name = "editors/calibration_page_" + std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(name);
    TCalibrationDlg dialog(nullptr, &plate_->project.Samples);
    dialog.resize(size.w, size.h);
    dialog.show();
    dialog.UpdateView();
    EXPECT_TRUE(isNonBlankPng(shot(Settled(dialog), name, size.w, size.h)));
    ASSERT_FALSE(dialog.PageCharts.empty());
    for (TCalibrationChart* frame : dialog.PageCharts) {
      const ui::Chart& chart = frame->GetChart();
      const ui::PlotGeometry& g = chart.geometry();
      const ui::ChartAxis& axis = chart.axis(ui::AxisId::Bottom);
      int inside = 0;
      for (double v : ui::axisTicks(axis.min(), axis.max(), g.axis(ui::AxisId::Bottom).tickStep)) {
        const double x = g.toPixel(ui::AxisId::Bottom, v);
        const double half = chart.metrics().width(axis.labelFont(), ui::axisLabel(v)) / 2;
        if (x - half >= 0 && x + half <= g.size.w - 1) ++inside;
      }
      EXPECT_GE(inside, 2) << frame->Sample->GetFileName() << ": " << g.size.w << " wide";
    }
  }
}

TEST_F(CalibrationShots, SmallDialogs) {
  TCaliSettingDlg settings;
  EXPECT_TRUE(isNonBlankPng(shot(settings, "editors/calibration_options")));
  TdlgCaliSizeEditor editor;
  editor.edPeak->setText("4127");
  editor.edSize->setText("139.5");
  EXPECT_TRUE(isNonBlankPng(shot(editor, "editors/calibration_size_editor")));
}

}  // namespace
