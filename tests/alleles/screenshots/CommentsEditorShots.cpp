// CommentsEditorShots.cpp: a review picture of the comments editor on an allele comment with
// four templates, the third (the comment given) current.
#include <gtest/gtest.h>

#include "alleles/TDlgCommentsEditor.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/screenshot.h"

namespace {

TEST(CommentsEditorShots, AnAlleleCommentWithItsTemplates) {
  testsupport::ScopedHome home;
  testsupport::WriteText(CommentTemplateFile(),
                         "[AlleleComments]\r\nValue0=stutter\r\nValue1=pull-up from blue\r\nValue2=spike\r\n"
                         "Value3=low signal, rerun\r\n");
  TDlgCommentsEditor dialog(nullptr, "spike", "AlleleComments");
  dialog.setWindowTitle("Edit Allele Comments");
  EXPECT_EQ(dialog.stgComments->model().current().row, 3);
  EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shot(dialog, "alleles/comments_editor")));
}

}  // namespace
