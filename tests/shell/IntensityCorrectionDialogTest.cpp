// IntensityCorrectionDialogTest.cpp: "Data Intensity Correction" shows what is stored, refuses OK
// on a bad coefficient with the message and the focus on it, and writes only after OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/TRawDataCorrectDlg.h"
#include "shell/ShellTestSupport.h"

namespace {

using IntensityCorrectionDialogTest = shelltest::ShellFixture;

TEST_F(IntensityCorrectionDialogTest, ShowsTheStoredValuesAndOkKeepsThem) {
  uint8_t flag = 1;
  float coefficients[kCorrectionDyes] = {1.0f, 1.2f, 1.0f, 0.9f, 1.0f, 1.0f};
  runner.script([](QDialog& dialog) {
    auto& d = static_cast<TRawDataCorrectDlg&>(dialog);
    EXPECT_EQ(d.windowTitle(), "Data Intensity Correction");
    EXPECT_TRUE(d.chkDoCorrection->isChecked());
    EXPECT_EQ(d.edDye[1]->text(), "1.2");
    EXPECT_EQ(d.edDye[3]->text(), "0.9");
    EXPECT_EQ(d.lbDye[4]->text(), "Dye5:");
    EXPECT_FALSE(d.edDye[4]->isEnabled()) << "four-dye samples";
    EXPECT_FALSE(d.lbDye[4]->isEnabled());
    EXPECT_TRUE(d.edDye[3]->isEnabled());
    d.Button1->click();
    return dialog.result();
  });
  EXPECT_TRUE(TRawDataCorrectDlg::Execute(flag, coefficients, 4));
  EXPECT_EQ(flag, 1);
  EXPECT_FLOAT_EQ(coefficients[1], 1.2f);
  EXPECT_FLOAT_EQ(coefficients[3], 0.9f);
}

TEST_F(IntensityCorrectionDialogTest, ABadCoefficientRefusesOkAndTakesTheFocus) {
  struct Row {
    const char* name;
    int edit;
    const char* text;
    const char* message;
    bool focusable;
  } rows[] = {
      {"zero", 0, "0", "Please input a float number larger than 0", true},
      {"negative", 2, "-1.5", "Please input a float number larger than 0", true},
      {"letters", 3, "abc", "Please input a float number", true},
      {"letters in the disabled fifth edit", 4, "abc", "Please input a float number", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes.messages.calls.clear();
    uint8_t flag = 0;
    float coefficients[kCorrectionDyes] = {1, 1, 1, 1, 1, 1};
    runner.script([&row](QDialog& dialog) {
      auto& d = static_cast<TRawDataCorrectDlg&>(dialog);
      d.edDye[static_cast<size_t>(row.edit)]->setText(row.text);
      d.chkDoCorrection->setChecked(true);
      d.Button1->click();
      EXPECT_TRUE(d.isVisible()) << "OK refused";
      if (row.focusable) {
        EXPECT_EQ(d.focusWidget(), d.edDye[static_cast<size_t>(row.edit)]);
      }
      d.edDye[static_cast<size_t>(row.edit)]->setText("2");
      d.Button1->click();
      return dialog.result();
    });
    EXPECT_TRUE(TRawDataCorrectDlg::Execute(flag, coefficients, 4));
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(fakes.messages.calls[0].text, row.message);
    EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
    EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
    EXPECT_EQ(flag, 1);
    EXPECT_FLOAT_EQ(coefficients[row.edit], 2.0f);
  }
}

TEST_F(IntensityCorrectionDialogTest, CancelWritesNothing) {
  uint8_t flag = 0;
  float coefficients[kCorrectionDyes] = {1, 1, 1, 1, 1, 1};
  runner.script([](QDialog& dialog) {
    auto& d = static_cast<TRawDataCorrectDlg&>(dialog);
    d.chkDoCorrection->setChecked(true);
    d.edDye[0]->setText("3");
    d.Button2->click();
    return dialog.result();
  });
  EXPECT_FALSE(TRawDataCorrectDlg::Execute(flag, coefficients, 5));
  EXPECT_EQ(flag, 0);
  EXPECT_FLOAT_EQ(coefficients[0], 1.0f);
}

}  // namespace
