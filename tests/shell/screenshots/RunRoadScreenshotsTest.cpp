// RunRoadScreenshotsTest.cpp: review pictures of the run wizard's three pages (the panel list
// dropped down on the first), the options in tab mode, the intensity coefficients, the counting
// old-calibration prompt and the four preferences pages. The start page is pictured under a real
// X server (tests/shell/xvfb).
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "core/AppFolders.h"
#include "model/ClProject.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "shell/TAlleleCallOptionsFrame.h"
#include "shell/TDataProcessOptionFrame.h"
#include "shell/TDlgUseOldCalibration.h"
#include "shell/TDlgWizard.h"
#include "shell/TFrmKVPreference.h"
#include "shell/TRawDataCorrectDlg.h"
#include "shell/TTemplateOptionsFrame.h"
#include "shell/ShellTestSupport.h"
#include "testsupport/ui/screenshot.h"

namespace {

using ui::testing::isNonBlankPng;
using ui::testing::shot;
using ui::testing::shotImage;

class RunRoadScreenshots : public shelltest::ShellFixture {
 protected:
  RunRoadScreenshots() {
    ClSizeManager::LoadLibraries();
    ClPanelManager::LoadLibraries();
    AppFolders::EnsureFolder(AppFolders::DataHome());
    testsupport::WriteText(GetRunTemplatesPath(),
                           "[Default]\r\n[LastTemplate]\r\n[Identifiler 3100]\r\nPanelType=Identifiler_v1\r\n"
                           "SizeType=GS500 LIZ\r\nStdColor=4\r\n[PowerPlex 16]\r\nPanelType=PowerPlex_16_v1\r\n"
                           "SizeType=ILS 600\r\nStdColor=3\r\n[Plant SSR, 4 dyes]\r\nStdColor=3\r\n");
    project.Samples.DyeCount = 5;
    ClPanel panel;
    EXPECT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()));
    project.SetPanel(&panel);
    project.SetSizeStandard(ClSizeManager::FindSizeStandard("GS500 LIZ"));
    project.SetStandardColor(4);
    project.SetTemplateName("Identifiler 3100");
    settings.Assign(project);
  }

  // A dialog like the run wizard's, shown without a modal loop.
  void Build(TDlgWizard& dialog, int mode) {
    dialog.setWindowTitle("Run Wizard");
    dialog.SetMode(mode);
    dialog.AddPage(new TTemplateOptionsFrame(&dialog, project, settings));
    dialog.AddPage(new TDataProcessOptionFrame(&dialog, project, settings));
    dialog.AddPage(new TAlleleCallOptionsFrame(&dialog, project, settings));
    dialog.GotoPage(0);
  }

  ClProject project;
  St_ProjectSettings settings;
};

TEST_F(RunRoadScreenshots, RunWizardPages) {
  TDlgWizard dialog;
  Build(dialog, 1);
  auto* page = dialog.findChild<TTemplateOptionsFrame*>();
  page->rdoTemplate->click();
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/run_wizard_1_template")));
  // Every box and its editor button inside the dialog.
  const std::vector<QWidget*> boxes{page->cbPanels, page->btnPanelManager, page->cbSizeStds, page->btnSizeStd};
  for (QWidget* w : boxes) {
    const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
    EXPECT_LE(r.left() + r.width(), dialog.width()) << w->objectName().toStdString();
  }

  // The panel list dropped down, its popup drawn over the dialog where the screen shows it.
  page->cbPanels->showPopup();
  QWidget* popup = page->cbPanels->view()->window();
  QImage image = dialog.grab().toImage();
  const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - dialog.mapToGlobal(QPoint(0, 0));
  const QRect area = QRect(at, popup->size()).united(image.rect());
  QImage composed(area.size(), QImage::Format_RGB32);
  composed.fill(Qt::white);
  {
    QPainter p(&composed);
    p.drawImage(-area.topLeft(), image);
    p.drawImage(at - area.topLeft(), popup->grab().toImage());
  }
  page->cbPanels->hidePopup();
  EXPECT_TRUE(isNonBlankPng(shotImage(composed, "shell/run_wizard_1_template_panels")));

  dialog.btnNext->click();
  EXPECT_EQ(dialog.CurrentIndex(), 1);
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/run_wizard_2_data_process")));
  dialog.btnNext->click();
  EXPECT_EQ(dialog.CurrentIndex(), 2);
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/run_wizard_3_additional")));
}

// The project's panel with a marker moved by the panel editor: the page says the project keeps it.
TEST_F(RunRoadScreenshots, RunWizardWithAnAdjustedOwnPanel) {
  project.Panel.Loci.GetAt(0)->LowerBoundary += 0.5f;
  settings.Assign(project);
  TDlgWizard dialog;
  Build(dialog, 1);
  auto* page = dialog.findChild<TTemplateOptionsFrame*>();
  ASSERT_FALSE(page->lbOwnPanel->isHidden());
  EXPECT_EQ(page->lbOwnPanel->text(), "The project keeps its own adjusted copy of Identifiler_v1");
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/run_wizard_1_template_own_panel")));
}

TEST_F(RunRoadScreenshots, OptionWizardTabMode) {
  TDlgWizard dialog;
  Build(dialog, 0);
  dialog.setWindowTitle("Option Wizard");
  dialog.tabPages->setCurrentIndex(1);
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/option_wizard_tabs")));
}

TEST_F(RunRoadScreenshots, IntensityCorrection) {
  // A six-dye plate: every row enabled, the sixth (purple) one included.
  TRawDataCorrectDlg dialog(6);
  const float coefficients[kCorrectionDyes] = {1.0f, 1.2f, 0.95f, 1.0f, 1.0f, 1.1f};
  dialog.Load(IntensityCorrectionForm::load(1, coefficients, 6));
  EXPECT_TRUE(isNonBlankPng(shot(dialog, "shell/intensity_correction")));
}

TEST_F(RunRoadScreenshots, UseOldCalibrationCounting) {
  TDlgUseOldCalibration dialog;
  dialog.show();
  for (int i = 0; i < 7; ++i) dialog.tick();
  EXPECT_EQ(dialog.windowTitle(), "Use Old Calibration - Being closed in 23 seconds");
  // The caption is the window system's; the picture carries it above the form.
  QImage form = dialog.grab().toImage();
  QImage framed(form.width(), form.height() + 24, QImage::Format_RGB32);
  framed.fill(QColor(40, 80, 150));
  {
    QPainter p(&framed);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, form.width() - 16, 24), Qt::AlignVCenter, dialog.windowTitle());
    p.drawImage(0, 24, form);
  }
  EXPECT_TRUE(isNonBlankPng(shotImage(framed, "shell/use_old_calibration")));
}

TEST_F(RunRoadScreenshots, PreferencePages) {
  TFrmKVPreference dialog;
  dialog.Load(PreferenceForm::load(FragConfig, DateTimeStyle));
  const char* names[] = {"shell/preferences_1_startup", "shell/preferences_2_display", "shell/preferences_3_report",
                         "shell/preferences_4_others"};
  for (int i = 0; i < 4; ++i) {
    dialog.tabPerference->setCurrentIndex(i);
    EXPECT_TRUE(isNonBlankPng(shot(dialog, names[i])));
  }
}

}  // namespace
