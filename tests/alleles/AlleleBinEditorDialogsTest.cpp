// AlleleBinEditorDialogsTest.cpp: "Edit Allele" and "Allele Editor" offscreen: their widgets
// follow the forms, the drop-down selects the nearest bin, OK checks keep the dialog open with
// the focus on the failing field, and Cancel changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "alleles/TDlgAlleleEditor.h"
#include "alleles/TDlgBinEditor.h"
#include "alleles/headless/EditorPanelFixture.h"
#include "core/UserMessages.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using editorfixture::AddMarker;
using editorfixture::EditorPanel;
using editorfixture::Peak;

// Runs the two editor dialogs under a fake dialog runner. A script queued before the opening call
// receives the dialog, checks its widgets, types and clicks, and returns the dialog's result, from
// which the caller's outcome follows. The tests then compare the peak, bin or panel with its
// earlier values and the recorded messages with the expected ones. A DialogCase installs the
// runner and the message recorder for as long as it lives, so it has to exist before the dialog
// opens; the tables make one per case, which starts the message count at zero.
struct DialogCase {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
};

std::vector<std::string> Items(QComboBox* box) {
  std::vector<std::string> out;
  for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
  return out;
}

TEST(DlgAlleleEditor, The151Point3PeakAndTheDropDown) {
  DialogCase c;
  ClPanel panel;
  AddMarker(panel, "M", 0, {150, 152, 154});
  // The peak has no allele name, so its size, 151.3, is expected as an extra label, sorted in
  // between the bins 150 and 152.
  St_AllelePeak peak = Peak("M", "", 151.3f);
  c.runner.script([](QDialog& d) {
    auto& dialog = static_cast<TDlgAlleleEditor&>(d);
    EXPECT_EQ(dialog.windowTitle(), "Edit Allele");
    EXPECT_EQ(dialog.edMarker->text(), "M");
    EXPECT_FALSE(dialog.edMarker->isEnabled());
    EXPECT_EQ(Items(dialog.cbLabels), (std::vector<std::string>{"150", "151.3", "152", "154"}));
    EXPECT_EQ(dialog.cbLabels->currentText(), "151.3");
    EXPECT_EQ(dialog.edSize->text(), "151.3");
    EXPECT_TRUE(dialog.chkConfirm->isChecked() && dialog.chkConfirm->isEnabled());
    EXPECT_EQ(dialog.chkConfirm->text(), "Confirm the Allele");
    EXPECT_EQ(dialog.btnOk->text(), "&OK");
    EXPECT_TRUE(dialog.btnOk->isDefault());
    dialog.show();
    // Opening the list moves the choice to the nearest bin: 152 is 0.7 away from 151.3 and 150 is
    // 1.3 away.
    dialog.cbLabels->showPopup();
    EXPECT_EQ(dialog.cbLabels->currentText(), "152");
    dialog.cbLabels->hidePopup();
    dialog.chkConfirm->setChecked(false);
    dialog.btnOk->click();
    return dialog.result();
  });
  ASSERT_TRUE(TDlgAlleleEditor::Execute(&peak, &panel, nullptr, false));
  EXPECT_STREQ(peak.AlleleName, "152");
  EXPECT_FALSE(peak.Confirmed);
  // Choosing another label leaves the size alone: 151.3 stays 1513 tenths.
  EXPECT_EQ(peak.SizeTenths, 1513);
}

TEST(DlgAlleleEditor, OkChecksTheSizeAndCancelKeepsThePeak) {
  struct Case {
    const char* name;
    const char* size;
    const char* button;
    // message also means that the dialog must still be open after the click.
    bool accepted, message;
  } cases[] = {
      {"a bad size: message, focus, still open", "15x", "btnOk", false, true},
      {"a new size moves the tenths", "160.26", "btnOk", true, false},
      {"cancel", "160.26", "btnCancel", false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DialogCase c;
    St_AllelePeak peak = Peak("M", "7", 151.3f);
    c.runner.script([&k](QDialog& d) {
      auto& dialog = static_cast<TDlgAlleleEditor&>(d);
      EXPECT_EQ(dialog.windowTitle(), "Insert Allele");
      EXPECT_TRUE(dialog.chkConfirm->isChecked());
      EXPECT_FALSE(dialog.chkConfirm->isEnabled()) << "an insertion is always confirmed";
      dialog.show();
      // QApplication::focusWidget() only reports a widget of the active window, so the dialog is
      // activated before the focus is checked.
      QApplication::setActiveWindow(&dialog);
      dialog.cbLabels->setEditText("8");
      dialog.edSize->setText(k.size);
      // Finds the button by its object name, so the names in the table must match those the dialog
      // sets.
      dialog.findChild<QPushButton*>(k.button)->click();
      if (k.message) {
        EXPECT_EQ(QApplication::focusWidget(), dialog.edSize);
      }
      EXPECT_EQ(dialog.isVisible(), k.message);
      // After the bad size nothing has closed the dialog, so result() is still Rejected and
      // Execute returns false.
      return dialog.result();
    });
    EXPECT_EQ(TDlgAlleleEditor::Execute(&peak, nullptr, "Insert Allele", true), k.accepted);
    ASSERT_EQ(c.fakes.messages.calls.size(), k.message ? 1u : 0u);
    if (k.message) {
      EXPECT_EQ(c.fakes.messages.calls[0].text, "Please input a float number for 'Size'");
      EXPECT_EQ(c.fakes.messages.calls[0].caption, "Error");
      EXPECT_EQ(c.fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
    }
    EXPECT_STREQ(peak.AlleleName, k.accepted ? "8" : "7");
    EXPECT_FLOAT_EQ(peak.Size, k.accepted ? 160.26f : 151.3f);
    // The tenths are rounded, not cut: 160.26 gives 1602.6 and so 1603.
    EXPECT_EQ(peak.SizeTenths, k.accepted ? 1603 : 1513);
    EXPECT_EQ(peak.Confirmed, k.accepted);
  }
  // Without a peak there is nothing to edit, and the answer is the same as for a cancel.
  EXPECT_FALSE(TDlgAlleleEditor::Execute(nullptr, nullptr, nullptr, false));
}

TEST(DlgBinEditor, TheFormAndAnEditIntoThePreviousMarker) {
  DialogCase c;
  EditorPanel p;
  TDlgBinEditor dialog(nullptr, &p.panel);
  EXPECT_EQ(dialog.windowTitle(), "Allele Editor");
  EXPECT_FALSE(dialog.chkControl->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.cbControlGene->count(), 3);
  EXPECT_EQ(dialog.cbControlGene->currentText(), "0");
  EXPECT_EQ(dialog.edAllele->maxLength(), 15);
  EXPECT_EQ(dialog.edComments->maxLength(), 30);
  EXPECT_EQ(dialog.grpMarker->title(), " Marker ");
  c.runner.script([](QDialog& d) {
    auto& b = static_cast<TDlgBinEditor&>(d);
    EXPECT_EQ(b.rdMarker1->text(), "B");
    EXPECT_TRUE(b.rdMarker1->isChecked());
    EXPECT_EQ(b.rdMarker2->text(), "A");
    EXPECT_TRUE(b.rdMarker2->isEnabled() && b.rdNewMarker->isEnabled());
    EXPECT_FALSE(b.edNewMarker->isEnabled());
    // The name field follows the radio buttons: enabled while "new marker" is chosen, disabled
    // again when an existing marker is picked.
    b.rdNewMarker->click();
    EXPECT_TRUE(b.edNewMarker->isEnabled());
    b.rdMarker2->click();
    EXPECT_FALSE(b.edNewMarker->isEnabled());
    // The first of the three control entries stands for -1, as the check on Control below shows;
    // the dialog opened on "0".
    b.cbControlGene->setCurrentIndex(0);
    b.edComments->setText("moved");
    b.btnOk->click();
    return b.result();
  });
  // The bin starts in "B" and ends in "A", so the checks use the returned bin and its owner.
  St_Allele* after = dialog.EditBin(&p.panel, p.B->GetAt(0));
  ASSERT_NE(after, nullptr);
  EXPECT_STREQ(after->owner->MarkerTitle, "A");
  EXPECT_EQ(after->Control, -1);
  EXPECT_STREQ(after->Comments, "moved");
  EXPECT_EQ(p.A->GetCount(), 4);
}

TEST(DlgBinEditor, AFailedCheckFocusesItsFieldAndCancelLeavesThePanel) {
  struct Case {
    const char* name;
    std::function<void(TDlgBinEditor&)> fill;
    // A refused case expects this text, a null result and an unchanged bin; an accepted one
    // expects no message and the same bin back.
    const char* message;  // null: accepted
    const char* focused;
  };
  const Case cases[] = {
      {"a new marker named like another in a different case",
       [](TDlgBinEditor& b) {
         b.rdNewMarker->click();
         // The panel already has "B", and the comparison of marker names ignores case.
         b.edNewMarker->setText("b");
       },
       "Marker 'b' already exists!", "edNewMarker"},
      {"left no number", [](TDlgBinEditor& b) { b.edLeft->setText("x"); }, "Please input a float number", "edLeft"},
      {"right over the next bin", [](TDlgBinEditor& b) { b.edRight->setText("3.6"); },
       "The right border is conflicted with the neighboring bin!", "edRight"},
      {"a good edit", [](TDlgBinEditor& b) { b.edSize->setText("120.2"); }, nullptr, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DialogCase c;
    // A fresh panel for each case, so that the accepted edit cannot influence another case.
    EditorPanel p;
    TDlgBinEditor dialog(nullptr, &p.panel);
    c.runner.script([&k](QDialog& d) {
      auto& b = static_cast<TDlgBinEditor&>(d);
      b.show();
      QApplication::setActiveWindow(&b);
      k.fill(b);
      b.btnOk->click();
      // A failed check leaves the dialog open, so the script has to cancel it itself; that cancel
      // is what makes EditBin return null.
      if (k.focused) {
        EXPECT_EQ(QApplication::focusWidget(), b.findChild<QWidget*>(k.focused));
        EXPECT_TRUE(b.isVisible());
        b.btnCancel->click();
      }
      return b.result();
    });
    // The first bin of "B", which may also go to "A" or a new marker.
    St_Allele* bin = p.B->GetAt(0);
    St_Allele* after = dialog.EditBin(&p.panel, bin);
    ASSERT_EQ(c.fakes.messages.calls.size(), k.message ? 1u : 0u);
    if (k.message) {
      EXPECT_EQ(c.fakes.messages.calls[0].text, k.message);
      EXPECT_EQ(after, nullptr);
      EXPECT_FLOAT_EQ(bin->Size, 120.0f) << "cancel after the refusal changes nothing";
    } else {
      EXPECT_EQ(after, bin);
      EXPECT_FLOAT_EQ(bin->Size, 120.2f);
    }
    // Neither the refused new marker nor the plain edit may add a marker to the panel's three.
    EXPECT_EQ(p.panel.Loci.GetCount(), 3);
  }
}

TEST(DlgBinEditor, AnInsertionNearerTheSecondMarkerChecksIt) {
  DialogCase c;
  EditorPanel p;
  TDlgBinEditor dialog(nullptr, &p.panel);
  c.runner.script([](QDialog& d) {
    auto& b = static_cast<TDlgBinEditor&>(d);
    // The label is proposed from the size, 116.0 giving "116".
    EXPECT_EQ(b.edAllele->text(), "116");
    EXPECT_TRUE(b.rdMarker2->isChecked());
    EXPECT_EQ(b.rdMarker2->text(), "B");
    b.btnOk->click();
    return b.result();
  });
  St_Allele* bin = dialog.InsertBin(&p.panel, 116.0f, 0.5f, 0.5f, 0);
  ASSERT_NE(bin, nullptr);
  EXPECT_EQ(bin->owner, p.B);
  // 116 lies below the 120 of the marker's former first bin, so the new bin comes first.
  EXPECT_EQ(p.B->GetAt(0), bin);
  c.runner.reject();
  EXPECT_EQ(dialog.InsertBin(&p.panel, 116.0f, 0.5f, 0.5f, 0), nullptr);
  // The second insertion is rejected by the runner, so the count stays at the 4 that the first one
  // reached.
  EXPECT_EQ(p.B->GetCount(), 4);
}

}  // namespace
