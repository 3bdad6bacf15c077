// SubmitDialogShots.cpp: the submit dialog with samples in all four states, and its popup.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>

#include "model/ClProject.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "testsupport/ui/screenshot.h"
#include "upload/TDlgSubmit2Database.h"

using testsupport::CalledSamples;
using testsupport::PeakSpec;

namespace {

void AddPlate(ClProject& project) {
  CalledSamples set({"D8S1179", "D21S11"});
  const char* wells[] = {"A01", "B01", "C01", "D01", "E01", "F01", "G01", "H01"};
  for (int i = 0; i < 8; ++i) {
    const std::string file = std::string("/runs/Plate7_") + wells[i] + "_0" + std::to_string(i + 1) + ".fsa";
    std::vector<PeakSpec> peaks = {{"D8S1179", "13", 140}, {"D21S11", "30", 210}};
    if (i == 2) peaks.push_back({"D8S1179", "14", 144, 900, 9000, PeakCheck});
    if (i == 4) peaks = {{"D8S1179", "12", 136}, {"D8S1179", "13", 140}, {"D8S1179", "14", 144}};
    ClSample* s = set.Add(file, wells[i], peaks);
    if (i == 5) s->SizingState.Disabled = 1;
    if (i == 7) s->AllelesCalled = 0;
  }
  set.MoveInto(project);
}

}  // namespace

TEST(SubmitDialogShots, DialogAndPopup) {
  ClProject project;
  AddPlate(project);
  TDlgSubmit2Database dialog(nullptr, project);
  dialog.chlstSamples->setCurrentRow(1);
  const std::string path = ui::testing::shot(dialog, "upload/submit_dialog");
  EXPECT_TRUE(ui::testing::isNonBlankPng(path));
  dialog.PopupMenu1->popup(dialog.mapToGlobal(QPoint(60, 80)));
  const std::string menu = ui::testing::shot(*dialog.PopupMenu1, "upload/submit_dialog_popup");
  EXPECT_TRUE(ui::testing::isNonBlankPng(menu));
}
