// TPanelEditFrameTest.cpp: the panel editor's dialogs and frame bound to their forms and editor:
// what the widgets show, what OK refuses and reads back, the buttons' state by panel kind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSlider>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include "core/UserMessages.h"
#include "editors/CalibrationPlate.h"
#include "editors/TAddMarkerForm.h"
#include "editors/TCreateMarkerDlg.h"
#include "editors/TDlgModifyPanel.h"
#include "editors/TIntensitySettingsForm.h"
#include "editors/TNewPanelDlg.h"
#include "editors/TPanelEditFrame.h"
#include "panels/ClPanelManager.h"
#include "ui/qt/list_edit_frame.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// Services and dialog runner for one test. The scope uses both other members, so it stays last in
// the declaration and goes first on destruction.
struct EditFrameFakes {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
};

// A marker with a single bin labelled 10 at 128, boundaries 126 to 130 and a recovery start of
// 127. The values are chosen so that a test can move the start onto the bin (128) or past the
// upper boundary (131).
ClLocus Marker() {
  ClLocus m("D8S1179", 0, 1);
  auto* bin = new St_Allele;
  bin->Size = bin->DefSize = 128.0f;
  std::snprintf(bin->Label, sizeof bin->Label, "%s", "10");
  m.Add(bin);
  m.LowerBoundary = 126;
  m.UpperBoundary = 130;
  m.AdjustBegin = 127;
  return m;
}

// Walks one dialog through two refused clicks on OK and one accepted click, then reads the form
// back into a second marker. A separate dialog checks the read-only state.
TEST(TDlgModifyPanel, OkRefusesUntilTheFormPassesThenReadsBack) {
  EditFrameFakes f;
  const ClLocus copy = Marker();
  // The dialog is filled from the constant copy while GetMarker writes to this one, so the edits
  // can be seen apart from their source.
  ClLocus real = copy;
  TDlgModifyPanel dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Edit Marker");
  EXPECT_EQ(dialog.size(), QSize(311, 496));
  dialog.SetMarker(&copy, 0, 0);
  EXPECT_EQ(dialog.edtLowerBoundary->text().toStdString(), "126.0");
  EXPECT_FALSE(dialog.edtLowerBoundary->isEnabled());
  // The start of 127 is not the position of the only bin, at 128, so there is no label to show
  // yet.
  EXPECT_EQ(dialog.lblRefRecoverAlleleName->text().toStdString(), "------");
  f.runner.script([](QDialog& d) {
    auto& dlg = static_cast<TDlgModifyPanel&>(d);
    // Just above the upper boundary of 130, so OK must refuse and leave the dialog open.
    dlg.edtPeakRecover->setText("131");
    dlg.btnOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    dlg.edtPeakRecover->setText("128");
    // Setting text from code does not move the focus, so the handler for leaving the field is
    // called by hand to refresh the label.
    dlg.edtPeakRecoverExit();
    EXPECT_EQ(dlg.lblRefRecoverAlleleName->text().toStdString(), "Ref Label: 10");
    dlg.edtSeriesPeakPer->setText("abc");
    dlg.btnOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    dlg.edtSeriesPeakPer->setText("50");
    dlg.cse2bpFilterPercentLeft->setValue(40);
    dlg.btnOk->click();
    return dlg.result();
  });
  ASSERT_TRUE(dialog.Run());
  // One message for each refused click; the accepted click adds none.
  ASSERT_EQ(f.fakes.messages.calls.size(), 2u);
  EXPECT_EQ(f.fakes.messages.calls[0].text, "The Peak Recover beginning size can't be beyond the boundaries!");
  EXPECT_EQ(f.fakes.messages.calls[1].text, "Invalid value!");
  std::string name;
  bool changed = false;
  dialog.GetMarker(name, real, changed);
  EXPECT_TRUE(changed);
  EXPECT_FLOAT_EQ(real.AdjustBegin, 128);
  // The form shows percentages while the marker stores fractions: 50 becomes 0.5, and 40 becomes
  // 0.4 for the filter.
  EXPECT_FLOAT_EQ(real.SeriesPeakPercentage, 0.5f);
  EXPECT_FLOAT_EQ(real.TwoBpFilterLeftRatio, 0.4f);

  TDlgModifyPanel readOnly;
  readOnly.SetMarker(&copy, 0, 0);
  readOnly.SetReadOnly();
  const std::vector<QWidget*> fields = {readOnly.edtMarkerTitle, readOnly.cboNucleotideRepeats, readOnly.chbPeakRecover,
                                         readOnly.edtPeakRecover, readOnly.cseMinIntensity, readOnly.chb2bpFilter};
  for (QWidget* w : fields) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

// Passes three dialogs through their static Execute calls. The arguments are both input and
// output, and a rejected dialog must leave them alone.
TEST(PanelDialogs, ExecuteWritesBackOnlyOnOk) {
  EditFrameFakes f;
  std::string name = "P";
  int ploidy = 2, method = 0, low = 100, high = 5000;
  bool all = true, fixed = false;
  float width = 0.5f;
  f.runner.reject();
  EXPECT_FALSE(TNewPanelDlg::Execute(name, ploidy, method, all, fixed, width));
  EXPECT_EQ(name, "P");
  f.runner.script([](QDialog& d) {
    auto& dlg = static_cast<TNewPanelDlg&>(d);
    EXPECT_EQ(dlg.cmbPloidy->count(), 11);
    EXPECT_EQ(dlg.cmbPloidy->itemText(10).toStdString(), "10 - Decaploid");
    EXPECT_FALSE(dlg.rdAllSamples->isEnabled());
    dlg.edPanelName->setText("Maize");
    dlg.chkFixBinWidth->setChecked(true);
    // A width of 100.1 is refused and 2 is accepted, so the dialog stays open between the two
    // clicks and the script can correct the value.
    dlg.edFixBinWidth->setText("100.1");
    dlg.btnOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    dlg.edFixBinWidth->setText("2");
    dlg.btnOk->click();
    return dlg.result();
  });
  ASSERT_TRUE(TNewPanelDlg::Execute(name, ploidy, method, all, fixed, width));
  EXPECT_EQ(name, "Maize");
  EXPECT_TRUE(fixed);
  EXPECT_FLOAT_EQ(width, 2);
  // Looks at the latest message, which is the refusal of the bin width, since the second click on
  // OK succeeded.
  EXPECT_EQ(f.fakes.messages.calls.back().text, "Invalid bin width!");

  St_MarkerCreateOptions options;
  options.LowerBoundary = 140;
  options.UpperBoundary = 150;
  std::string marker = "Blue_NEW";
  f.runner.script([](QDialog& d) {
    auto& dlg = static_cast<TCreateMarkerDlg&>(d);
    EXPECT_EQ(dlg.edLowerBoundary->text().toStdString(), "140.0");
    EXPECT_FALSE(dlg.grpRepeat->isEnabled());  // SNaPshot
    dlg.edMarkerName->setText("S1");
    dlg.btnOk->click();
    return dlg.result();
  });
  // The last argument chooses the kind of panel. With 1 the repeat group is disabled, as the
  // script checks.
  ASSERT_TRUE(TCreateMarkerDlg::Execute(marker, options, 1));
  EXPECT_EQ(marker, "S1");

  f.runner.script([](QDialog& d) {
    auto& dlg = static_cast<TIntensitySettingsForm&>(d);
    dlg.cseMinIntensity->setValue(200);
    // Returns the result without clicking a button. Only the minimum was changed, so the maximum
    // must come back as the 5000 passed in.
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(TIntensitySettingsForm::Execute(low, high));
  EXPECT_EQ(low, 200);
  EXPECT_EQ(high, 5000);
}

// Adds two markers in two steps, with the first one highlighted in the target list during the
// second step. That highlight must not cause the entry to be replaced or dropped.
TEST(TAddMarkerForm, AddKeepsTheSelectedMarkers) {
  EditFrameFakes f;
  ClPanelManager library;
  auto* panel = new ClPanel;
  panel->PanelName = "Kit";
  panel->Loci.Add(new ClLocus("D1", 0, 1));
  panel->Loci.Add(new ClLocus("D2", 0, 1));
  library.panels.Add(panel);
  std::vector<ClLocus*> selection;
  f.runner.script([](QDialog& d) {
    auto& dlg = static_cast<TAddMarkerForm&>(d);
    dlg.lsbPanelTemplateMarkers->item(0)->setSelected(true);
    dlg.btnAdd->click();
    dlg.lsbSelectedMarkers->item(0)->setSelected(true);
    // The template list keeps several items selected, so the first is released to let the second
    // Add pass on D2 alone.
    dlg.lsbPanelTemplateMarkers->item(0)->setSelected(false);
    dlg.lsbPanelTemplateMarkers->item(1)->setSelected(true);
    dlg.btnAdd->click();
    EXPECT_EQ(dlg.lsbSelectedMarkers->count(), 2);
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(TAddMarkerForm::Execute(&library, selection));
  ASSERT_EQ(selection.size(), 2u);
  // Compares pointers: the selection refers to the library's own marker and not to a copy of it.
  EXPECT_EQ(selection[0], panel->Loci.GetAt(0));
}

// Shows the same panel first as a template and then as a project panel. Matching and adjusting are
// offered only for the second, and using them marks the frame as modified.
TEST(TPanelEditFrame, ButtonsTitleTableAndInfoByPanelKind) {
  EditFrameFakes f;
  caltest::CalibrationPlate plate;
  // The frame edits this copy, so matching and adjusting do not touch the panel that belongs to
  // the plate's project.
  ClPanel copy(plate.project.Panel);
  TPanelEditFrame frame;
  frame.SetDyeCount(5);
  frame.Editor.PanelKind = PanelKindTemplate;
  frame.SetPanel(&copy);
  EXPECT_EQ(frame.pnlTitle->text().toStdString(), copy.PanelName);
  EXPECT_TRUE(frame.rtfInfo->isReadOnly());
  EXPECT_EQ(frame.rtfInfo->font().family().toStdString(), "Courier New");
  // A search backwards limited to position 0 returns 0 only if the text begins with the given
  // string.
  EXPECT_EQ(frame.rtfInfo->toPlainText().toStdString().rfind("[Panel Name]: " + copy.PanelName, 0), 0u);
  EXPECT_EQ(frame.lvLocusTable->GetColumnCount(), 12);
  EXPECT_GT(frame.lvLocusTable->GetItemCount(), 0);
  frame.AddSample(plate.Sample("Identifiler_LADDER.fsa"), true);
  frame.UpdateAdjustButtons();
  EXPECT_FALSE(frame.tbMatchPanel->isEnabled());
  EXPECT_FALSE(frame.tbAdjustPanel->isEnabled());
  frame.Editor.PanelKind = PanelKindProject;
  // PanelKind is a plain field and assigning it updates nothing by itself, so the buttons have to
  // be refreshed after each change.
  frame.UpdateAdjustButtons();
  EXPECT_TRUE(frame.tbMatchPanel->isEnabled());
  EXPECT_TRUE(frame.tbAdjustPanel->isEnabled());
  frame.tbMatchPanel->click();
  frame.tbAdjustPanel->click();
  EXPECT_TRUE(frame.IsModified());
  // The star after the name is how the title shows changes to the panel.
  EXPECT_EQ(frame.pnlTitle->text().toStdString(), copy.PanelName + " *");
  EXPECT_GT(frame.Editor.ChangedMarkers.GetCount(), 0);
}

// Runs the rename and delete commands on a panel of two markers with one bin each, including the
// refused name and the declined question.
TEST(TPanelEditFrame, EditMarkerAndDeleteAlleleCommands) {
  EditFrameFakes f;
  ClPanel panel;
  panel.PanelName = "Custom";
  for (const char* name : {"D1", "D2"}) {
    auto* m = new ClLocus(name, 0, 1);
    auto* bin = new St_Allele;
    // The digit in the name picks the position: D1 gets its bin at 110 and D2 at 130.
    bin->Size = bin->DefSize = name[1] == '1' ? 110.0f : 130.0f;
    m->Add(bin);
    panel.Loci.Add(m);
  }
  TPanelEditFrame frame;
  frame.SetDyeCount(4);
  frame.Editor.PanelKind = PanelKindCustomized;
  int changes = 0;
  // The callback captures nothing and reaches the counter through the context pointer, so the
  // context has to be set along with it.
  frame.Editor.OnMarkerChanged = [](void* context, ClLocus*) { ++*static_cast<int*>(context); };
  frame.Editor.OnMarkerChangedContext = &changes;
  frame.SetPanel(&panel);
  // Queues the script first, because the menu command runs the dialog before it returns. The
  // command works on the hot marker, which is set here in place of a mouse position.
  auto rename = [&](const char* name) {
    f.runner.script([name](QDialog& d) {
      auto& dlg = static_cast<TDlgModifyPanel&>(d);
      dlg.edtMarkerTitle->setText(name);
      dlg.btnOk->click();
      return dlg.result();
    });
    frame.Editor.HotMarker = panel.Loci.GetAt(0);
    frame.miEditMarkerClick();
  };
  rename("d2");  // another marker's name, in any case
  ASSERT_EQ(f.fakes.messages.calls.size(), 1u);
  EXPECT_EQ(f.fakes.messages.calls[0].text, "Marker 'd2' already exists!");
  EXPECT_STREQ(panel.Loci.GetAt(0)->MarkerTitle, "D1");
  rename("TH01");
  EXPECT_STREQ(panel.Loci.GetAt(0)->MarkerTitle, "TH01");
  // One change for two attempts, so the refused name did not report anything.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(frame.IsModified());
  EXPECT_EQ(frame.pnlTitle->text().toStdString(), "Custom *");

  // Deleting the current marker's last bin takes the marker with it.
  frame.SelectMarker("D2");
  // Selecting a marker also selects a bin, here its only one, and the delete command below acts on
  // that bin.
  ASSERT_EQ(frame.Editor.SelectedBin, panel.Loci.GetAt(1)->GetAt(0));
  // The answer is queued before the command because the question is asked during the call. After
  // No both markers must still be there.
  f.fakes.messages.answer(MsgBox::kIdNo);
  frame.miDeleteBinClick();
  EXPECT_EQ(panel.Loci.GetCount(), 2);
  f.fakes.messages.answer(MsgBox::kIdYes);
  frame.miDeleteBinClick();
  EXPECT_EQ(f.fakes.messages.calls.back().text, "You are going to delete an allele, continue?");
  EXPECT_EQ(panel.Loci.GetCount(), 1);
  // The marker has been removed along with its bin, so the editor must drop its pointer to it as
  // well.
  EXPECT_EQ(frame.Editor.CurrentMarker, nullptr);
}

}  // namespace

namespace {

// The frame's own layout rules: the chart keeps its share of the frame less the information
// text through every resize, a dragged splitter sets the new share, and the grey-scale slider
// takes half of its bar.
TEST(TPanelEditFrame, LayoutKeepsTheChartShareAndHalvesTheGrayBar) {
  Fakes f;
  TPanelEditFrame frame;
  frame.resize(780, 760);
  frame.show();
  // Sizes and mouse events need a window that is really on screen, so the test stops here if it
  // does not appear.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  frame.resize(780, 740);
  QTest::qWait(20);
  const double ratio = frame.ChartRatio();
  ASSERT_GT(ratio, 0.0);
  // The height the chart should have for a share r: the frame less the text panel, times r, cut to
  // whole pixels and at least 10. With a frame of 900, a panel of 100 and a share of 0.5 that is
  // 400.
  auto expected = [&frame](double r) { return std::max(10, int((frame.height() - frame.Panel2->height()) * r)); };
  // One larger and one smaller size, both checked against the share read once before the loop. If
  // each resize derived a new share from rounded pixels, the heights would drift away from it.
  for (const QSize size : {QSize(780, 900), QSize(780, 820)}) {
    SCOPED_TRACE(size.height());
    frame.resize(size);
    QTest::qWait(20);
    EXPECT_EQ(frame.pnlSampleChart->height(), expected(ratio));
  }
  frame.resize(780, 760);
  QTest::qWait(20);
  // A drag of the splitter's handle by 60 pixels up gives the chart a smaller share.
  QSplitterHandle* handle = frame.Splitter->handle(1);
  // The mouse events are sent to the frame's window, so the handle's centre is converted to the
  // frame's coordinates.
  const QPoint from = handle->mapTo(&frame, handle->rect().center());
  QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, from);
  QTest::mouseMove(frame.windowHandle(), from - QPoint(0, 30));
  QTest::mouseMove(frame.windowHandle(), from - QPoint(0, 60));
  QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, from - QPoint(0, 60));
  const double dragged = frame.ChartRatio();
  EXPECT_LT(dragged, ratio);
  // After a drag the share is the exact quotient of the chart height and the space available,
  // hence the very small tolerance.
  EXPECT_NEAR(dragged, double(frame.pnlSampleChart->height()) / (frame.height() - frame.Panel2->height()), 1e-9);
  frame.resize(780, 900);
  QTest::qWait(20);
  // The next resize must use the share set by the drag and not return to the earlier one.
  EXPECT_EQ(frame.pnlSampleChart->height(), expected(dragged));
  EXPECT_EQ(frame.trkGrayScale->height(), frame.pnlGrayBar->height() / 2);
}

}  // namespace
