// SizeStandardShots.cpp: review pictures of the size-standard manager on the Identifiler ladder
// (a shipped standard read-only, a customised one editable), its help menu, the "Edit Size"
// dialog and the GeneMapper import dialog with a real panel and bin file pair.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "core/AppFolders.h"
#include "editors/TDlgImportGeneMapperPanel.h"
#include "editors/TSizeEditChartFrame.h"
#include "editors/TSizeEditorDlg.h"
#include "editors/TSizeManagerDlg.h"
#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "panels/ClSizeManager.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/list_edit_frame.h"
#include "ui/testing/fake_dialog_runner.h"
#include "ui/testing/headless/fake_services.h"
#include "ui/testing/screenshot.h"

namespace {

using ui::testing::isNonBlankPng;
using ui::testing::shot;

const std::string kProgram = ALLOTRACE_PROGRAM_DIR;

class SizeStandardShots : public ::testing::Test {
 protected:
  SizeStandardShots() {
    AppFolders::SetProgramFolder(kProgram);
    ClSizeManager::LoadLibraries(kProgram, home_.DataHome());
    ClSample* sample = samples_.LoadSample(testsupport::DataPath("osiris/identifiler-3100/Identifiler_LADDER.fsa"));
    if (sample) samples_.DyeCount = sample->GetDyeCount();
  }
  ~SizeStandardShots() override { AppFolders::SetProgramFolder(""); }
  QWidget& Settled(QWidget& w) {
    fakes_.post.drain();
    QCoreApplication::sendPostedEvents();
    return w;
  }

  testsupport::ScopedHome home_;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  ui::ScopedServices scope_{fakes_.services(&runner_)};
  ClSampleArray samples_;
};

TEST_F(SizeStandardShots, ManagerReadOnlyAndEditable) {
  ASSERT_EQ(samples_.GetCount(), 1);
  TSizeManagerDlg dlg;
  dlg.SetProject(&samples_);
  dlg.SetChoice(false);
  dlg.SelectSizeStandard("GS500 LIZ");
  ASSERT_EQ(dlg.SizeEditor->GetMode(), 1);
  EXPECT_GT(dlg.SizeEditor->MatchScore(), 0);
  EXPECT_TRUE(isNonBlankPng(shot(Settled(dlg), "editors/size_manager_mode1", 769, 631)));

  std::string name = "Customized_GS500 LIZ copy";
  ClSizeStandard* copy = ClSizeManager::AddSizeStandard(name);
  ASSERT_NE(copy, nullptr);
  *copy = *ClSizeManager::FindSizeStandard("GS500 LIZ");
  copy->name = name;
  dlg.FillSizeStandardTree();
  dlg.SetChoice(true);
  dlg.SelectSizeStandard(name);
  ASSERT_EQ(dlg.SizeEditor->GetMode(), 2);
  dlg.SizeEditor->SelectSize(6, 0);
  std::string text = "0";
  dlg.SizeEditor->SetSizeCellText(dlg.SizeEditor->lvSizeTable->GetItem(7), 2, text);
  EXPECT_TRUE(isNonBlankPng(shot(Settled(dlg), "editors/size_manager_mode2", 769, 631)));

  // The help menu as it drops from its button.
  dlg.btnHelpClick();
  QCoreApplication::sendPostedEvents();
  QImage composite = dlg.grab().toImage();
  const QImage menu = dlg.PopActionHelp->grab().toImage();
  {
    QPainter p(&composite);
    const QPoint at = dlg.btnHelp->mapTo(&dlg, QPoint(0, dlg.btnHelp->height()));
    p.drawImage(QPoint(std::min(at.x(), composite.width() - menu.width()), at.y()), menu);
  }
  dlg.PopActionHelp->hide();
  EXPECT_TRUE(isNonBlankPng(ui::testing::shotImage(composite, "editors/size_manager_help")));
}

TEST_F(SizeStandardShots, EditSizeAndGeneMapperDialogs) {
  TSizeEditorDlg edit;
  edit.edSize->setText("250.0");
  edit.edtComments->setText("disabled in the kit");
  EXPECT_TRUE(isNonBlankPng(shot(edit, "editors/edit_size")));

  TDlgImportGeneMapperPanel import;
  fakes_.files.answerOpen({testsupport::DataPath("osiris/genemapper-panels/HID_COrDIS_Plus_bins.txt")});
  import.btnBrowseBin->click();
  fakes_.files.answerOpen({testsupport::DataPath("osiris/genemapper-panels/HID_COrDIS_Plus_Panels.txt")});
  import.btnBrowsePanel->click();
  EXPECT_TRUE(isNonBlankPng(shot(import, "editors/import_genemapper_panels")));
}

}  // namespace
