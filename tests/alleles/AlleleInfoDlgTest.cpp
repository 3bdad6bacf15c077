// AlleleInfoDlgTest.cpp: "Alelle Peak Info" offscreen: read-only fields filled from the peak,
// the dye in its drawing colour, nothing for a null peak.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cstring>
#include <QPushButton>

#include "alleles/TAlleleInfoDlg.h"
#include "model/ClSample.h"
#include "panels/St_Peak.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// A hand-filled sample and peak go to ShowPeakInfo, and the field checks run inside a closure that
// the fake runner executes against the dialog. The closure has to be queued before the call,
// because the dialog is shown through the scoped services. A second call with a null peak must
// leave the runner's call count unchanged.
TEST(AlleleInfoDlg, ShowsTheFieldsReadOnly) {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));
  ClSample sample;
  sample.FilePath = "/runs/B03_Sample.fsa";
  St_AllelePeak peak;
  peak.Dye = 2;
  peak.Size = 123.46f;
  peak.Score = 7.0f;
  peak.SetMarkerName("D19S433");
  std::strcpy(peak.Comment, "[<Edited>]checked twice");
  runner.script([](QDialog& d) {
    auto& dialog = static_cast<TAlleleInfoDlg&>(d);
    EXPECT_EQ(dialog.windowTitle(), "Alelle Peak Info");
    EXPECT_EQ(dialog.size(), QSize(330, 236));
    // Only the last part of FilePath is expected: "/runs/B03_Sample.fsa" becomes "B03_Sample.fsa".
    EXPECT_EQ(dialog.edSample->text(), "B03_Sample.fsa");
    EXPECT_EQ(dialog.edSample->toolTip(), "B03_Sample.fsa");
    EXPECT_EQ(dialog.edDye->text(), "Yellow");
    EXPECT_EQ(dialog.edDye->palette().color(QPalette::Text), QColor(Qt::black));
    // Both numbers carry one decimal: 123.46 rounds to 123.5, and a whole score keeps its ".0".
    EXPECT_EQ(dialog.edSize->text(), "123.5");
    EXPECT_EQ(dialog.edScore->text(), "7.0");
    EXPECT_EQ(dialog.edMarker->text(), "D19S433");
    EXPECT_EQ(dialog.edAllele->text(), "");
    EXPECT_EQ(dialog.edComments->toolTip(), "[<Edited>]checked twice");
    for (QLineEdit* e : {dialog.edSample, dialog.edDye, dialog.edSize, dialog.edMarker, dialog.edAllele, dialog.edScore,
                         dialog.edComments}) {
      EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
      EXPECT_EQ(e->palette().color(QPalette::Base), QColor(0xC0, 0xDC, 0xC0)) << "money green";
    }
    EXPECT_EQ(dialog.OKBtn->text(), "OK");
    EXPECT_TRUE(dialog.OKBtn->isDefault());
    return int(QDialog::Accepted);
  });
  TAlleleInfoDlg::ShowPeakInfo(&sample, &peak);
  // The expectations in the closure count only if the dialog really ran, so this call count is
  // what proves they were evaluated.
  ASSERT_EQ(runner.calls.size(), 1u);
  TAlleleInfoDlg::ShowPeakInfo(&sample, nullptr);
  EXPECT_EQ(runner.calls.size(), 1u) << "no dialog for no peak";
}

}  // namespace
