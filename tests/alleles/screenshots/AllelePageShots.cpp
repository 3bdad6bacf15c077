// AllelePageShots.cpp: review pictures of the allele page over the processed Identifiler plate:
// the ladder and the positive control with their peak tables (view mode 1) under the allele
// tool bar, the report beside them; and the tool bar with the recall menu dropped down.
#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleReportFrame.h"
#include "alleles/TAlleleToolBarFrame.h"
#include "alleles/TAlleleViewerFrame.h"
#include "charts/ClControlHolder.h"
#include "charts/ClTableChartController.h"
#include "charts/RealNavigatorProject.h"
#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "panels/St_Peak.h"
#include "ui/qt/chart_view.h"
#include "testsupport/AlleleLabelCheck.h"
#include "testsupport/ui/screenshot.h"

namespace {

navtest::RealNavigatorProject& PagePlate() {
  static auto* plate = new navtest::RealNavigatorProject();
  return *plate;
}

void settlePage(QWidget& widget) {
  QCoreApplication::sendPostedEvents();
  for (ui::ChartView* view : widget.findChildren<ui::ChartView*>()) view->replotNow();
}

// The main window's view column in small: the lent tool bar above the page and its report.
struct PageWindow {
  QWidget window;
  QWidget* barHost = new QWidget(&window);
  QWidget* view = new QWidget(&window);
  ClControlHolder holder;
  TAlleleReportFrame report;
  TAlleleViewerFrame page{nullptr, &PagePlate().nav.Project.Samples};

  PageWindow() {
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(barHost);
    column->addWidget(view, 1);
    new QVBoxLayout(view);
    view->layout()->setContentsMargins(0, 0, 0, 0);
    holder.SetHost(barHost);
    page.SetChartNotifier(nullptr);
    page.SetReportFrame(&report);
    report.SetProject(&PagePlate().nav.Project, &page);
    page.UpdateQcPlot();
  }
  ~PageWindow() {
    holder.Release();
    ForgetReportFrame(&report);
  }
};

TEST(AllelePageShots, LadderAndPositiveControlInViewModeOne) {
  ASSERT_TRUE(PagePlate().run);
  const bool reportShown = FragConfig.IsReportShown;
  FragConfig.IsReportShown = true;
  PageWindow w;
  w.window.resize(1400, 900);
  w.window.show();
  w.page.AttachToParent(w.view, &w.holder, true);
  w.report.ReloadReport();
  std::vector<void*> items{PagePlate().ladder, PagePlate().Sample("Positive_Control.fsa")};
  ASSERT_NE(items[1], nullptr);
  w.page.ShowItems(items);
  static_cast<ClTableChartController*>(w.page.GetController())->NextDisplayMode();
  w.page.RefreshLayout();
  settlePage(w.window);
  w.page.tick();
  settlePage(w.window);
  const std::string path = ui::testing::shot(w.window, "alleles/allele_page_mode1", 1400, 900);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  FragConfig.IsReportShown = reportShown;
}

// The page as a lab user reviews it, every dye shown, at the two screen sizes the program is
// used at: the bars of the dyes stand in rows, every dye's labels in the band, and the lowest
// chart's band ends inside the window.
TEST(AllelePageShots, AllDyesAtBothScreenSizes) {
  ASSERT_TRUE(Plate().run);
  const bool reportShown = FragConfig.IsReportShown;
  FragConfig.IsReportShown = true;
  struct Size {
    int w, h;
  } sizes[] = {{1280, 1024}, {1600, 1000}};
  for (const Size& size : sizes) {
    const std::string name = "alleles/allele_page_all_dyes_" + std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(name);
    PageWindow w;
    w.window.resize(size.w, size.h);
    w.window.show();
    w.page.AttachToParent(w.view, &w.holder, true);
    w.report.ReloadReport();
    std::vector<void*> items{Plate().ladder, Plate().Sample("Positive_Control.fsa")};
    ASSERT_NE(items[1], nullptr);
    w.page.ShowItems(items);
    w.page.GetAlleleToolBar()->miShowAllClick();
    w.page.RefreshLayout();
    settle(w.window);
    w.page.tick();
    settle(w.window);
    const std::string path = ui::testing::shot(w.window, name, size.w, size.h);
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
    const std::vector<TAlleleChartFrame*> charts = w.page.AlleleCharts();
    ASSERT_EQ(charts.size(), 2u);
    for (TAlleleChartFrame* chart : charts) {
      std::set<int> labelled;
      int lowest = 0;
      for (const St_AllelePeakRect& r : chart->GetLabelRects()) {
        labelled.insert(r.Peak->Dye);
        for (const ui::IRect& t : r.Rects) lowest = std::max(lowest, t.bottom);
      }
      EXPECT_GE(labelled.size(), 3u) << "labels of every dye with calls";
      // Every call labelled over no other label or bar, or marked as not labelled; each label is
      // a text of the chart's drawing too. The control's calls all have their labels; the
      // ladder's 205 cannot at this height.
      ClSample* sample = static_cast<ClSample*>(chart->GetDataItem());
      const testsupport::AlleleLabelCount count = testsupport::CountAlleleLabels(*chart);
      EXPECT_EQ(count.dropped + count.covered, 0) << ::testing::PrintToString(count.faults);
      if (sample->GetFileName() == "Positive_Control.fsa") {
        EXPECT_EQ(count.drawn, count.called);
      }
      std::set<std::string> texts;
      for (const auto& t : chart->Chart.beforeAxesList().texts()) texts.insert(t.text);
      for (const St_AllelePeakRect& r : chart->GetLabelRects())
        EXPECT_TRUE(texts.count(r.Peak->GetLabel())) << r.Peak->MarkerName << " " << r.Peak->AlleleName;
      std::cout << name << " " << sample->GetFileName() << ": " << count.drawn << " of " << count.called
                << " calls labelled, " << count.marked << " marked\n";
      // The band's lowest label lies inside the chart and the chart inside the window.
      QWidget* plot = chart->findChild<ui::ChartView*>();
      ASSERT_NE(plot, nullptr);
      EXPECT_LE(lowest, plot->height());
      const QPoint bottom = plot->mapTo(&w.window, QPoint(0, std::min(lowest, plot->height())));
      EXPECT_LE(bottom.y(), w.window.height()) << "the lowest label band ends inside the window";
    }
  }
  FragConfig.IsReportShown = reportShown;
}

TEST(AllelePageShots, RecallMenuOpen) {
  ASSERT_TRUE(PagePlate().run);
  PageWindow w;
  w.window.resize(1000, 300);
  w.window.show();
  w.page.AttachToParent(w.view, &w.holder, true);
  settlePage(w.window);
  TAlleleToolBarFrame& bar = *w.page.GetAlleleToolBar();
  bar.SetRecallScope(1);
  QWidget* button = bar.ToolBar->widgetForAction(bar.tbCallAllele);
  ASSERT_NE(button, nullptr);
  bar.popRecallAllele->popup(button->mapToGlobal(QPoint(0, button->height())));
  QCoreApplication::sendPostedEvents();
  // The tool bar and the dropped menu under its button, in one picture.
  const QImage strip = bar.ToolBar->grab().toImage();
  const QImage menu = bar.popRecallAllele->grab().toImage();
  const QPoint at = button->mapTo(bar.ToolBar, QPoint(0, button->height()));
  QImage picture(std::max(strip.width(), at.x() + menu.width()), strip.height() + menu.height(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(0, 0, strip);
  painter.drawImage(at.x(), strip.height(), menu);
  painter.end();
  bar.popRecallAllele->hide();
  const std::string path = ui::testing::shotImage(picture, "alleles/allele_toolbar_recall_menu");
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

}  // namespace
