// TCalibrationDlgTest.cpp: the calibration dialog and its two small dialogs offscreen: the
// editors through the dialog runner, paging, keys, menus and help on hand-made samples, and the
// whole dialog on the processed Identifiler and COfiler runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include <QAction>
#include <QImage>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include "editors/CalibrationPlate.h"
#include "editors/RunSizeCalibration.h"
#include "editors/TCaliSettingDlg.h"
#include "editors/TCalibrationChart.h"
#include "editors/TCalibrationDlg.h"
#include "editors/TdlgCaliSizeEditor.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "model/ClSampleArray.h"
#include "ui/forms/HelpPages.h"
#include "testsupport/TestSupport.h"
#include "ui/core/app_message.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using ui::testing::FakeDialogRunner;
using ui::testing::FakeServices;

struct DlgFakes {
  FakeServices fakes;
  FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
};

// Drives the size editor through scripted input. The script runs while the modal Execute call is
// in progress, so everything it reads or clicks belongs to the dialog that Execute created.
TEST(TdlgCaliSizeEditor, StaysOpenUntilTheSizeIsValid) {
  DlgFakes f;
  std::vector<std::string> shown;
  f.runner.script([&](QDialog& d) {
    auto& dialog = static_cast<TdlgCaliSizeEditor&>(d);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Calibration Editor");
    EXPECT_EQ(dialog.size(), QSize(273, 173));
    EXPECT_EQ(dialog.edPeak->text().toStdString(), "2345");
    EXPECT_TRUE(dialog.edPeak->isReadOnly());
    EXPECT_TRUE(dialog.edSize->text().isEmpty());
    // The box starts checked although the caller passes fixed as false below, so accepting without
    // touching it returns true.
    EXPECT_TRUE(dialog.cbConfirm->isChecked());
    // Three kinds of bad input: empty, not a number, and negative. Each click on OK must raise one
    // message, which gives the three calls counted after the dialog closes.
    for (const char* bad : {"", "abc", "-1"}) {
      dialog.edSize->setText(bad);
      dialog.btnOk->click();
      // Rejected is also the result of a dialog that has not finished, so this line alone cannot
      // tell an open dialog from a cancelled one. The visibility check on the next line does that.
      EXPECT_EQ(dialog.result(), QDialog::Rejected) << bad;
      EXPECT_TRUE(dialog.isVisible()) << bad;
    }
    dialog.edSize->setText("139.5");
    dialog.btnOk->click();
    return dialog.result();
  });
  // A size of -1 reaches the dialog as an empty edit rather than as the text "-1", as the script
  // checks.
  float size = -1.0f;
  bool fixed = false;
  EXPECT_TRUE(TdlgCaliSizeEditor::Execute(2345, size, fixed));
  EXPECT_FLOAT_EQ(size, 139.5f);
  EXPECT_TRUE(fixed);
  ASSERT_EQ(f.fakes.messages.calls.size(), 3u);
  for (const auto& call : f.fakes.messages.calls) {
    EXPECT_EQ(call.text, "Invalid value!");
    EXPECT_EQ(call.caption, "Error");
    EXPECT_EQ(call.flags, MsgBox::kOk | MsgBox::kIconWarning);
  }
  // Cancel closes without the check and changes nothing.
  f.runner.press("btnCancel");
  // A value other than the 139.5 accepted before, so a cancelled dialog that wrote back its own
  // number would be noticed.
  size = 150.0f;
  EXPECT_FALSE(TdlgCaliSizeEditor::Execute(10, size, fixed));
  EXPECT_FLOAT_EQ(size, 150.0f);
  // The count is still three, so Cancel added no message.
  EXPECT_EQ(f.fakes.messages.calls.size(), 3u);
}

// Covers both ways out of the settings dialog: OK hands back values forced into range, Cancel
// leaves the caller's variables as they were.
TEST(TCaliSettingDlg, ClampsAndCancelChangesNothing) {
  DlgFakes f;
  struct Row {
    int rows, columns, megabytes;
    int wantRows, wantColumns, wantMegabytes;
  };
  // Between them the two rows push each setting below and above its range. Rows go 0 to 1 and 9 to
  // 5, columns 9 to 5 and 0 to 1, megabytes 20 to 50 and 2000 to 1000.
  const Row rows[] = {{0, 9, 20, 1, 5, 50}, {9, 0, 2000, 5, 1, 1000}};
  for (const Row& r : rows) {
    f.runner.accept();
    // Execute takes its arguments as in and out parameters, so each row is copied into locals that
    // can change.
    int rowsValue = r.rows, columns = r.columns, megabytes = r.megabytes;
    EXPECT_TRUE(TCaliSettingDlg::Execute(rowsValue, columns, megabytes));
    EXPECT_EQ(rowsValue, r.wantRows);
    EXPECT_EQ(columns, r.wantColumns);
    EXPECT_EQ(megabytes, r.wantMegabytes);
  }
  f.runner.script([](QDialog& d) {
    auto& dialog = static_cast<TCaliSettingDlg&>(d);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Options");
    EXPECT_EQ(dialog.size(), QSize(269, 290));
    // Changes a value before cancelling. Without an edit the test could not tell a discarded
    // change from an unchanged form.
    dialog.speMaxRow->setValue(5);
    dialog.CancelBtn->click();
    return dialog.result();
  });
  // Starts from 3 rows, which differs from the 5 typed in the script.
  int rowsValue = 3, columns = 3, megabytes = 50;
  EXPECT_FALSE(TCaliSettingDlg::Execute(rowsValue, columns, megabytes));
  EXPECT_EQ(rowsValue, 3);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(megabytes, 50);
}

// n hand-made samples with five sizing points each, on a two-dye trace.
struct Samples {
  // The samples store the address of this member, so it is declared before the array and is
  // destroyed after it.
  ClSizeStandard standard;
  ClSampleArray array;
  explicit Samples(int n) {
    standard.name = "GS";
    standard.sizes = {75, 100, 139, 150, 250, 300};
    standard.flags = {1, 1, 0, 1, 1, 1};
    // Called once sizes and flags are filled, because it takes no argument and can only work from
    // what the standard holds. The one zero flag is at index 2, the size 139.
    standard.CollectUnflaggedIndices();
    // Two dyes, with index 1 as the standard. The trace below is therefore written to row 1 of the
    // matrix, and one dye is left over for the colour menu.
    array.DyeCount = 2;
    array.StandardDye = 1;
    for (int i = 0; i < n; ++i) {
      auto* s = new ClSample;
      // Numbering from 100 keeps the names at three digits, S100 up to S195 for 96 samples.
      s->FilePath = "run\\S" + std::to_string(100 + i) + ".fsa";
      s->SizeStandard = &standard;
      s->SizingState.StandardDye = 1;
      // The score follows the index and wraps at 50: sample 3 scores 3, sample 49 scores 49,
      // sample 50 scores 0 and sample 95 scores 45. Small sets have distinct scores, while the set
      // of 96 also has ties.
      s->SizingState.Quality = static_cast<int16_t>(i % 50);
      s->RawData.Data.GetMatrix()->Resize(2, 3000);
      // A sawtooth that climbs from 0 to 199 and starts again every 200 points, so the curve has
      // data without any file being read.
      for (int k = 0; k < 3000; ++k) s->RawData.Data.At(1, k) = float(k % 200);
      // For sample 3 the points are {500, 753}, {1000, 1253} and so on to {2500, 2753}. Adding i
      // makes the samples differ, and even sample 95 ends at 2845, inside the 3000 trace points.
      for (int k = 0; k < 5; ++k) s->SizingPoints.push_back({500 + 500 * k, 750 + 500 * k + i});
      array.Add(s);
    }
  }
};

// A shown dialog over n hand-made samples. The fakes and the samples come before the dialog, so
// they exist when its constructor runs and are still there when it is destroyed.
struct Dialog {
  DlgFakes f;
  Samples samples;
  TCalibrationDlg dialog;
  explicit Dialog(int n) : samples(n), dialog(nullptr, &samples.array) {
    // The samples carry raw data only, so the preprocessed view is switched off in both the button
    // and the view state before anything is drawn.
    dialog.btnPreprocessed->setChecked(false);
    dialog.View.Preprocessed = false;
    dialog.resize(914, 695);
    dialog.show();
    // Fills the list and charts, after the size is set and the window shown, so that the page is
    // laid out for 914 x 695.
    dialog.UpdateView();
  }
};

// Opens the dialog twice. The first pass changes the page to 2 x 1 and the second must find the
// defaults of 3 x 3 again, which proves that settings do not outlive a dialog.
TEST(TCalibrationDlg, FormDefaultsAndReopening) {
  for (int opening = 0; opening < 2; ++opening) {
    // The four samples score 0 to 3 in the order they were added, so the list shows them in
    // reverse and index 3 heads it.
    Dialog d(4);
    EXPECT_EQ(d.dialog.windowTitle().toStdString(), "Calibration Charts");
    EXPECT_EQ(d.dialog.MaxColumns, 3);
    EXPECT_EQ(d.dialog.MaxRows, 3);
    EXPECT_EQ(d.dialog.MaxImageMegabytes, 50);
    // Four samples at 3 x 3: two rows of charts, a scroll maximum of 1.
    ASSERT_EQ(d.dialog.PageCharts.size(), 4u);
    EXPECT_EQ(d.dialog.PageCharts[3]->y(), d.dialog.PageCharts[0]->height());
    EXPECT_EQ(d.dialog.sbChartSroll->maximum(), 1);
    EXPECT_TRUE(d.dialog.tbtnPrint->isEnabled());
    EXPECT_TRUE(d.dialog.tbtnImageSave->isEnabled());
    EXPECT_TRUE(d.dialog.btnManualCali->isEnabled());
    // The first row, the highest score, is current.
    EXPECT_EQ(d.dialog.CurrentSample(), d.samples.array.GetVector()[3]);
    // The script is queued before the settings are opened, since tbSettingClick runs its dialog to
    // the end before it returns.
    d.f.runner.script([](QDialog& dialog) {
      auto& settings = static_cast<TCaliSettingDlg&>(dialog);
      settings.speMaxRow->setValue(2);
      settings.speMaxCol->setValue(1);
      return int(QDialog::Accepted);
    });
    if (opening == 0) {
      d.dialog.tbSettingClick();
      EXPECT_EQ(d.dialog.MaxRows, 2);
      EXPECT_EQ(d.dialog.MaxColumns, 1);
      // Two rows of one column have room for two of the four samples.
      EXPECT_EQ(d.dialog.PageCharts.size(), 2u);
    }
  }
}

// Scrolls through 96 samples one chart row at a time and checks three things at each step: the
// pool of frames stays bounded, charts that remain on the page are not rebuilt, and each place
// shows the sample of its list row.
TEST(TCalibrationDlg, PagingNinetySixSamplesReusesAtMost25Frames) {
  Dialog d(96);
  std::vector<const ClSample*> curves;
  for (int q = 1; q <= d.dialog.sbChartSroll->maximum(); ++q) {
    SCOPED_TRACE(q);
    // Records which sample each frame held before the scroll. The revisions collected next follow
    // the same pool order, so entry i in both belongs to the same frame.
    std::vector<std::pair<TCalibrationChart*, ClSample*>> before;
    for (TCalibrationChart* c : d.dialog.ChartPool) before.push_back({c, c->Sample});
    std::vector<int> revisions;
    for (TCalibrationChart* c : d.dialog.ChartPool) revisions.push_back(int(c->Series1->dataRevision()));
    d.dialog.sbChartSroll->setValue(q);
    EXPECT_LE(d.dialog.ChartPool.size(), 25u);
    EXPECT_EQ(d.dialog.PageCharts.size(), 9u);
    for (size_t i = 0; i < before.size(); ++i) {
      TCalibrationChart* frame = before[i].first;
      const bool onPage = std::find(d.dialog.PageCharts.begin(), d.dialog.PageCharts.end(), frame) !=
                          d.dialog.PageCharts.end();
      // Only a frame that is still on the page with the same sample must keep its curve. A frame
      // given another sample has to be rebuilt, and one that left the page is not compared.
      if (onPage && frame->Sample == before[i].second) {
        EXPECT_EQ(int(frame->Series1->dataRevision()), revisions[i]) << "a curve shown already was rebuilt";
      }
    }
    for (size_t k = 0; k < d.dialog.PageCharts.size(); ++k) {
      // Scroll positions count from 1 and move by a row of three charts. At position 10 the first
      // chart shows list row (10 - 1) * 3 = 27, and at position 30 the nine charts are rows 87 to
      // 95, the last ones.
      const int row = (d.dialog.sbChartSroll->value() - 1) * 3 + int(k);
      EXPECT_EQ(d.dialog.PageCharts[k]->Sample, d.dialog.SampleOfRow(row));
      EXPECT_TRUE(d.dialog.PageCharts[k]->isVisible());
    }
  }
  // The loop only checks the ceiling. This shows that the pool really grows to it, so the limit
  // was exercised.
  EXPECT_EQ(d.dialog.ChartPool.size(), 25u);
  // Selecting the 29th row of a 3-column list shows its own page.
  d.dialog.lvScore->setCurrentItem(d.dialog.lvScore->topLevelItem(28));
  // Item 28 counted from zero lies in chart row 28 / 3 = 9, whose first sample is row 27. That
  // chart row is at the top when the scroll bar stands at 9 + 1 = 10.
  EXPECT_EQ(d.dialog.PageCharts.front()->Sample, d.dialog.SampleOfRow(27));
  EXPECT_EQ(d.dialog.sbChartSroll->value(), 10);
}

// Builds a key-down message for the given target. The target is a plain address, so widgets and
// chart views can share one table, and a caller may change the kind afterwards.
AppMessage KeyMessage(const void* target, int vk) {
  AppMessage m;
  m.kind = ui::MsgKind::KeyDown;
  m.vk = vk;
  m.target = target;
  return m;
}

// Sends key messages straight to the dispatcher and looks at the handled flag. The dialog must
// claim Delete and F5 for the trace chart alone and leave them to the list and the small charts.
TEST(TCalibrationDlg, DeleteAndF5OnlyForTheTraceChart) {
  Dialog d(4);
  // The view inside the host is what counts as the trace chart here, so its address is the target
  // in the rows that expect true.
  ui::ChartView* view = d.dialog.ChartHost->ensureView();
  TCalibrationChart* small = d.dialog.PageCharts.front();
  struct Row {
    const char* name;
    const void* target;
    int vk;
    bool handled;
  };
  // The list and the small charts each appear with two different addresses, the widget itself and
  // a part of it, because a key message may name either. The Insert row shows that the right
  // target is not enough without the right key.
  const Row rows[] = {
      {"Delete on the trace chart", view, ui::Vk::Delete, true},
      {"F5 on the trace chart", view, 116, true},
      {"Delete on the score list", d.dialog.lvScore, ui::Vk::Delete, false},
      {"F5 on the score list", d.dialog.lvScore->viewport(), 116, false},
      {"Delete on a small chart", small->ChartControl(), ui::Vk::Delete, false},
      {"F5 on a small chart", small, 116, false},
      {"another key on the trace chart", view, ui::Vk::Insert, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    AppMessage m = KeyMessage(r.target, r.vk);
    // Reset for every row, so a true from an earlier message cannot pass for this one.
    bool handled = false;
    AppMsgManager::Dispatch(m, handled);
    EXPECT_EQ(handled, r.handled);
  }
  // Key-up messages pass.
  AppMessage up = KeyMessage(view, ui::Vk::Delete);
  // Key and target equal those of the first table row, which is handled, so the kind alone makes
  // the difference.
  up.kind = ui::MsgKind::KeyUp;
  bool handled = false;
  AppMsgManager::Dispatch(up, handled);
  EXPECT_FALSE(handled);
}

// The dialog registers one key handler and must remove it when destroyed, or the dispatcher would
// go on calling into a dead dialog. Counts are compared with the value taken first, so handlers
// registered elsewhere do not matter.
TEST(TCalibrationDlg, KeyHandlerLivesWithTheDialog) {
  const int before = AppMsgManager::HandlerCount();
  {
    Dialog d(2);
    EXPECT_EQ(AppMsgManager::HandlerCount(), before + 1);
  }
  EXPECT_EQ(AppMsgManager::HandlerCount(), before);
}

// Takes the place of the help window and keeps each caption and page in order, so a test can read
// the help without showing it.
struct HelpRecorder : ClHelpPresenter {
  std::vector<std::pair<std::string, std::string>> pages;
  void ShowPage(const std::string& caption, const std::string& page) override { pages.push_back({caption, page}); }
};

// Checks the contents of the menus, the help behind them and the states that depend on the
// selection, by triggering actions directly instead of opening the menus.
TEST(TCalibrationDlg, MenusAndHelp) {
  Dialog d(4);
  const QList<QAction*> help = d.dialog.PopActionHelp->actions();
  ASSERT_EQ(help.size(), 13);
  EXPECT_EQ(help[0]->text().toStdString(), "List All");
  EXPECT_TRUE(help[1]->isSeparator());
  // The first two actions are "List All" and a separator, so topic i is action i + 2. Topics 3 and
  // 7 are separators and carry -1 where the others carry their index.
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    const bool empty = i == 3 || i == 7;
    EXPECT_EQ(help[i + 2]->isSeparator(), empty);
    EXPECT_EQ(help[i + 2]->data().toInt(), empty ? -1 : i);
  }
  EXPECT_EQ(help[2]->text().toStdString(), "Zoom In");
  EXPECT_EQ(help[12]->text().toStdString(), "Manual Calibration");
  HelpRecorder recorder;
  ClHelpPresenter* before = SetHelpPresenter(&recorder);
  help[5]->trigger();  // a separator click does nothing
  // The same -1 that a separator carries, passed straight to the handler, must show no page
  // either.
  d.dialog.miHelpClick(-1);
  EXPECT_TRUE(recorder.pages.empty());
  help[0]->trigger();
  // Action 7 is topic 5, whose page is the second one recorded.
  help[7]->trigger();
  // Put back before the next assertion, because a failing ASSERT leaves the test at once and the
  // recorder is a local object.
  SetHelpPresenter(before);
  ASSERT_EQ(recorder.pages.size(), 2u);
  EXPECT_EQ(recorder.pages[0].first, "Calibration Action Help");
  EXPECT_NE(recorder.pages[0].second.find("Manual Calibration:"), std::string::npos);
  EXPECT_NE(recorder.pages[1].second.find("Add Peaks:"), std::string::npos);
  EXPECT_NE(recorder.pages[1].second.find("don't"), std::string::npos);

  // Reduces a menu to a list of strings with "-" for a separator, so that order and grouping are
  // compared in one step.
  auto captions = [](QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* a : menu->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
  };
  EXPECT_EQ(captions(d.dialog.PopupMenu1),
            (std::vector<std::string>{"Delete Peak", "Add Peak", "Fix on Size", "-", "Reset Peaks", "-",
                                      "Update Calibration", "Copy Current Calibration Data"}));
  EXPECT_EQ(captions(d.dialog.PopupMenu2),
            (std::vector<std::string>{"Mark As Failed", "Unmark Failed", "Confirm", "Unconfirm"}));
  EXPECT_EQ(captions(d.dialog.PopupMenu3),
            (std::vector<std::string>{"Auto Fit Y by Matched Peaks", "Auto Fit Y by Max Data"}));
  // The samples have two dyes and one of them is the standard, which leaves a single colour to
  // switch.
  EXPECT_EQ(captions(d.dialog.popShowColor), (std::vector<std::string>{"Blue", "-", "Show All", "Hide All"}));
  EXPECT_TRUE(d.dialog.miFitYMaxLimit->isChecked());
  // The two fit choices exclude each other: choosing this one changes the view state and clears
  // the check of the other.
  d.dialog.miFitYMaxUnlimit->trigger();
  EXPECT_EQ(d.dialog.View.YFitByAllData, 1);
  EXPECT_FALSE(d.dialog.miFitYMaxLimit->isChecked());

  // "Mark As Failed" needs a selected row.
  d.dialog.lvScore->clearSelection();
  // The handler is called by hand because the menu is not opened here. The enabled state is
  // recomputed in this call, so it is needed again after each change of selection.
  d.dialog.PopupMenu2Popup();
  EXPECT_FALSE(d.dialog.miMarkAsFailed->isEnabled());
  d.dialog.lvScore->setCurrentItem(d.dialog.lvScore->topLevelItem(1));
  d.dialog.PopupMenu2Popup();
  EXPECT_TRUE(d.dialog.miMarkAsFailed->isEnabled());
}

TEST(TCalibrationDlg, DoubleClickOnASmallChartSelectsItsRowWithoutPaging) {
  Dialog d(30);
  d.dialog.resize(914, 400);
  TCalibrationChart* frame = d.dialog.PageCharts[7];
  ClSample* sample = frame->Sample;
  // A copy of the page's frame pointers. Comparing it after the double click shows that no chart
  // moved or was exchanged.
  const std::vector<TCalibrationChart*> page = d.dialog.PageCharts;
  // Gives the chart a known size, so that the press at 100, 50 falls in its middle.
  frame->Chart.setSize(200, 100);
  frame->Chart.mousePress(ui::MouseButton::Left, 0, 100, 50, true);
  EXPECT_EQ(d.dialog.CurrentSample(), sample);
  EXPECT_EQ(d.dialog.SelectedRow(), 7);
  EXPECT_EQ(d.dialog.PageCharts, page);
  // A TColor keeps red in the lowest byte, so 0xFF is red for the current chart and 0xFF0000 is
  // blue for the others.
  EXPECT_EQ(frame->Chart.titleFont().color, ui::Color::fromTColor(0xFF));
  EXPECT_EQ(page[0]->Chart.titleFont().color, ui::Color::fromTColor(0xFF0000));
}

// Runs the save command through its outcomes and compares the messages, the images found on disk
// and the question for a file name.
TEST(TCalibrationDlg, ImageSaving) {
  struct Case {
    const char* name;
    int samples;
    int megabytes;
    std::vector<std::string> existing;  // files there before
    // Zero means that no answer is queued, for the cases in which no question is expected.
    int answer;                         // to the overwrite question
    std::vector<std::string> messages;  // "text|caption"
    std::vector<std::pair<std::string, QSize>> written;
    QSize container = {900, 600};
  };
  // Twelve charts in three columns need four rows. In a 600 pixel container a row is 600 / 3 = 200
  // high, which gives the 800 of the single image. At 27 pixels it would be 27 / 3 = 9, under the
  // minimum of 10. In the case with cal_2.png already there, a No leaves no page at all, so the
  // question comes before the first page is written.
  const std::vector<Case> cases = {
      {"no samples", 0, 50, {}, 0, {"There is no chart can be saved|error"}, {}},
      {"12 charts on one page", 12, 50, {}, 0, {"Saved Successfully!|Correct"}, {{"cal.png", QSize(1410, 800)}}},
      {"an existing file answered No", 12, 50, {"cal.png"}, MsgBox::kIdNo,
       {"The File is exist already, do you want to replace it?|Warnning"}, {}},
      {"an existing file answered Yes", 12, 50, {"cal.png"}, MsgBox::kIdYes,
       {"The File is exist already, do you want to replace it?|Warnning", "Saved Successfully!|Correct"},
       {{"cal.png", QSize(1410, 800)}}},
      {"four pages under a small limit", 12, 1, {}, 0, {"Saved Successfully!|Correct"},
       {{"cal_0.png", QSize(1410, 600)}, {"cal_1.png", QSize(1410, 600)}, {"cal_2.png", QSize(1410, 600)},
        {"cal_3.png", QSize(1410, 600)}}},
      {"a page name already there is asked about", 12, 1, {"cal_2.png"}, MsgBox::kIdNo,
       {"The File is exist already, do you want to replace it?|Warnning"}, {}},
      {"charts under 10 pixels high say why, before a file is chosen", 12, 50, {}, 0,
       {"The charts cannot be saved: each would be 300 x 9 pixels in a chart area of 900 x 27, and a chart needs 10 "
        "pixels.\nEnlarge the window and save again.|error"},
       {}, QSize(900, 27)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so an image saved by one cannot raise the overwrite question
    // in the next.
    testsupport::TempDir dir;
    Dialog d(c.samples);
    // Resized after the dialog has been laid out, because the container's size at the moment of
    // saving decides how large the charts become.
    d.dialog.pnlChartContainer->resize(c.container);
    d.dialog.MaxImageMegabytes = c.megabytes;
    for (const std::string& f : c.existing) std::ofstream(dir / f) << "old";
    d.f.fakes.files.answerSave(dir / "cal.png");
    if (c.answer) d.f.fakes.messages.answer(c.answer);
    d.dialog.tbtnImageSave->trigger();
    std::vector<std::string> shown;
    for (const auto& call : d.f.fakes.messages.calls) shown.push_back(call.text + "|" + call.caption);
    EXPECT_EQ(shown, c.messages);
    std::vector<std::pair<std::string, QSize>> written;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      const QImage image(QString::fromStdString(e.path().string()));
      // The files made beforehand hold the word "old" and do not load as images. A file left alone
      // therefore drops out of the list, while an overwritten one appears with its size.
      if (!image.isNull()) written.push_back({e.path().filename().string(), image.size()});
    }
    // A directory iterator gives no fixed order, so the names are sorted before the comparison.
    std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(written, c.written);
    // Holds for every outcome, saved or refused: no chart made for the output may remain
    // afterwards.
    EXPECT_TRUE(d.dialog.OutputCharts.empty());
    // A file is asked for only when the charts can be saved.
    if (c.samples > 0 && c.container == QSize(900, 600)) {
      ASSERT_EQ(d.f.fakes.files.saveCalls.size(), 1u);
      EXPECT_EQ(d.f.fakes.files.saveCalls[0].filter, "Save Calibration Charts(*.png)|*.png");
    } else {
      EXPECT_TRUE(d.f.fakes.files.saveCalls.empty());
    }
  }
}

// ---- The processed Identifiler plate

class RealCalibration : public ::testing::Test {
 protected:
  // The plate is built once and shared by the tests of this suite. A test that marks a sample or
  // the project as changed therefore has to undo that before it ends.
  static void SetUpTestSuite() { plate_ = new caltest::CalibrationPlate; }
  static void TearDownTestSuite() {
    delete plate_;
    plate_ = nullptr;
  }
  static caltest::CalibrationPlate* plate_;
};
caltest::CalibrationPlate* RealCalibration::plate_ = nullptr;

// Finds a list column by its header text and returns -1 if there is none. The first match wins.
int ColumnOf(QTreeWidget* list, const std::string& caption) {
  for (int c = 0; c < list->columnCount(); ++c)
    if (list->headerItem()->text(c).toStdString() == caption) return c;
  return -1;
}

// Closes the dialog without an edit, then opens a second one directly to compare the list, the
// statistics grid and the trace chart with values computed from the samples.
TEST_F(RealCalibration, ScoreListChartsAndAnUneditedClose) {
  ASSERT_TRUE(plate_->ran);
  DlgFakes f;
  ClProject& project = plate_->project;
  // Cleared first, so that a true after the run can only come from the dialog.
  project.IsModified = false;
  f.runner.reject();
  int refreshed = 0;
  EXPECT_EQ(RunSizeCalibration(nullptr, &project.Samples, [&] { ++refreshed; }), 0);
  EXPECT_EQ(refreshed, 0);
  EXPECT_FALSE(project.IsModified);
  ASSERT_EQ(f.runner.calls.size(), 1u);
  EXPECT_EQ(f.runner.calls[0].title, "Calibration Charts");

  TCalibrationDlg dialog(nullptr, &project.Samples);
  dialog.resize(914, 695);
  dialog.show();
  dialog.UpdateView();
  QTreeWidget* list = dialog.lvScore;
  ASSERT_EQ(list->topLevelItemCount(), 11);
  // Neighbours are compared with "greater or equal", so samples with equal scores are accepted in
  // either order.
  for (int i = 1; i < 11; ++i)
    EXPECT_GE(list->topLevelItem(i - 1)->text(2).toInt(), list->topLevelItem(i)->text(2).toInt());
  const int column = ColumnOf(list, "250.0 bps");
  // Columns 1 and 2 hold the file name and the score, so a size column cannot come before 3. This
  // also catches the -1 of a missing caption.
  ASSERT_GE(column, 3);
  const ClSizeStandard& standard = *project.Samples.GetVector().front()->SizeStandard;
  // Searches the list of disabled sizes, not the list of all sizes. The position found, j, is the
  // index used by the peak map, the statistics and the grid.
  const auto at = std::find_if(standard.disabledIndices.begin(), standard.disabledIndices.end(),
                               [&](int i) { return standard.sizes[size_t(i)] == 250.0f; });
  ASSERT_NE(at, standard.disabledIndices.end());
  const size_t j = size_t(at - standard.disabledIndices.begin());
  for (int row = 0; row < 11; ++row) {
    ClSample* s = dialog.SampleOfRow(row);
    SCOPED_TRACE(s->GetFileName());
    EXPECT_EQ(list->topLevelItem(row)->text(1).toStdString(), s->GetFileName());
    // Maps the peaks to the standard again before reading them, so the expected text comes from
    // the sample and not from what the dialog left behind.
    s->AlleleData.MapSizeStandardPeaks(s->SizeStandard, s->SizingState.StandardDye);
    const St_AllelePeak* peak = s->AlleleData.SizeStandardPeakMap[j];
    // A sample without a peak for this size has a null entry in the map, and its cell must be
    // empty rather than show a zero.
    EXPECT_EQ(list->topLevelItem(row)->text(column).toStdString(), peak ? FormatFloatFixed(peak->Size, 1) : "");
    if (peak) {
      // The 250 bp fragment runs fast in these runs, which is why the standard leaves it out.
      EXPECT_NEAR(peak->Size, 250.0f, 5.0f);
    }
  }
  std::vector<float> mean, variance, maximum, minimum;
  ComputeDisabledSizeStatistics(project.Samples.GetVector(), mean, variance, maximum, minimum);
  ui::GridModel& grid = dialog.grdStatDisabledSize->model();
  EXPECT_TRUE(dialog.grdStatDisabledSize->isVisible());
  // Row 0 of the grid is not a size, so disabled size j is in row j + 1.
  EXPECT_EQ(grid.cell(int(j) + 1, 0), "250.0 bps");
  EXPECT_EQ(grid.cell(int(j) + 1, 1), FormatFloatFixed(mean[j], 1));
  EXPECT_EQ(grid.colWidth(0), 120);
  EXPECT_EQ(dialog.View.DyeItems.size(), 4u);

  // The trace chart: the orange standard dye with a mark on every sizing point.
  ClSample* current = dialog.CurrentSample();
  ASSERT_EQ(current, dialog.SampleOfRow(0));
  // In a TColor the value 0x80FF means red 0xFF, green 0x80 and blue 0, which is orange.
  EXPECT_EQ(dialog.View.srsSample->color(), ui::Color::fromTColor(0x80FF));
  ASSERT_EQ(dialog.View.srsPeaks->count(), int(current->SizingPoints.size()));
  for (int k = 0; k < dialog.View.srsPeaks->count(); ++k)
    EXPECT_DOUBLE_EQ(dialog.View.srsPeaks->x(k), current->SizingPoints[size_t(k)].x);
  // Looking at the samples must not count as an edit: nothing is listed as changed and the project
  // stays unmodified.
  EXPECT_TRUE(dialog.ChangedSamples.empty());
  EXPECT_FALSE(project.IsModified);
}

// Marks the last sample as failed and follows its colours in the list and on its chart as the
// selection moves away and back. Red for the current sample takes precedence over grey for a
// failed one.
TEST_F(RealCalibration, MarkedFailedSampleIsGreyAndRedWhenCurrent) {
  ASSERT_TRUE(plate_->ran);
  DlgFakes f;
  ClProject& project = plate_->project;
  TCalibrationDlg dialog(nullptr, &project.Samples);
  dialog.resize(914, 695);
  dialog.show();
  dialog.UpdateView();
  // The last row, on the last page.
  dialog.lvScore->setCurrentItem(dialog.lvScore->topLevelItem(10));
  ClSample* failed = dialog.CurrentSample();
  ASSERT_EQ(failed, dialog.SampleOfRow(10));
  dialog.PopupMenu2Popup();
  ASSERT_TRUE(dialog.miMarkAsFailed->isEnabled());
  dialog.miMarkAsFailed->trigger();
  EXPECT_TRUE(failed->IsDisabled());
  // Failing a sample sets its score to zero. Scores fall from top to bottom, so zero still belongs
  // in the last row and index 10 stays right for the checks that follow.
  EXPECT_EQ(failed->SizingState.Quality, 0);
  EXPECT_EQ(dialog.lvScore->topLevelItem(10)->text(2).toStdString(), "0");
  EXPECT_EQ(dialog.ChangedSamples, std::vector<ClSample*>{failed});
  EXPECT_TRUE(project.IsModified);
  // The index returned refers to the pool of all frames, not to the charts of the current page, so
  // it is used on ChartPool.
  const int frameOfFailed = dialog.FindChartOfSample(failed);
  ASSERT_GE(frameOfFailed, 0);
  TCalibrationChart* frame = dialog.ChartPool[size_t(frameOfFailed)];
  EXPECT_EQ(frame->Chart.titleFont().color, ui::Color::fromTColor(0xFF)) << "current: red";
  EXPECT_EQ(dialog.lvScore->topLevelItem(10)->foreground(1).color(), QColor(Qt::red));
  // Another sample on the first page: the failed sample's row and title turn grey.
  dialog.lvScore->setCurrentItem(dialog.lvScore->topLevelItem(0));
  EXPECT_EQ(frame->Chart.titleFont().color, ui::Color::fromTColor(0x808080));
  EXPECT_EQ(dialog.lvScore->topLevelItem(10)->foreground(1).color(), QColor(0x80, 0x80, 0x80));
  // Selecting it again pages to its chart with a red title.
  dialog.lvScore->setCurrentItem(dialog.lvScore->topLevelItem(10));
  // The same frame must come back on the page, which also shows that it was kept for this sample
  // while another page was shown.
  EXPECT_NE(std::find(dialog.PageCharts.begin(), dialog.PageCharts.end(), frame), dialog.PageCharts.end());
  EXPECT_EQ(frame->Chart.titleFont().color, ui::Color::fromTColor(0xFF));
  // The trace chart's title reads "Disabled - ".
  dialog.View.Chart.setMetrics(nullptr);
  dialog.View.Chart.setSize(600, 300);
  dialog.View.Chart.prepare();
  bool titled = false;
  for (const auto& t : dialog.View.Chart.afterList().texts())
    titled = titled || t.text == "Disabled - " + failed->GetFileName();
  EXPECT_TRUE(titled);
  // Undoes the mark on the shared plate, so the other tests of the suite start from an unmarked
  // sample and an unmodified project.
  failed->ClearFailure();
  project.IsModified = false;
}

// The tool bar's road: a change in the dialog refreshes the viewer once; none leaves it alone.
TEST_F(RealCalibration, ChangesRefreshTheViewer) {
  ASSERT_TRUE(plate_->ran);
  DlgFakes f;
  ClProject& project = plate_->project;
  // Filled in by the script, because the dialog no longer exists when the checks after the run
  // need the sample.
  ClSample* marked = nullptr;
  f.runner.script([&](QDialog& d) {
    auto& dialog = static_cast<TCalibrationDlg&>(d);
    dialog.lvScore->setCurrentItem(dialog.lvScore->topLevelItem(4));
    marked = dialog.CurrentSample();
    dialog.Markasfailed1Click();
    // The dialog ends as rejected and the change still counts. RunSizeCalibration returns 1 and
    // refreshes because a sample was edited, not because of how the dialog was closed.
    return int(QDialog::Rejected);
  });
  int refreshed = 0;
  EXPECT_EQ(RunSizeCalibration(nullptr, &project.Samples, [&] { ++refreshed; }), 1);
  EXPECT_EQ(refreshed, 1);
  ASSERT_NE(marked, nullptr);
  EXPECT_TRUE(marked->IsDisabled());
  EXPECT_TRUE(project.IsModified);
  marked->ClearFailure();
  project.IsModified = false;
}

// Steps through the colours of a run with four dyes. The standard is dye 3, so the button goes
// round the three others and the fourth click is back at the first.
TEST(RealCofiler, OtherColorsStepBlueGreenYellowBlue) {
  DlgFakes f;
  ClProject project;
  SetCurrentProject(&project);
  std::vector<int> status;
  project.ImportSampleFiles(caltest::RunFiles("cofiler-3100"), status, nullptr);
  ASSERT_EQ(project.Samples.GetCount(), 4);
  EXPECT_EQ(project.Samples.StandardDye, 3);
  {
    TCalibrationDlg dialog(nullptr, &project.Samples);
    dialog.UpdateView();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
      dialog.tbOtherColors->click();
      // Collects every checked action, not just the first, so a click that left two colours
      // checked would add an extra name and fail the comparison.
      for (QAction* a : dialog.DyeActions)
        if (a->isChecked()) shown.push_back(a->text().toStdString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Blue", "Green", "Yellow", "Blue"}));
  }
  // The project is a local object, so it is withdrawn as the current one before it is destroyed.
  // The inner block has already ended the dialog that used it.
  SetCurrentProject(nullptr);
}

}  // namespace
