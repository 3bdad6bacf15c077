// ReportSettingDialogsTest.cpp: the allele report settings dialog and the peak table columns
// dialog offscreen: their forms, what each style enables, the OK check, Cancel, the columns
// button and the two lists.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "AlleleReportWidgets.h"
#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/TDlgPeakTableColumn.h"
#include "core/UserMessages.h"
#include "ui/qt/qt_convert.h"

namespace {

using reportwidgets::ScopedReportSettings;

// The order of members matters: keep is built before record reads FragConfig and is destroyed
// last. The tests build a new case for each loop pass, since an accepted dialog writes to the
// global FragConfig and the next pass expects the defaults again.
struct SettingDialogCase {
  ScopedReportSettings keep;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
  St_AlleleReportSettings record{FragConfig};
};

TEST(AlleleReportSettingDlg, TheForm) {
  SettingDialogCase c;
  TAlleleReportSettingDlg dialog(&c.record);
  EXPECT_EQ(dialog.windowTitle(), "Allele Report Settings");
  EXPECT_EQ(dialog.size(), QSize(417, 323));
  const char* items[] = {"Allele List", "Marker Table (Fragment)", "Peak Table", "Allele Count"};
  // The radio buttons are indexed by the Style constants, so the order of these captions is also
  // the order of the constants.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.rgReportStyleItems[i]->text(), items[i]);
  EXPECT_TRUE(dialog.rgReportStyleItems[StyleMarkerTable]->isChecked());
  EXPECT_TRUE(dialog.rdHorizontal->isChecked());
  EXPECT_TRUE(dialog.rbShowFileName->isChecked());
  EXPECT_EQ(dialog.chkShowAlleleSize->text(), "Show Size (0.1bps)");
  EXPECT_EQ(dialog.chkIsPossiblyTrueAllele->text(), "Show Rejected Low Score Alleles");
  EXPECT_EQ(dialog.edSizeFrom->text(), "0");
  EXPECT_EQ(dialog.edSizeTo->text(), "1000");
  EXPECT_EQ(dialog.edtSymbol->text(), "**");
  EXPECT_EQ(dialog.Label2->text(), "when no allele call");
  EXPECT_EQ(dialog.Button1->text(), "&Ok");
  // Being the default button, it is also pressed by Enter in the dialog.
  EXPECT_TRUE(dialog.Button1->isDefault());
  EXPECT_EQ(dialog.Button2->text(), "&Cancel");
  // The size edits are disabled and button-faced while the range is off.
  EXPECT_FALSE(dialog.edSizeFrom->isEnabled());
  EXPECT_EQ(dialog.edSizeFrom->palette().color(QPalette::Base), ui::toQColor(ui::Color::fromTColor(ui::tc::clBtnFace)));
  // click() flips the box as a user would, so the handler that enables the edits runs too.
  dialog.chkSizeRange->click();
  EXPECT_TRUE(dialog.edSizeFrom->isEnabled() && dialog.lbSizeTo->isEnabled());
  EXPECT_EQ(dialog.edSizeFrom->palette().color(QPalette::Base), ui::toQColor(ui::Color::fromTColor(ui::tc::clWindow)));
}

TEST(AlleleReportSettingDlg, TheWidgetsFollowTheFormsEnablingForEveryStyleAndOrientation) {
  for (int style = StyleAlleleList; style <= StyleAlleleCount; ++style)
    for (bool vertical : {false, true}) {
      SCOPED_TRACE(std::string(AlleleReportStyleNames[4 + style]) + (vertical ? ", vertical" : ""));
      SettingDialogCase c;
      c.record.style = style;
      c.record.IsVertical = vertical;
      TAlleleReportSettingDlg dialog(&c.record);
      // A child widget reports isVisible() as true only when its window is shown. Without this
      // line the two visibility checks below would read false for all styles.
      dialog.show();
      // The expected values come from the form's own rules: it gets the same style and
      // orientation, enabling() fills in its flags, and each widget is compared with its flag. The
      // test thus checks the wiring of the widgets, so a changed rule in the form needs no change
      // here.
      AlleleReportSettingForm form;
      form.style = style;
      form.vertical = vertical;
      AlleleReportSettingForm::enabling(form);
      EXPECT_EQ(dialog.grpFragOptions->isVisible(), form.fragOptionsVisible);
      EXPECT_EQ(dialog.grpAlleleListOptions->isVisible(), form.peakOptionsVisible);
      // The list type is spelled out because the pointers have different widget types, and a plain
      // braced list of them would not deduce to one type.
      for (QWidget* w : std::initializer_list<QWidget*>{dialog.chkShowSymbol, dialog.edtSymbol, dialog.Label2})
        EXPECT_EQ(w->isEnabled(), form.symbolEnabled) << w->objectName().toStdString();
      EXPECT_EQ(dialog.chkShowUncertainOnly->isEnabled(), form.uncertainEnabled);
      for (QWidget* w : std::initializer_list<QWidget*>{dialog.grpOrient, dialog.rdHorizontal, dialog.rdVertical})
        EXPECT_EQ(w->isEnabled(), form.orientationEnabled) << w->objectName().toStdString();
      for (QWidget* w : std::initializer_list<QWidget*>{dialog.chkShowAlleleName, dialog.chkShowAlleleSize,
                                                        dialog.chkShowAlleleHeight, dialog.chkShowAlleleArea,
                                                        dialog.chkShowAlleleScore})
        EXPECT_EQ(w->isEnabled(), form.alleleFieldsEnabled) << w->objectName().toStdString();
      // This box has no flag in the comparison: it stays enabled for each style and orientation.
      EXPECT_TRUE(dialog.chkExtendDiploid->isEnabled());
    }
  // Clicking through: Horizontal disables the five Show boxes again.
  SettingDialogCase c;
  TAlleleReportSettingDlg dialog(&c.record);
  // A new record starts as a horizontal marker table, where the Show boxes are off; Vertical turns
  // them on for that style.
  dialog.rdVertical->click();
  EXPECT_TRUE(dialog.chkShowAlleleArea->isEnabled());
  dialog.rdHorizontal->click();
  EXPECT_FALSE(dialog.chkShowAlleleArea->isEnabled());
  // The peak table has no orientation, so the choice itself is disabled, not just what depends on
  // it.
  dialog.rgReportStyleItems[StylePeakTable]->click();
  EXPECT_FALSE(dialog.rdHorizontal->isEnabled());
}

TEST(AlleleReportSettingDlg, TheSizeCheckRunsOnOkOnly) {
  // focused has two uses: it names the edit that must hold the focus after a refused OK, and being
  // non-null it means that the dialog is expected to stay open.
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* button;
    bool accepted, message;
    const char* focused;
  };
  const Case cases[] = {
      {"12a in From, OK: the message, From focused, still open", "12a", "500", "Button1", false, true, "edSizeFrom"},
      {"a bad To, OK", "0", "5o0", "Button1", false, true, "edSizeTo"},
      // Cancel always closes: a bad text cannot trap the user.
      {"12a in From, Cancel closes", "12a", "500", "Button2", false, false, nullptr},
      {"good texts, OK", "60", "400", "Button1", true, false, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SettingDialogCase c;
    // Capturing k by reference is fine here, as Execute runs the script and returns within the
    // same loop pass.
    c.runner.script([&k](QDialog& d) {
      auto& dialog = static_cast<TAlleleReportSettingDlg&>(d);
      dialog.show();
      // QApplication::focusWidget() reports the focus of the active window, so the dialog has to
      // be active for the focus check.
      QApplication::setActiveWindow(&dialog);
      // The range starts switched off with its edits disabled. Switching it on makes the two texts
      // count, and gives the accepted case a flag to store.
      dialog.chkSizeRange->click();
      dialog.edSizeFrom->setText(k.from);
      dialog.edSizeTo->setText(k.to);
      // Buttons and edits are looked up by object name, so the names in the table must match those
      // set in the dialog. An unknown name gives null and the click would crash.
      dialog.findChild<QPushButton*>(k.button)->click();
      if (k.focused) {
        EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QWidget*>(k.focused));
      }
      // After a refused OK the dialog was never closed, so result() is still 0, which is
      // QDialog::Rejected. That is why Execute gives false both for a bad number and for Cancel.
      EXPECT_EQ(dialog.isVisible(), k.focused != nullptr);
      return dialog.result();
    });
    EXPECT_EQ(TAlleleReportSettingDlg::Execute(&c.record), k.accepted);
    // ASSERT rather than EXPECT, because calls[0] is read next and would be out of range with no
    // message.
    ASSERT_EQ(c.fakes.messages.calls.size(), k.message ? 1u : 0u);
    if (k.message) {
      EXPECT_EQ(c.fakes.messages.calls[0].text, "Please input an integer");
      EXPECT_EQ(c.fakes.messages.calls[0].caption, "Value Error");
      EXPECT_EQ(c.fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
    }
    // The switch and both ends are stored together or not at all. A bad To must not leave a good
    // From behind: with "0" and "5o0" the range stays off at 0 to 1000.
    EXPECT_EQ(FragConfig.PeakTableOptions.PeakTable_IsInSizeRange, k.accepted);
    EXPECT_EQ(FragConfig.PeakTableOptions.PeakTable_SizeStart, k.accepted ? 60 : 0);
    EXPECT_EQ(FragConfig.PeakTableOptions.PeakTable_SizeEnd, k.accepted ? 400 : 1000);
  }
}

TEST(AlleleReportSettingDlg, OkStoresEveryControlCancelNothing) {
  // Both passes make the same edits and differ in the button alone, so each expected value below
  // is either the edit (OK) or the default (Cancel).
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    SettingDialogCase c;
    c.runner.script([ok](QDialog& d) {
      auto& dialog = static_cast<TAlleleReportSettingDlg&>(d);
      dialog.rgReportStyleItems[StyleAlleleCount]->click();
      dialog.rdVertical->click();
      dialog.rbShowSampleName->click();
      dialog.chkHideExtraSampleName->click();
      dialog.edtSymbol->setText("-");
      (ok ? dialog.Button1 : dialog.Button2)->click();
      return dialog.result();
    });
    EXPECT_EQ(TAlleleReportSettingDlg::Execute(&c.record), ok);
    EXPECT_EQ(c.record.style, ok ? StyleAlleleCount : StyleMarkerTable);
    // The orientation is stored twice, in the record and in FragConfig, and the two must agree.
    EXPECT_EQ(c.record.IsVertical, ok);
    EXPECT_EQ(FragConfig.IsVertical, ok);
    // The file name and sample name buttons share one flag: choosing the sample name stores false,
    // hence !ok.
    EXPECT_EQ(FragConfig.ShowSampleFileName, !ok);
    EXPECT_EQ(FragConfig.HideExtraSampleName, ok);
    EXPECT_EQ(FragConfig.SymbolForBlankMarker, ok ? "-" : "**");
  }
}

TEST(AlleleReportSettingDlg, TheColumnsButtonEditsTheListOfTheCheckedKind) {
  // plain and groupedList are the two stored column lists expected after OK, whichever of them was
  // edited.
  struct Case {
    const char* name;
    bool grouped, accept, uncheckAfter;
    std::vector<int> plain, groupedList;
  };
  // Column ids, in the order in which the columns were chosen. The script removes all columns, so
  // an edited list ends up empty and an untouched one keeps these defaults.
  const std::vector<int> plainDefault = {7, 6, 0, 1, 2, 3, 4, 5, 9, 10, 13};
  const std::vector<int> groupedDefault = {7, 1, 2, 4};
  const Case cases[] = {
      {"plain", false, true, false, {}, groupedDefault},
      {"grouped only", true, true, false, plainDefault, {}},
      // Unchecking before OK keeps both edited lists, and both are stored.
      {"grouped, then unchecked", true, true, true, plainDefault, {}},
      {"columns dialog cancelled", false, false, false, plainDefault, groupedDefault},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SettingDialogCase c;
    // Two dialogs are nested here: the columns dialog opens while the script of the settings
    // dialog is still running. c is captured so that this script can reach the runner and queue
    // the second one.
    c.runner.script([&k, &c](QDialog& d) {
      auto& dialog = static_cast<TAlleleReportSettingDlg&>(d);
      dialog.rgReportStyleItems[StylePeakTable]->click();
      // The state of this box at the moment btnColumns is clicked decides which of the two lists
      // is edited.
      if (k.grouped) dialog.chkPTGroupByMarker->click();
      // Must be queued before btnColumns is clicked, since the click opens the columns dialog and
      // comes back after it has closed.
      c.runner.script([&k](QDialog& columns) {
        static_cast<TDlgPeakTableColumn&>(columns).btnRemoveAll->click();
        // The code is returned directly, without pressing a button of the columns dialog. On
        // Rejected the removal of all columns has to be dropped, although the settings dialog
        // itself is then accepted.
        return int(k.accept ? QDialog::Accepted : QDialog::Rejected);
      });
      dialog.btnColumns->click();
      if (k.uncheckAfter) dialog.chkPTGroupByMarker->click();
      dialog.Button1->click();
      return dialog.result();
    });
    ASSERT_TRUE(TAlleleReportSettingDlg::Execute(&c.record));
    // Runs are recorded in the order of opening: calls[0] is the settings dialog and calls[1] the
    // columns dialog.
    ASSERT_EQ(c.runner.calls.size(), 2u);
    EXPECT_EQ(c.runner.calls[1].title, "Set Peak Table Columns");
    EXPECT_EQ(FragConfig.PeakTableColumn, k.plain);
    EXPECT_EQ(FragConfig.MarkerGroupedPeakTableColumn, k.groupedList);
  }
}

// Keeps the order of the list, so comparing the result checks the order as well as the content.
std::vector<std::string> Texts(QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

// The first item with exactly this text, or null when there is none. The callers use the result at
// once, so they may ask only for titles that are in the list at that moment.
QListWidgetItem* Find(QListWidget* list, const char* text) {
  return list->findItems(text, Qt::MatchExactly).value(0, nullptr);
}

TEST(DlgPeakTableColumn, AddingScoreThenDyeGivesTenThenZero) {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));
  // Nothing is chosen at the start, so all 17 columns are on the left.
  std::vector<int> selection;
  runner.script([](QDialog& d) {
    auto& dialog = static_cast<TDlgPeakTableColumn&>(d);
    EXPECT_EQ(dialog.windowTitle(), "Set Peak Table Columns");
    EXPECT_EQ(dialog.size(), QSize(386, 309));
    EXPECT_EQ(dialog.btnAdd->text(), "Add  ->");
    EXPECT_EQ(dialog.btnRemoveAll->text(), "<< Remove All");
    EXPECT_EQ(dialog.listAll->count(), 17);
    Find(dialog.listAll, "Score")->setSelected(true);
    // Adding moves the item, it does not copy it: once Dye has gone too, Size is the first one
    // left in listAll.
    dialog.btnAdd->click();
    Find(dialog.listAll, "Dye")->setSelected(true);
    dialog.btnAdd->click();
    EXPECT_EQ(Texts(dialog.listSelected), (std::vector<std::string>{"Score", "Dye"}));
    // The item carries its column id in UserRole. That id, not the row or the text, is what ends
    // up in the selection.
    EXPECT_EQ(dialog.listSelected->item(0)->data(Qt::UserRole).toInt(), 10);
    EXPECT_EQ(dialog.listAll->item(0)->text(), "Size");
    // A removed column goes back to its catalogue place.
    Find(dialog.listSelected, "Dye")->setSelected(true);
    dialog.btnRemove->click();
    EXPECT_EQ(dialog.listAll->item(0)->text(), "Dye");
    // Dye is added again behind Score, so the result must be {10, 0}. A selection sorted by id
    // would give {0, 10}.
    Find(dialog.listAll, "Dye")->setSelected(true);
    dialog.btnAdd->click();
    // Button2 is OK in this dialog and Button3 is Cancel, while in the settings dialog Button2 is
    // Cancel.
    dialog.Button2->click();
    return dialog.result();
  });
  EXPECT_TRUE(TDlgPeakTableColumn::Execute(PeakColumnTitles(), selection));
  EXPECT_EQ(selection, (std::vector<int>{10, 0}));
}

TEST(DlgPeakTableColumn, CtrlASelectsAListAndCancelKeepsTheSelection) {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));
  std::vector<int> selection = {1, 2};
  runner.script([](QDialog& d) {
    auto& dialog = static_cast<TDlgPeakTableColumn&>(d);
    dialog.show();
    dialog.listAll->setFocus();
    QTest::keyClick(dialog.listAll, Qt::Key_A, Qt::ControlModifier);
    // Two of the 17 columns are already chosen, which leaves 15 to select.
    EXPECT_EQ(dialog.listAll->selectedItems().size(), 15);
    dialog.btnAdd->click();
    EXPECT_EQ(dialog.listAll->count(), 0);
    dialog.Button3->click();
    return dialog.result();
  });
  // All 15 columns had been moved across before Cancel, so an unchanged vector shows that the
  // dialog works on its own lists until OK.
  EXPECT_FALSE(TDlgPeakTableColumn::Execute(PeakColumnTitles(), selection));
  EXPECT_EQ(selection, (std::vector<int>{1, 2}));
  // OK with nothing chosen stores an empty selection.
  runner.script([](QDialog& d) {
    auto& dialog = static_cast<TDlgPeakTableColumn&>(d);
    dialog.btnRemoveAll->click();
    dialog.Button2->click();
    return dialog.result();
  });
  // The same vector goes in again, still {1, 2}, so an empty result comes from this run.
  EXPECT_TRUE(TDlgPeakTableColumn::Execute(PeakColumnTitles(), selection));
  EXPECT_TRUE(selection.empty());
}

}  // namespace
