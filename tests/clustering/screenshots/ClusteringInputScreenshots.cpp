// ClusteringInputScreenshots.cpp: review pictures of the clustering input editor after "Add
// Files" and after "Group Edit", and of the name editor it opens in suffix mode.
#include <gtest/gtest.h>

#include <QPushButton>

#include "clustering/TClusteringForm.h"
#include "clustering/TNameEditForm.h"
#include "ui/qt/cell_editor.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Writes two small report files, loads them into the clustering input form through its own buttons
// and takes a picture at each stage. The group names the form finds are then handed to a name
// editor for the last picture. The fake services answer the file dialog, so they must be in place
// before the form is used.
std::string WriteLines(const testsupport::TempDir& dir, const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  testsupport::WriteText(dir / name, text);
  return dir / name;
}

// A fatal assertion leaves only this helper, so an empty path skips the file check while the
// calling test goes on to its next picture.
void Check(const std::string& path) {
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
}

}  // namespace

TEST(ClusteringInputShots, EditorAfterAddFilesAndGroupEdit) {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));
  testsupport::TempDir dir;
  // Two columns per marker: the rows cover allele pairs, a blank second allele, decimal alleles
  // such as 9.3 and a disabled sample.
  const std::string markers = WriteLines(dir, "markers.txt",
                                         {"Allele Report", "Report Style: Marker Table", "",
                                          "\t\tD8S1179\t\tD21S11\t\tTH01\t\t",
                                          "1\tPine_A01.fsa\t12\t13\t28\t30\t6\t9.3\t",
                                          "2\tPine_B01.fsa\t12\t\t29\t30\t7\t\t",
                                          "3\tOak_C01.fsa\t14\t15\t31.2\t\t8\t9\t",
                                          "4\tOak_D01.fsa\tDisabled: no sizing\t"});
  // Two header rows here, marker names above bin labels, and the one sample shows the values 1,
  // Nil and 0$0.
  const std::string bins = WriteLines(dir, "bins.txt",
                                      {"Band Report", "Report Style: Bin Table", "", "\t\tD8S1179\tD8S1179\tTH01\t",
                                       "\t\t12\t14\t6\t", "1\tElm_E01.fsa\t1\tNil\t0$0\t"});
  TClusteringForm form(nullptr);
  form.Model().GroupingLibrary = QUILLGATHER_LIBRARY;
  form.resize(820, 460);
  form.show();
  // The answer has to be queued before the click that asks for the files.
  fakes.files.answerOpen({markers, bins});
  form.btnAddData->click();
  Check(ui::testing::shot(form, "clustering/input_editor_files", 820, 460));
  form.btnGroupEdit->click();
  // Five file names with the stems Pine, Oak and Elm must fall into three groups.
  ASSERT_EQ(form.ClusterGroups().size(), 3u);
  Check(ui::testing::shot(form, "clustering/input_editor_groups", 820, 460));

  // The name editor the "Use Group Identification" button opens, in suffix mode.
  std::vector<std::string> names;
  for (const St_RawFileGroup& g : form.ClusterGroups()) names.push_back(g.Name);
  TNameEditForm editor(&form, true, names);
  editor.edtValue->setText("Pine");
  editor.show();
  Check(ui::testing::shot(editor, "clustering/input_name_editor", 520, 260));
}
