// TAlleleOptionDlgTest.cpp: the recall options dialog's widgets follow its form: caption,
// enabling per scope and mode, OK and Cancel through the dialog runner, a marker text that is
// no number keeping the dialog open, the reference label and the panel manager hook.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "AlleleChartFixture.h"
#include "alleles/TAlleleOptionDlg.h"
#include "model/ClProject.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClPanelManager.h"
#include "ui/qt/name_widths.h"
#include "ui/qt/qt_convert.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

using alleletest::AddMarker;

namespace {

// Holds all that Execute works on, so a test can read project, settings and option afterwards.
// scope comes after the fakes and the runner it is built from, and so is destroyed before them.
struct OptionDialogCase {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
  ClProject project;
  St_ProjectSettings settings;
  St_RecallOption option;
  ClLocus* d1 = nullptr;

  // A four-dye project and the panel Kit A with one marker on each of the first two dyes. The
  // intensity of 500 is the stored value that later tests expect back when an edit is dropped.
  OptionDialogCase() {
    project.Samples.DyeCount = 4;
    settings.Panel.PanelName = "Kit A";
    settings.Options.MinIntensity = 500;
    d1 = AddMarker(settings.Panel, "D1", 0, {100.0f, 104.0f});
    AddMarker(settings.Panel, "D2", 1, {150.0f});
  }
  // Queues a script that makes the edits and presses one button, found by its object name, then
  // runs the dialog. The answer is that of Execute, so the edits must have reached option and
  // settings by the time it returns, or have been dropped.
  bool Run(int scope, std::function<void(TAlleleOptionDlg&)> fill, const char* button = "btnOk") {
    runner.script([fill, button](QDialog& d) {
      auto& dialog = static_cast<TAlleleOptionDlg&>(d);
      fill(dialog);
      // Starts from Rejected, so an OK that leaves the dialog open is not taken for an accepted
      // one.
      d.setResult(QDialog::Rejected);
      dialog.findChild<QAbstractButton*>(button)->click();
      return d.result();
    });
    return TAlleleOptionDlg::Execute(nullptr, scope, option, &project, settings);
  }
};

}  // namespace

TEST(TAlleleOptionDlg, CaptionAndEnablingPerScopeAndMode) {
  // The five flags are the expected state of the controls. The panel box is open only for all
  // samples by panel: with the same mode but opened samples it is disabled.
  struct Case {
    const char* name;
    int scope, mode;
    const char* caption;
    bool panelBox, dyes, markerBox, callOptions, markerOptions;
  } cases[] = {
      {"all samples by panel", 0, 0, "Recall Allele - All Samples", true, false, false, true, false},
      {"opened samples by panel", 1, 0, "Recall Allele - Opened Samples", false, false, false, true, false},
      {"current sample by dye", 2, 1, "Recall Allele - Current Sample", false, true, false, true, false},
      {"all samples by marker", 0, 2, "Recall Allele - All Samples", false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionDialogCase k;
    k.option.scope = uint8_t(c.scope);
    k.option.callMode = uint8_t(c.mode);
    TAlleleOptionDlg dialog(k.settings, &k.project.Samples, k.option);
    EXPECT_EQ(ui::fromQString(dialog.windowTitle()), c.caption);
    EXPECT_EQ(dialog.cmbPanel->isEnabled(), c.panelBox);
    EXPECT_FALSE(dialog.spbPanelEditor->isEnabled()) << "no panel manager installed";
    EXPECT_EQ(dialog.pnlDyes->isEnabled(), c.dyes);
    EXPECT_EQ(dialog.cmbMarker->isEnabled(), c.markerBox);
    // The dialog is never shown here, so isVisible() would be false throughout. isHidden() tells
    // whether the group itself was hidden.
    EXPECT_EQ(!dialog.grbCallAlleleOptions->isHidden(), c.callOptions);
    EXPECT_EQ(!dialog.grbCallMarkerOptions->isHidden(), c.markerOptions);
    EXPECT_EQ(dialog.cmbPanel->itemText(0), "NONE");
    EXPECT_EQ(dialog.cboNucleotideRepeats->count(), 6);
    // isEnabledTo leaves out the state of pnlDyes itself, which is disabled in three of the four
    // cases. What is checked is the button's own state: with four dyes, index 3 is the last one in
    // use.
    EXPECT_FALSE(dialog.spbDye[4]->isEnabledTo(dialog.pnlDyes)) << "beyond the dye count";
    EXPECT_TRUE(dialog.spbDye[3]->isEnabledTo(dialog.pnlDyes));
  }
}

TEST(TAlleleOptionDlg, SwitchingModesDropsUnsavedEdits) {
  OptionDialogCase k;
  TAlleleOptionDlg dialog(k.settings, &k.project.Samples, k.option);
  dialog.spnIntensity->setValue(900);
  // Changing the mode reloads the controls from the stored settings. The 900 was never saved, so
  // going back to the panel mode shows 500 again.
  dialog.rdbByDye->click();
  EXPECT_TRUE(dialog.pnlDyes->isEnabled());
  dialog.rdbByPanel->click();
  EXPECT_EQ(dialog.spnIntensity->value(), 500);
  dialog.rdbByMarker->click();
  EXPECT_TRUE(dialog.grbCallAlleleOptions->isHidden());
  EXPECT_FALSE(dialog.grbCallMarkerOptions->isHidden());
}

TEST(TAlleleOptionDlg, OkStoresCancelLeaves) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    OptionDialogCase k;
    const bool result = k.Run(
        0,
        [](TAlleleOptionDlg& d) {
          d.rdbByDye->click();
          // The dye buttons start pressed, so this click switches the first dye off.
          d.spbDye[0]->click();
          d.spnIntensity->setValue(800);
          d.edtScoreReject->setText("2.5");
        },
        ok ? "btnOk" : "btnCancel");
    EXPECT_EQ(result, ok);
    // The scope is an argument of Execute and not an edit, so it is 0 with either button.
    EXPECT_EQ(k.option.scope, 0);
    EXPECT_EQ(k.option.callMode, ok ? 1 : 0);
    EXPECT_EQ(k.option.dyeOn[0], !ok);
    EXPECT_EQ(k.settings.Options.MinIntensity, ok ? 800 : 500);
    EXPECT_FLOAT_EQ(k.settings.Options.RejectScore, ok ? 2.5f : 1.0f);
  }
}

TEST(TAlleleOptionDlg, MarkerModeStoresTheMarkerAndStopsAtANonNumber) {
  OptionDialogCase k;
  // The marker handed in is the one the dialog opens on, and the same pointer must come back after
  // OK.
  k.option.marker = k.d1;
  EXPECT_TRUE(k.Run(0, [](TAlleleOptionDlg& d) {
    d.rdbByMarker->click();
    d.cboNucleotideRepeats->setCurrentIndex(3);
  }));
  EXPECT_EQ(k.option.callMode, 2);
  EXPECT_EQ(k.option.marker, k.d1);
  // Entry 3 of the box, counted from 0, stands for a repeat of 4. It is written to the marker in
  // the panel itself, not to the option.
  EXPECT_EQ(k.d1->n_NucleotideRepeats, 4);

  OptionDialogCase bad;
  bool stayedOpen = false;
  // Written out instead of using Run, because the script has to look at the dialog after OK was
  // refused and then close it with Cancel.
  bad.runner.script([&stayedOpen](QDialog& d) {
    auto& dialog = static_cast<TAlleleOptionDlg&>(d);
    dialog.rdbByMarker->click();
    dialog.edtSeriesPeakPer->setText("lots");
    d.setResult(QDialog::Rejected);
    dialog.btnOk->click();
    stayedOpen = d.result() != QDialog::Accepted;
    dialog.btnCancel->click();
    return d.result();
  });
  EXPECT_FALSE(TAlleleOptionDlg::Execute(nullptr, 0, bad.option, &bad.project, bad.settings));
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(bad.fakes.messages.calls.size(), 1u);
  // The message has to quote the text that was refused, so the user can see which entry is meant.
  EXPECT_NE(bad.fakes.messages.calls[0].text.find("lots"), std::string::npos);
}

TEST(TAlleleOptionDlg, RefLabelFollowsTheSeriesPeakSize) {
  OptionDialogCase k;
  k.option.callMode = 2;
  TAlleleOptionDlg dialog(k.settings, &k.project.Samples, k.option);
  dialog.chbPeakRecover->setChecked(true);
  // The steps run on one dialog and their order counts. D1 has alleles at 100 and 104: 104.2 is
  // near enough to 104, while 102 is 2 away from both and matches neither. The last step follows a
  // match on purpose: a text that is no number keeps the label as it was, which "abc" after dashes
  // could not show.
  struct Step {
    const char* text;
    const char* label;
  } steps[] = {{"104.2", "Ref Label: 104"}, {"102", "------"}, {"abc", "------"}, {"100", "Ref Label: 100"}, {"x", "Ref Label: 100"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    dialog.edtPeakRecover->setText(s.text);
    // setText does not emit editingFinished, so it is emitted here as Enter or leaving the edit
    // would do.
    emit dialog.edtPeakRecover->editingFinished();
    EXPECT_EQ(ui::fromQString(dialog.lblRefRecoverAlleleName->text()), s.label);
  }
}

TEST(TAlleleOptionDlg, PanelManagerHookRefillsAndSelects) {
  OptionDialogCase k;
  // The library is global, so the panel added here has to be removed at the end of the test.
  ClPanel* kitB = StandardPanelLibrary.panels.AddNew();
  kitB->PanelName = "Kit B";
  // The hook is a lambda without captures, and it can use this variable because a static local
  // needs no capture.
  static std::string preselected;
  TAlleleOptionDlg::SetPanelManagerHooks(
      [](ClSampleArray*, St_ProjectSettings*, const std::string& preselect, std::string& selected) {
        preselected = preselect;
        selected = "Kit B";
        return true;
      },
      nullptr);
  {
    // The hooks are set before the dialog is built, as its buttons are checked without a further
    // step: the editor has a hook and is enabled, the import hook is null and its button is not.
    TAlleleOptionDlg dialog(k.settings, &k.project.Samples, k.option);
    EXPECT_TRUE(dialog.spbPanelEditor->isEnabled());
    EXPECT_FALSE(dialog.spbImportPanel->isEnabled());
    dialog.spbPanelEditor->click();
    EXPECT_EQ(preselected, "Kit A");
    // The name that the hook wrote to selected is looked up in the refilled box. Kit B is in the
    // list because it was added to the library above.
    EXPECT_EQ(dialog.cmbPanel->currentText(), "Kit B");
  }
  // Back to no hooks, which the test of captions and enabling relies on. The dialog is already
  // gone at this point, since the inner block has ended.
  TAlleleOptionDlg::SetPanelManagerHooks(nullptr, nullptr);
  StandardPanelLibrary.panels.Remove(kitB);
}

// A long panel name opens whole in the box and in its list, and is the box's tool tip.
TEST(TAlleleOptionDlg, ALongPanelNameOpensWhole) {
  OptionDialogCase k;
  ClPanel* longPanel = StandardPanelLibrary.panels.AddNew();
  longPanel->PanelName = "Customized_Identifiler_Plus_with_the_lab_bins_of_2026_second_revision";
  k.settings.Panel.PanelName = longPanel->PanelName;
  {
    TAlleleOptionDlg dialog(k.settings, &k.project.Samples, k.option);
    QComboBox& box = *dialog.cmbPanel;
    const int at = box.findText(ui::toQString(longPanel->PanelName));
    // findText gives -1 when the name is missing, and the index is used in all that follows.
    ASSERT_GE(at, 0);
    box.setCurrentIndex(at);
    // The width in pixels that the whole name needs in the box's own font; the limits below are
    // measured against it.
    const int text = QFontMetrics(box.font()).horizontalAdvance(box.itemText(at));
    // The closed box takes up to a third of the screen, its list up to 90 %.
    const int screen = ui::availableScreenWidth(box);
    // The smaller value counts: a short name needs no more than its own width, a long one stops at
    // the limit. On a screen 900 wide the closed box need not exceed 300.
    EXPECT_GE(box.minimumWidth(), std::min(text, screen / 3));
    EXPECT_GT(box.minimumWidth(), 200) << "wider than its designed width";
    // The list must be wider than the bare text, which is why the comparison is strict. The - 1
    // lets a list that stops exactly at the limit pass: on a screen 900 wide that is 810, and 810
    // > 809.
    EXPECT_GT(box.view()->minimumWidth(), std::min(text, screen * 9 / 10 - 1));
    EXPECT_EQ(box.itemData(at, Qt::ToolTipRole).toString(), box.itemText(at));
    EXPECT_EQ(box.toolTip(), box.itemText(at));
    dialog.show();
    // The minimum width has to survive the layout too, which takes effect once the dialog is
    // shown.
    EXPECT_GE(box.width(), box.minimumWidth());
  }
  StandardPanelLibrary.panels.Remove(longPanel);
}
