// AlleleReportShots.cpp: review pictures of the allele report on the processed Identifiler plate
// in every style and orientation, of its settings dialog per style, the columns dialog and the
// help menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "../AlleleReportWidgets.h"
#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/TDlgPeakTableColumn.h"
#include "charts/RealNavigatorProject.h"
#include "testsupport/ui/screenshot.h"

namespace {

using ui::testing::isNonBlankPng;
using ui::testing::shot;

// Takes review pictures of the allele report, its settings and columns dialogs and its help menu,
// and checks that they are not blank. One plate is built for the whole suite and freed after its
// last test, while the fakes and services belong to the fixture and are made anew for each test.
// SetUp stops a test when the plate did not run. A report frame is given its project and reloaded
// before it is styled or pictured.
class AlleleReportShots : public ::testing::Test {
 public:
  static void SetUpTestSuite() { run_ = new navtest::RealNavigatorProject; }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(run_->run); }

  static navtest::RealNavigatorProject* run_;
  reportwidgets::ScopedReportSettings keep_;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  // Has to stay declared after fakes_ and runner_: it is built from both, and members are
  // destroyed in reverse order, so the scope ends while they still exist.
  ui::ScopedServices scope_{fakes_.services(&runner_)};
};
navtest::RealNavigatorProject* AlleleReportShots::run_ = nullptr;

TEST_F(AlleleReportShots, EveryStyleAndOrientation) {
  struct Case {
    const char* name;
    int style;
    bool vertical, grouped;
  };
  const Case cases[] = {
      {"allele_list", StyleAlleleList, false, false},
      {"marker_table", StyleMarkerTable, false, false},
      {"marker_table_vertical", StyleMarkerTable, true, false},
      {"peak_table", StylePeakTable, false, false},
      {"peak_table_grouped", StylePeakTable, false, true},
      {"allele_count", StyleAlleleCount, false, false},
      {"allele_count_vertical", StyleAlleleCount, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Set on each pass and not just for the grouped case, because the option is global and would
    // otherwise stay on for the allele_count cases that follow.
    FragConfig.PeakTableOptions.PeakTable_IsGroupedByMarker = k.grouped;
    TAlleleReportFrame frame;
    frame.SetProject(&run_->nav.Project, run_->frames.alleleViewer);
    frame.ReloadReport();
    frame.reportSettings.style = k.style;
    frame.reportSettings.IsVertical = k.vertical;
    // Run after the style and orientation are set, so that the table is refreshed with them.
    frame.RefreshTable(false, false);
    EXPECT_TRUE(isNonBlankPng(shot(frame, std::string("alleles/allele_report_") + k.name, 960, 420)));
  }
}

TEST_F(AlleleReportShots, TheSettingsDialogPerStyle) {
  struct Case {
    const char* name;
    int style;
    bool vertical;
  };
  const Case cases[] = {
      {"allele_list", StyleAlleleList, false},
      {"marker_table", StyleMarkerTable, false},
      {"marker_table_vertical", StyleMarkerTable, true},
      {"peak_table", StylePeakTable, false},
      {"allele_count", StyleAlleleCount, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The dialog is given a pointer to this record, so the record is declared first and outlives
    // it.
    St_AlleleReportSettings record(FragConfig);
    record.style = k.style;
    record.IsVertical = k.vertical;
    TAlleleReportSettingDlg dialog(&record);
    // click() emits the clicked signal as a user's click does, which setChecked() would not.
    if (k.style == StylePeakTable) dialog.chkSizeRange->click();
    EXPECT_TRUE(isNonBlankPng(shot(dialog, std::string("alleles/allele_report_settings_") + k.name)));
  }
}

TEST_F(AlleleReportShots, TheColumnsDialog) {
  TDlgPeakTableColumn dialog(PeakColumnTitles(), FragConfig.PeakTableColumn);
  dialog.listAll->item(1)->setSelected(true);
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "alleles/peak_table_columns")));
}

TEST_F(AlleleReportShots, TheHelpMenu) {
  TAlleleReportFrame frame;
  frame.SetProject(&run_->nav.Project, run_->frames.alleleViewer);
  frame.ReloadReport();
  frame.resize(720, 520);
  shot(frame, "alleles/allele_report_help_frame", 720, 520);
  frame.btnHelp->click();
  // The click has to return with the menu still open, since the menu is grabbed below.
  ASSERT_TRUE(frame.PopActionHelp->isVisible());
  // Highlights the ninth entry, so the menu needs at least nine actions; separators count as
  // actions too.
  frame.PopActionHelp->setActiveAction(frame.PopActionHelp->actions()[8]);
  const QImage menu = frame.PopActionHelp->grab().toImage();
  EXPECT_TRUE(isNonBlankPng(ui::testing::shotImage(menu, "alleles/allele_report_help_menu")));
  // The menu laid over the frame where it dropped down, below the button.
  QImage composite = frame.grab().toImage();
  {
    // The painter lives in a block of its own, so that painting has ended before the picture is
    // written.
    QPainter p(&composite);
    const QPoint at = frame.mapFromGlobal(frame.btnHelp->mapToGlobal(QPoint(1, frame.btnHelp->height() - 1)));
    // Moves the menu left when it would pass the right edge: in a frame 720 wide, a menu 200 wide
    // under a button at x 600 is drawn at 520.
    p.drawImage(QPoint(std::min(at.x(), composite.width() - menu.width()), at.y()), menu);
  }
  frame.PopActionHelp->hide();
  EXPECT_TRUE(isNonBlankPng(ui::testing::shotImage(composite, "alleles/allele_report_help")));
}

}  // namespace
