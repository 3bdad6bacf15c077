// St_QRCellTest.cpp: report-cell labels, their placement inside the frame and enabling.
#include "model/St_QRCell.h"

#include <gtest/gtest.h>

namespace {

TEST(QRCell, LabelsGetTheReportLookAndTheFramesParent) {
  // Only the address of this variable matters; it stands in for a parent that the frame and the
  // labels must share.
  int band = 0;
  St_QRCell cell(nullptr, &band);
  EXPECT_TRUE(cell.Frame.IsRectangle);
  EXPECT_EQ(cell.Frame.Parent, &band);
  St_QRLabel* caption = cell.AddLabel("Sample:", true);
  St_QRLabel* value = cell.AddLabel("A01.fsa", false);
  ASSERT_EQ(cell.Labels.GetCount(), 2);
  EXPECT_EQ(cell.Labels.GetAt(0), caption);
  EXPECT_EQ(value->Caption, "A01.fsa");
  EXPECT_TRUE(caption->Bold);
  EXPECT_FALSE(value->Bold);
  for (St_QRLabel* label : {caption, value}) {
    EXPECT_TRUE(label->Transparent);
    EXPECT_EQ(label->Parent, &band);
    EXPECT_EQ(label->FontSize, 8);
    EXPECT_FLOAT_EQ(label->Height, 3.8f);
  }
}

TEST(QRCell, LayoutPlacesLabelsLeftToRightBelowTheMiddle) {
  St_QRCell cell(nullptr, nullptr);
  cell.AddLabel("Run:", true)->Width = 15.0f;
  cell.AddLabel("2026-12-15", false)->Width = 20.0f;
  cell.Layout(10.0f, 20.0f, 50.0f, 6.0f);
  EXPECT_FLOAT_EQ(cell.Frame.Left, 10.0f);
  EXPECT_FLOAT_EQ(cell.Frame.Top, 20.0f);
  EXPECT_FLOAT_EQ(cell.Frame.Width, 50.0f);
  EXPECT_FLOAT_EQ(cell.Frame.Height, 6.0f);
  EXPECT_FLOAT_EQ(cell.Labels.GetAt(0)->Left, 11.2f);
  EXPECT_FLOAT_EQ(cell.Labels.GetAt(1)->Left, 28.2f);
  EXPECT_FLOAT_EQ(cell.Labels.GetAt(0)->Top, 21.76f);
  EXPECT_FLOAT_EQ(cell.Labels.GetAt(1)->Top, 21.76f);
}

// The spare height is negative here (4 - 9 = -5), and placing the label by it would put it above
// the cell, so the top stays at 5.
TEST(QRCell, LabelTallerThanTheCellSitsAtItsTop) {
  St_QRCell cell(nullptr, nullptr);
  St_QRLabel* label = cell.AddLabel("tall", false);
  label->Height = 9.0f;
  cell.Layout(0.0f, 5.0f, 30.0f, 4.0f);
  EXPECT_FLOAT_EQ(label->Top, 5.0f);
}

// SetEnabled acts on the labels present at the call. One added later starts enabled, even in a
// disabled cell.
TEST(QRCell, DisablingReachesFrameAndExistingLabelsOnly) {
  St_QRCell cell(nullptr, nullptr);
  St_QRLabel* before = cell.AddLabel("a", false);
  cell.SetEnabled(false);
  St_QRLabel* after = cell.AddLabel("b", false);
  EXPECT_FALSE(cell.Frame.Enabled);
  EXPECT_FALSE(before->Enabled);
  EXPECT_TRUE(after->Enabled);
  cell.SetEnabled(true);
  EXPECT_TRUE(before->Enabled);
}

// Destroying a cell destroys its labels through their virtual destructor.
struct CountedLabel : St_QRLabel {
  // The counter is held by reference, so it must outlive the label.
  explicit CountedLabel(int& count) : count_(count) {}
  ~CountedLabel() override { ++count_; }
  int& count_;
};

TEST(QRCell, DestroyingTheCellDestroysItsLabels) {
  int destroyed = 0;
  {
    // The inner scope ends the cell before the count is read.
    St_QRCell cell(nullptr, nullptr);
    cell.Labels.Add(new CountedLabel(destroyed));
    cell.Labels.Add(new CountedLabel(destroyed));
  }
  EXPECT_EQ(destroyed, 2);
}

}  // namespace
