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
#include <QHeaderView>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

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
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

namespace {

using ui::testing::isNonBlankPng;
using ui::testing::shot;

// Pictures the size-standard manager and two related dialogs, and measures whether the names in
// the manager's trees fit. The fixture points the global program folder and size library at the
// program's files and a scoped home, then loads one ladder sample for the manager to show. Tests
// add customised standards through ClSizeManager and must refill the dialog's tree before
// selecting them. Settled runs queued replots before each picture of the manager.
const std::string kProgram = ALLOTRACE_PROGRAM_DIR;

class SizeStandardShots : public ::testing::Test {
 protected:
  // The program folder is set before the libraries load. If the sample can't be loaded, the array
  // stays empty and DyeCount is left alone; a test that depends on the sample checks the count
  // itself.
  SizeStandardShots() {
    AppFolders::SetProgramFolder(kProgram);
    ClSizeManager::LoadLibraries(kProgram, home_.DataHome());
    ClSample* sample = samples_.LoadSample(testsupport::DataPath("osiris/identifiler-3100/Identifiler_LADDER.fsa"));
    if (sample) samples_.DyeCount = sample->GetDyeCount();
  }
  // The program folder is global state, so it is emptied again for tests that run later in the
  // same process.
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

// Nodes whose text the tree cuts short, and nodes without their whole text as tool tip.
std::vector<std::string> CutOrUntipped(QTreeWidget& tree) {
  std::vector<std::string> bad;
  QFont bold = tree.font();
  // Widths are measured in bold, so a name counts as fitting only if it would also fit when its
  // node is drawn bold.
  bold.setBold(true);
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    // Nodes that aren't laid out, such as those in a collapsed branch, have no valid rectangle and
    // are skipped. A caller has to expand a branch to have its names checked.
    if (!tree.visualItemRect(*it).isValid()) continue;
    int depth = tree.rootIsDecorated() ? 1 : 0;
    for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
    // Adds the indentation, the icon, a gap of 4 and the text. At depth 2 with an indentation of
    // 20, an icon of 16 and a text of 100 pixels, the viewport has to be at least 160 wide.
    const int need = depth * tree.indentation() + tree.iconSize().width() + 4 + QFontMetrics(bold).horizontalAdvance((*it)->text(0));
    if (need > tree.viewport()->width() || (*it)->toolTip(0) != (*it)->text(0)) bad.push_back((*it)->text(0).toStdString());
  }
  return bad;
}

TEST_F(SizeStandardShots, TheTreesOpenAsWideAsTheirNames) {
  TSizeManagerDlg dlg;
  dlg.SetProject(&samples_);
  dlg.SetChoice(false);
  dlg.SelectSizeStandard("GS500 LIZ");
  std::string longName = "Customized_GS500 LIZ (75-500) re-run on the second array";
  ClSizeStandard* copy = ClSizeManager::AddSizeStandard(longName);
  ASSERT_NE(copy, nullptr);
  // The standard was added behind the dialog's back, so the tree has to be refilled to list it.
  dlg.FillSizeStandardTree();
  Settled(dlg).show();
  // Opened so that the long name is laid out and CutOrUntipped doesn't skip it.
  dlg.CustomizedGroup()->setExpanded(true);
  EXPECT_TRUE(isNonBlankPng(shot(Settled(dlg), "editors/size_manager_names", 769, 631)));
  EXPECT_EQ(CutOrUntipped(*dlg.treeSizeStd), std::vector<std::string>{});
  EXPECT_EQ(CutOrUntipped(*dlg.treeSamples), std::vector<std::string>{});
  // The tree may widen for long names, but only up to half the window: 769 / 2 gives 384 pixels.
  EXPECT_LE(dlg.treeSizeStd->width(), 769 / 2);
}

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
  // The assignment above replaces the new standard's contents with those of the shipped one, so
  // its own name is put back. SelectSizeStandard(name) below looks for that name.
  copy->name = name;
  dlg.FillSizeStandardTree();
  // The choice is switched to match the kind of standard selected next: false went with the
  // shipped one, true goes with the customised one.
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
  // The menu is a window of its own and isn't part of the dialog's grab, so both are grabbed and
  // painted together.
  QImage composite = dlg.grab().toImage();
  const QImage menu = dlg.PopActionHelp->grab().toImage();
  {
    QPainter p(&composite);
    const QPoint at = dlg.btnHelp->mapTo(&dlg, QPoint(0, dlg.btnHelp->height()));
    // Keeps the menu inside the right edge: in a window 769 wide, a menu of 200 under a button at
    // x = 700 is drawn at 569.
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
  // Each file answer is queued just before the click that asks for it, so the bin file and the
  // panel file reach the right buttons.
  fakes_.files.answerOpen({testsupport::DataPath("osiris/genemapper-panels/HID_COrDIS_Plus_bins.txt")});
  import.btnBrowseBin->click();
  fakes_.files.answerOpen({testsupport::DataPath("osiris/genemapper-panels/HID_COrDIS_Plus_Panels.txt")});
  import.btnBrowsePanel->click();
  EXPECT_TRUE(isNonBlankPng(shot(import, "editors/import_genemapper_panels")));
}

}  // namespace
