// PreferencesDialogTest.cpp: "Preferences" wired to the settings: controls in and out, the
// enabling clicks, the remembered page, the "?" message, and OK refused on a bad fitting number
// with nothing written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "core/AppFolders.h"
#include "core/ClFragConfig.h"
#include "model/FittingParametersWorkbook.h"
#include "shell/TFrmKVPreference.h"
#include "shell/ShellTestSupport.h"
#include "testsupport/ZipEntry.h"

namespace {

// Drives the preferences dialog against two globals, FragConfig and DateTimeStyle, and checks what
// reaches them. In the tests that call Execute, a script is queued on the runner first; it plays
// the user on the open dialog, ends it with a button and hands back the result. Execute turns that
// result into true for OK or false for Cancel, and the globals are compared afterwards. The last
// two tests build the dialog directly and click its buttons without Execute.
class PreferencesDialogTest : public shelltest::ShellFixture {
 protected:
  // The settings are globals that outlive a test, so they are restored on both sides: before, for
  // a known start, and after, so that later tests see no leftovers.
  PreferencesDialogTest() { Reset(); }
  ~PreferencesDialogTest() override { Reset(); }
  static void Reset() {
    // Only the fields listed below are restored from a default-constructed config. A new test that
    // changes another field must add it here, or its value carries over.
    const ClFragConfig defaults;
    FragConfig.IsClassicMode = defaults.IsClassicMode;
    FragConfig.IsShowReport = defaults.IsShowReport;
    FragConfig.MaxChartInPage = defaults.MaxChartInPage;
    FragConfig.isUseLargeSizeFitPara = defaults.isUseLargeSizeFitPara;
    FragConfig.SizeMax = defaults.SizeMax;
    FragConfig.Parabolic = defaults.Parabolic;
    FragConfig.Cubic = defaults.Cubic;
    FragConfig.PeakLabelPosition = defaults.PeakLabelPosition;
    FragConfig.PreferenceDialogPage = 0;
    DateTimeStyle = 0;
  }
};

TEST_F(PreferencesDialogTest, OkWritesTheControlsAndRemembersThePage) {
  FragConfig.IsClassicMode = true;
  // Starts away from 0, the fixture's value, so that the final check for 0 proves OK wrote the
  // style.
  DateTimeStyle = 2;
  FragConfig.PreferenceDialogPage = 7;
  runner.script([](QDialog& dialog) {
    auto& d = static_cast<TFrmKVPreference&>(dialog);
    EXPECT_EQ(d.windowTitle(), "Preferences");
    EXPECT_EQ(d.tabPerference->currentIndex(), 0) << "page 7 opens the first page";
    // The out-of-range page is already corrected in the global while the dialog is open, before
    // any button is pressed.
    EXPECT_EQ(FragConfig.PreferenceDialogPage, 0);
    EXPECT_TRUE(d.rbClassic->isChecked());
    EXPECT_FALSE(d.chkEuroDateFormat->isChecked()) << "style 2 is not the international one";
    EXPECT_EQ(d.cbPeakLabelPosition->count(), 3);
    EXPECT_EQ(d.cbPeakLabelPosition->itemText(2), "Allele Label");
    d.rbWizard->setChecked(true);
    d.chkShowReport->setChecked(false);
    d.cseMaxChartNumber->setValue(7);
    // The setting holds the combo box index itself: choosing entry 1 of 0 to 2 must store 1.
    d.cbPeakLabelPosition->setCurrentIndex(1);
    d.tabPerference->setCurrentIndex(2);
    d.btnOk->click();
    return dialog.result();
  });
  EXPECT_TRUE(TFrmKVPreference::Execute());
  EXPECT_FALSE(FragConfig.IsClassicMode);
  EXPECT_FALSE(FragConfig.IsShowReport);
  EXPECT_EQ(FragConfig.MaxChartInPage, 7);
  EXPECT_EQ(FragConfig.PeakLabelPosition, 1);
  EXPECT_EQ(DateTimeStyle, 0) << "written as 0";
  EXPECT_EQ(FragConfig.PreferenceDialogPage, 2);
}

TEST_F(PreferencesDialogTest, CancelWritesNothingButThePage) {
  runner.script([](QDialog& dialog) {
    auto& d = static_cast<TFrmKVPreference&>(dialog);
    d.rbWizard->setChecked(true);
    d.tabPerference->setCurrentIndex(3);
    d.btnCancel->click();
    return dialog.result();
  });
  EXPECT_FALSE(TFrmKVPreference::Execute());
  EXPECT_TRUE(FragConfig.IsClassicMode);
  // The page is kept even on Cancel, unlike the wizard choice made in the same script.
  EXPECT_EQ(FragConfig.PreferenceDialogPage, 3);
}

TEST_F(PreferencesDialogTest, DisabledFittingEditsAreStillWritten) {
  FragConfig.isUseLargeSizeFitPara = false;
  runner.script([](QDialog& dialog) {
    auto& d = static_cast<TFrmKVPreference&>(dialog);
    EXPECT_FALSE(d.edSizeMax->isEnabled());
    EXPECT_FALSE(d.edCubic->isEnabled());
    EXPECT_FALSE(d.btnLargeSizeHelp->isEnabled());
    // click() toggles the box and emits clicked as a user's press would; setChecked() would emit
    // only toggled.
    d.chkLargeSizeFitPara->click();
    EXPECT_TRUE(d.edSizeMax->isEnabled());
    EXPECT_TRUE(d.btnLargeSizeHelp->isEnabled());
    d.edSizeMax->setText("520");
    // -0.125 is exactly representable in binary, so the test can compare the parsed value with
    // plain equality.
    d.edCubic->setText("-0.125");
    // Switches the edits off again after they were changed. OK must still store 520 and -0.125,
    // while the flag itself returns to false.
    d.chkLargeSizeFitPara->click();
    EXPECT_FALSE(d.edSizeMax->isEnabled());
    d.btnOk->click();
    return dialog.result();
  });
  EXPECT_TRUE(TFrmKVPreference::Execute());
  EXPECT_FALSE(FragConfig.isUseLargeSizeFitPara);
  EXPECT_EQ(FragConfig.SizeMax, 520);
  EXPECT_EQ(FragConfig.Cubic, -0.125);
}

TEST_F(PreferencesDialogTest, ABadFittingNumberRefusesOkAndWritesNothing) {
  FragConfig.isUseLargeSizeFitPara = true;
  runner.script([this](QDialog& dialog) {
    auto& d = static_cast<TFrmKVPreference&>(dialog);
    d.rbWizard->setChecked(true);
    // A comma is not accepted as the decimal separator, so this text fails the conversion when OK
    // is clicked.
    d.edParabolic->setText("0,4");
    // Leaves the page of the bad edit first, so that ending on page 3 shows OK switched there
    // itself.
    d.tabPerference->setCurrentIndex(1);
    d.btnOk->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.tabPerference->currentIndex(), 3) << "the page of the bad edit";
    EXPECT_EQ(d.focusWidget(), d.edParabolic);
    EXPECT_TRUE(FragConfig.IsClassicMode) << "nothing written before the check";
    EXPECT_EQ(FragConfig.Parabolic, 0.33);
    // The refused OK left the dialog open, so the script has to end it; Execute then reports
    // false.
    d.btnCancel->click();
    return dialog.result();
  });
  EXPECT_FALSE(TFrmKVPreference::Execute());
  EXPECT_TRUE(FragConfig.IsClassicMode);
  // Stops the test here if no message was recorded, since the next lines index the first entry.
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "\"0,4\" is not a valid float string!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
}

TEST_F(PreferencesDialogTest, EnablingClicksAndTheHelpMessage) {
  TFrmKVPreference dialog;
  // The help button is enabled only with this flag set, and click() on a disabled button does
  // nothing, so the message below depends on it.
  FragConfig.isUseLargeSizeFitPara = true;
  // Without Execute nothing fills the controls, so the test loads them from the globals itself.
  dialog.Load(PreferenceForm::load(FragConfig, DateTimeStyle));
  EXPECT_FALSE(dialog.cseMaxOpenChart->isEnabled());
  dialog.chkMaxOpenChart->click();
  EXPECT_TRUE(dialog.cseMaxOpenChart->isEnabled());
  EXPECT_FALSE(dialog.cseMaxLabelLayer->isEnabled());
  dialog.ckbMaxLabelLayer->click();
  EXPECT_TRUE(dialog.cseMaxLabelLayer->isEnabled());
  // Compares the two boxes with each other instead of with a fixed value, so the check holds
  // whichever state was loaded. After the click both sides must have flipped together.
  EXPECT_EQ(dialog.chkIsGelBackWhite->isEnabled(), dialog.chkIsGelGray->isChecked());
  dialog.chkIsGelGray->click();
  EXPECT_EQ(dialog.chkIsGelBackWhite->isEnabled(), dialog.chkIsGelGray->isChecked());
  EXPECT_EQ(dialog.btnChannels->toolTip(), "Set Channel Colors");
  dialog.btnLargeSizeHelp->click();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, LargeSizeHelpText(AppFolders::ProgramFolder()));
  // The workbook it names ships in that folder.
  std::string sheet;
  EXPECT_TRUE(testsupport::ReadZipEntry(AppFolders::ProgramFolder() + "/SizeStd/" + kFittingWorkbookName,
                                        "xl/worksheets/sheet1.xml", sheet));
  // Looks for 470 as a whole cell value in the sheet's XML; the surrounding tags keep a longer
  // number such as 4701 from matching.
  EXPECT_NE(sheet.find("<v>470</v>"), std::string::npos);
  EXPECT_EQ(fakes.messages.calls[0].caption, "Attention");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
}

TEST_F(PreferencesDialogTest, ChannelsOpensTheChannelSettings) {
  TFrmKVPreference dialog;
  // A click on a disabled button would be ignored, so this is settled before the runner's record
  // is read.
  ASSERT_TRUE(dialog.btnChannels->isEnabled());
  dialog.btnChannels->click();
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].objectName, "DlgAdjustChannel");
  EXPECT_EQ(runner.calls[0].title, "Set Channels (*for  Data Importing)");
}

}  // namespace
