// PanelEditShots.cpp: review pictures of the panel edit frame over the processed Identifiler
// runs (its three display modes, a region, a drag, the ladder before and after both
// adjustments) and of the panel editor's dialogs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QListWidget>

#include "editors/CalibrationPlate.h"
#include "editors/TAddMarkerForm.h"
#include "editors/TCreateMarkerDlg.h"
#include "editors/TDlgModifyPanel.h"
#include "editors/TIntensitySettingsForm.h"
#include "editors/TNewPanelDlg.h"
#include "editors/TPanelEditFrame.h"
#include "editors/headless/ClPanelEditor.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/list_edit_frame.h"
#include "panels/ClPanelManager.h"
#include "processing/calibration/MarkerBins.h"
#include "ui/qt/qt_convert.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

namespace {

using ui::testing::isNonBlankPng;
using ui::testing::shot;

// Puts the panel edit frame and its dialogs into chosen states and takes a picture of each through
// Shot, which also checks that the picture isn't blank. One processed plate is built for the whole
// suite and shared, so the tests hand copies of its panels and markers to the code that edits
// them. Some states are reached through the frame's own commands; the region and the drag are
// written straight into the frame's Editor, and RepaintChart has to follow before the picture
// shows them.
class PanelEditShots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { plate_ = new caltest::CalibrationPlate; }
  static void TearDownTestSuite() {
    delete plate_;
    plate_ = nullptr;
  }
  static caltest::CalibrationPlate* plate_;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  ui::ScopedServices scope_{fakes_.services(&runner_)};

  // Replots wait in the fake post queue, so it is drained before Qt's own events and before the
  // picture. A width and height of 0 are passed on when the caller asks for no particular size.
  void Shot(QWidget& w, const std::string& name, int width = 0, int height = 0) {
    fakes_.post.drain();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(isNonBlankPng(shot(w, name, width, height))) << name;
  }
};
caltest::CalibrationPlate* PanelEditShots::plate_ = nullptr;

TEST_F(PanelEditShots, FrameOverTheElevenSamples) {
  // The marker is shifted further down, so the frame works on a copy and not on the panel that the
  // other tests read.
  ClPanel copy(plate_->project.Panel);
  TPanelEditFrame frame;
  frame.SetDyeCount(5);
  for (ClSample* s : plate_->project.Samples.GetVector()) frame.AddSample(s, true);
  frame.Editor.PanelKind = PanelKindCustomized;
  frame.SetPanel(&copy);
  frame.SelectMarker("D8S1179");
  frame.SelectMarker("");
  frame.ChartUndoZoomPanel();
  const char* modes[3] = {"panel/frame_traces", "panel/frame_max_average", "panel/frame_gel"};
  for (int mode = 0; mode < 3; ++mode) {
    frame.SetDisplayMode(mode);
    frame.RepaintChart();
    Shot(frame, modes[mode], 1000, 700);
  }
  frame.SetDisplayMode(0);
  const ui::PlotGeometry& g = frame.Chart.geometry();
  // Built from the current plot geometry, so it fits whatever the layout: with a plot left edge of
  // 50 it spans x 90 to 210, and it stays one pixel inside the plot at top and bottom.
  frame.Editor.RegionRect = {g.plot.left + 40, g.plot.top + 1, g.plot.left + 160, g.plot.bottom - 1};
  frame.RepaintChart();
  Shot(frame, "panel/frame_region", 1000, 700);
  // Emptied so that the region doesn't appear in the drag picture as well.
  frame.Editor.RegionRect = {};
  frame.SelectMarker("D8S1179");
  // No mouse is involved: the hot marker, the drag flag and the shift of 1.5 are set by hand to
  // give the state in the middle of a drag. SelectMarker has to come first, since CurrentMarker is
  // used here without a null check.
  frame.Editor.HotMarker = frame.Editor.CurrentMarker;
  frame.Editor.Dragging = true;
  frame.Editor.CurrentMarker->Shift(1.5f);
  frame.RepaintChart();
  Shot(frame, "panel/frame_drag", 1000, 700);
  // Ends the pretended drag before the frame is destroyed.
  frame.Editor.Dragging = false;
}

TEST_F(PanelEditShots, TheBinTableShowsItsHeadersWhole) {
  ClPanel copy(plate_->project.Panel);
  for (const QSize size : {QSize(1280, 1024), QSize(1600, 1000)}) {
    const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(name);
    // A new frame for each size, so column widths from the first size can't carry over to the
    // second.
    TPanelEditFrame frame;
    frame.SetDyeCount(5);
    for (ClSample* s : plate_->project.Samples.GetVector()) frame.AddSample(s, true);
    frame.SetPanel(&copy);
    frame.SelectMarker("D8S1179");
    Shot(frame, "panel/bin_table_headers_" + name, size.width(), size.height());
    ui::ListEditModel& table = frame.lvLocusTable->model();
    // The loop below indexes both the columns and the titles up to this count, so a mismatch has
    // to stop the test here.
    ASSERT_EQ(table.GetColumnCount(), kPanelTableColumns);
    const QFontMetrics metrics(ui::toQFont(frame.lvLocusTable->grid().grid().font));
    // Measured in the grid's own font with 4 pixels to spare: a title 50 pixels wide needs a
    // column of at least 54.
    for (int c = 0; c < kPanelTableColumns; ++c)
      EXPECT_GE(table.GetColumn(c)->width, metrics.horizontalAdvance(kPanelTableTitles[c]) + 4) << kPanelTableTitles[c];
  }
}

TEST_F(PanelEditShots, LadderBeforeAndAfterTheAdjustments) {
  // Starts from the plate's separate panel, not from project.Panel as the other frame tests do, so
  // that the first picture shows the state before matching.
  ClPanel shipped(plate_->panel);
  TPanelEditFrame frame;
  frame.SetDyeCount(5);
  frame.AddSample(plate_->Sample("Identifiler_LADDER.fsa"), true);
  frame.Editor.PanelKind = PanelKindProject;
  frame.SetPanel(&shipped);
  frame.RepaintChart();
  Shot(frame, "panel/ladder_before", 1000, 700);
  // Match runs before adjust, and the second picture shows the result of both together.
  frame.tbMatchPanelClick();
  frame.tbAdjustPanelClick();
  Shot(frame, "panel/ladder_after", 1000, 700);
}

TEST_F(PanelEditShots, Dialogs) {
  // A copy of the first locus, so the dialog never holds the shared plate's own marker.
  ClLocus marker(*plate_->project.Panel.Loci.GetAt(0));
  TDlgModifyPanel modify;
  modify.SetMarker(&marker, 0, 0);
  Shot(modify, "panel/dialog_edit_marker");
  TNewPanelDlg newPanel;
  NewPanelForm np;
  // The form data is loaded first and then handed to ShowForm, which fills the dialog without
  // running it modally. The two marker dialogs below follow the same two steps.
  np.load("Maize", 2, 1, true, true, 0.5f);
  newPanel.ShowForm(np);
  Shot(newPanel, "panel/dialog_new_panel");
  TCreateMarkerDlg create;
  St_MarkerCreateOptions options;
  options.LowerBoundary = 140;
  options.UpperBoundary = 160;
  CreateMarkerForm cm;
  cm.load("Blue_NEW", options, 4);
  create.ShowForm(cm);
  Shot(create, "panel/dialog_create_marker");
  ClPanelManager library;
  library.panels.AddCopy(plate_->panel);
  TAddMarkerForm add;
  AddMarkerForm am;
  // The library gets a copy of the panel, while the marker to add is the second locus of the
  // plate's own panel.
  am.load(&library, {plate_->panel.Loci.GetAt(1)});
  add.ShowForm(am);
  Shot(add, "panel/dialog_add_marker");
  TIntensitySettingsForm intensity;
  Shot(intensity, "panel/dialog_intensity");
}

}  // namespace
