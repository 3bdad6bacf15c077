// AllelePageShots.cpp: review pictures of the allele page over the processed Identifiler plate:
// the ladder and the positive control with their peak tables (view mode 1) under the allele
// tool bar, the report beside them; and the tool bar with the recall menu dropped down.
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "alleles/TAlleleReportFrame.h"
#include "alleles/TAlleleToolBarFrame.h"
#include "alleles/TAlleleViewerFrame.h"
#include "charts/ClControlHolder.h"
#include "charts/ClTableChartController.h"
#include "charts/RealNavigatorProject.h"
#include "core/ClFragConfig.h"
#include "ui/qt/chart_view.h"
#include "ui/testing/screenshot.h"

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
