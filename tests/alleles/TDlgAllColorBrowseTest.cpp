// TDlgAllColorBrowseTest.cpp: the all-colour browser over hand-built samples: the stacked
// heights and the dye settings, stepping through the samples with the selectors and the keys,
// the buttons of each data kind, peak selection across the charts by the arrow keys, the mouse
// cross and the sample tool bar's command.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <variant>
#include <vector>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TDlgAllColorBrowse.h"
#include "alleles/headless/AlleleSceneFixture.h"
#include "charts/ClChartController.h"
#include "charts/TSampleToolBarFrame.h"
#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "ui/core/app_message.h"
#include "ui/core/key_preview.h"
#include "ui/qt/chart_host.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// count samples of dyes dyes, 0 .. 300 bp (valid 100 .. 140 bp); the third is "A01.fsa".
struct Samples {
  // Declared before the samples and so destroyed after them, since each sample keeps a pointer to
  // this panel.
  ClPanel panel;
  std::vector<std::unique_ptr<ClSample>> owned;
  // Raw pointers in creation order. They are what the tests index and compare, and they stay
  // usable when a test moves ownership out of owned.
  std::vector<ClSample*> list;

  // Marker D3 lies on dye 0 and TH01 on dye 1, so a third dye has data but no marker.
  Samples(int count, int dyes) {
    panel.PanelName = "Test";
    alleletest::AddMarker(panel, "D3", 0, {110.0f, 114.0f});
    alleletest::AddMarker(panel, "TH01", 1, {124.0f, 128.0f});
    for (int i = 0; i < count; ++i) {
      auto sample = std::make_unique<ClSample>();
      char name[32];
      std::snprintf(name, sizeof name, "S%02d.fsa", i);
      // Index 2 breaks the pattern S00.fsa, S01.fsa, S03.fsa, so a title or hint showing A01.fsa
      // can only come from the third sample.
      sample->FilePath = std::string("/runs/") + (i == 2 ? "A01.fsa" : name);
      // Only stages 0 and 2 are filled. Stage 1 stays as a new sample has it.
      for (int stage : {0, 2}) {
        ClMatrixData* d = sample->GetData(stage);
        // One column per tenth of a base pair: 0 to 300 bp needs indexes 0 to 3000, hence 3001
        // columns. With dyes 0 the matrix has no rows, which one test uses as empty input.
        d->Data.GetMatrix()->Resize(dyes, 3001);
        // A flat baseline that differs by sample: sample 0 lies at 20, sample 3 at 23.
        for (int dye = 0; dye < dyes; ++dye)
          for (int k = 0; k <= 3000; ++k) d->Data.At(dye, k) = 20.0f + float(i);
        // The limits are column indexes in tenths, so 1000 and 1400 stand for 100 and 140 bp. The
        // allele sizes 110 to 128 used below fall inside.
        d->StartScan = 1000;
        d->EndScan = 1400;
      }
      sample->Panel = &panel;
      // The raw pointer is taken before the move, because sample is null afterwards.
      list.push_back(sample.get());
      owned.push_back(std::move(sample));
    }
  }

  // Adds one passing peak to a sample and draws it into the trace. The peak goes into both the
  // full list and the shown list, and the returned pointer is what tests compare with a chart's
  // selection. Call it before opening a browser, which loads its charts from this data.
  St_AllelePeak* Peak(int sampleIndex, int dye, float size, const char* allele, const char* marker) {
    ClSample& s = *list[size_t(sampleIndex)];
    auto* p = new St_AllelePeak();
    p->Dye = dye;
    p->Size = size;
    p->SizeTenths = SizeToTenths(size);
    p->Height = 900;
    p->Quality = PeakPass;
    p->Score = 9.0f;
    p->SetAlleleName(allele);
    p->SetMarkerName(marker);
    s.AlleleData.AllelePeaks.Add(p);
    auto& shown = s.AlleleData.ShownPeaks;
    // Inserting at the upper bound keeps ShownPeaks ordered whatever order a test adds peaks in; a
    // peak equal to an older one goes after it.
    shown.insert(std::upper_bound(shown.begin(), shown.end(), p,
                                  [](const St_AllelePeak* a, const St_AllelePeak* b) {
                                    // Dye decides first, size only within one dye: 114 bp on dye 0
                                    // comes before 110 bp on dye 1.
                                    return a->Dye != b->Dye ? a->Dye < b->Dye : a->Size < b->Size;
                                  }),
                 p);
    // Draws a small triangle over the baseline: 900 at the peak's own column, which matches
    // Height, then 800, 700 and 600 at one, two and three columns to either side. The size must
    // therefore lie at least three columns from both ends.
    for (int k = -3; k <= 3; ++k) s.AlleleData.Data.At(dye, p->SizeTenths + k) = float(900 - 100 * std::abs(k));
    return p;
  }
};

// Keeps the browser's dye keys as a test found them.
struct DyeKeysGuard {
  bool saved[5];
  DyeKeysGuard() {
    // A missing key reads as true, so an absent setting counts as a shown dye. The key is built
    // from the dye name, as in IsShowDye_Blue.
    for (int d = 0; d < 5; ++d) saved[d] = FragConfig.ReadBool("AllColorView", std::string("IsShowDye_") + DyeColorName(d), true);
  }
  // Being a destructor, this also runs when a failed assertion ends a test early. A key that was
  // absent before is written out as true.
  ~DyeKeysGuard() {
    for (int d = 0; d < 5; ++d) FragConfig.WriteBool("AllColorView", std::string("IsShowDye_") + DyeColorName(d), saved[d]);
  }
  static void ShowAll() {
    for (int d = 0; d < 5; ++d) FragConfig.WriteBool("AllColorView", std::string("IsShowDye_") + DyeColorName(d), true);
  }
};

class AllColorBrowse : public ::testing::Test {
 protected:
  // The members are built before this body runs, so keys_ has already saved the old settings when
  // ShowAll overwrites them. Every test thus starts with the five named dyes shown.
  AllColorBrowse() { DyeKeysGuard::ShowAll(); }

  // A browser over the samples, its chart panel of the given size.
  std::unique_ptr<TDlgAllColorBrowse> Open(int kind, const std::vector<ClSample*>& samples, ClSample* current,
                                           int width = 800, int height = 600) {
    // The panel gets its size before the samples arrive, so the chart layout works with the given
    // width and height. The samples go in before the current one, which is looked up among them.
    // The dialog is never shown here.
    auto dialog = std::make_unique<TDlgAllColorBrowse>();
    dialog->pnlCharts->resize(width, height);
    dialog->SetSamples(kind, samples);
    dialog->SetCurrentSample(current);
    return dialog;
  }

  // Whether the browser took the key from the focused control.
  static bool Key(TDlgAllColorBrowse& dialog, int vk, int kind = ui::MsgKind::KeyDown) {
    AppMessage message;
    message.kind = kind;
    message.vk = vk;
    message.target = &dialog;
    message.window = static_cast<const QWidget*>(&dialog);
    bool handled = false;
    // Follows the order of a real key: the application-wide handlers first, then the key preview
    // only if none of them took it. A true result means that either of the two did.
    AppMsgManager::Dispatch(message, handled);
    if (!handled) ui::KeyPreview::Dispatch(message, handled);
    return handled;
  }

  // Heights of the charts that are not hidden, from top to bottom. isHidden() is used because the
  // dialog is not shown, so isVisible() would be false for every chart.
  static std::vector<int> VisibleHeights(const TDlgAllColorBrowse& dialog) {
    std::vector<int> heights;
    for (const auto& chart : dialog.Charts())
      if (!chart->isHidden()) heights.push_back(chart->height());
    return heights;
  }

  // First member, so destroyed last. Browsers are locals of the test body and write their check
  // marks on closing, before the saved keys are put back.
  DyeKeysGuard keys_;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  // Needs fakes_ and runner_ to exist already and is destroyed before them, so the installed
  // services never outlive the objects behind them.
  ui::ScopedServices scope_{fakes_.services(&runner_)};
};

TEST_F(AllColorBrowse, ChartsShareThePanelAndFollowTheDyeKeys) {
  Samples samples(3, 4);
  // Has to come after the fixture has turned all dyes on and before the browser opens and reads
  // the key.
  FragConfig.WriteBool("AllColorView", "IsShowDye_Yellow", false);
  auto dialog = Open(0, samples.list, nullptr, 800, 601);
  ASSERT_EQ(dialog->Charts().size(), 4u) << "one chart per dye, shown or not";
  EXPECT_TRUE(dialog->Charts()[2]->isHidden());
  // Three of four charts share 601 pixels: 601 / 3 is 200 with 1 left over, and the last visible
  // chart takes the remainder.
  EXPECT_EQ(VisibleHeights(*dialog), (std::vector<int>{200, 200, 201}));
  std::vector<int> tops;
  for (const auto& chart : dialog->Charts())
    if (!chart->isHidden()) tops.push_back(chart->y());
  EXPECT_EQ(tops, (std::vector<int>{0, 200, 400}));
  // Only visible charts have a rectangle here, so index 2 is the fourth dye, whose chart begins at
  // 400.
  ASSERT_EQ(dialog->ChartRects().size(), 3u);
  EXPECT_GE(dialog->ChartRects()[2].top, 400) << "the plot rectangles lie in panel coordinates";

  // Unchecking a dye lays the rest out again; its chart keeps its data.
  dialog->DyeEntry(0)->trigger();
  EXPECT_FALSE(dialog->DyeEntry(0)->isChecked());
  // With two charts left, 601 / 2 gives 300, and the odd pixel goes to the last one again.
  EXPECT_EQ(VisibleHeights(*dialog), (std::vector<int>{300, 301}));

  // Closing writes the check marks; the next browser hides the unchecked dyes.
  dialog.reset();
  // Each default is the opposite of the expected value, so a key that was never written fails the
  // check instead of passing by its default.
  EXPECT_FALSE(FragConfig.ReadBool("AllColorView", "IsShowDye_Blue", true));
  EXPECT_FALSE(FragConfig.ReadBool("AllColorView", "IsShowDye_Yellow", true));
  EXPECT_TRUE(FragConfig.ReadBool("AllColorView", "IsShowDye_Green", false));
  auto next = Open(0, samples.list, nullptr, 800, 600);
  EXPECT_TRUE(next->Charts()[0]->isHidden());
  EXPECT_FALSE(next->DyeEntry(0)->isChecked());
  // Blue and yellow are both hidden now, and 600 divides evenly between the other two.
  EXPECT_EQ(VisibleHeights(*next), (std::vector<int>{300, 300}));
}

TEST_F(AllColorBrowse, EachChartShowsItsOwnDyeOfTheSample) {
  // Six dyes: the sixth chart shows its dye too, beyond the five named ones.
  for (auto [kind, dyes] : {std::pair{0, 4}, std::pair{2, 4}, std::pair{0, 6}}) {
    SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(dyes));
    Samples samples(2, dyes);
    auto dialog = Open(kind, samples.list, samples.list[1]);
    ASSERT_EQ(int(dialog->Charts().size()), dyes);
    for (int d = 0; d < dyes; ++d) {
      TParentChartFrame& chart = *dialog->Charts()[size_t(d)];
      EXPECT_EQ(chart.GetDataItem(), samples.list[1]);
      ASSERT_EQ(chart.GetSeriesCount(), dyes);
      // Every chart holds a series for each dye of the sample and tells them apart only by which
      // one is active: chart 2 has series 2 on and the rest off.
      for (int s = 0; s < chart.GetSeriesCount(); ++s)
        EXPECT_EQ(chart.GetSeries(s)->active(), s == d) << "chart " << d << " series " << s;
      EXPECT_TRUE(chart.IsSeriesLoaded(d));
      // The data kind picks the frame class: kind 0 gets plain sample charts, kind 2 gets allele
      // charts, which can select peaks.
      EXPECT_EQ(kind != 0, dynamic_cast<TAlleleChartFrame*>(&chart) != nullptr);
    }
    // Offset 0 asks the controller for the active chart, which is the first one right after
    // opening.
    EXPECT_EQ(dialog->GetController()->GetRelativeChart(0, true), dialog->Charts()[0].get());
  }
}

TEST_F(AllColorBrowse, SelectorsAndKeysShowOneSample) {
  Samples samples(20, 4);
  struct Case {
    const char* name;
    int start;
    int vk;
    int expected;
  } cases[] = {
      {"Page Down one on", 2, ui::Vk::Next, 3},
      {"Page Down on the last does nothing", 19, ui::Vk::Next, 19},
      {"Page Up one back", 5, ui::Vk::Prior, 4},
      {"Page Up on the first does nothing", 0, ui::Vk::Prior, 0},
      {"End jumps to the last", 4, ui::Vk::End, 19},
      {"Home to the first", 7, ui::Vk::Home, 0},
      {"Ctrl+Down one on", 6, ui::Vk::Down, 7},
      {"Ctrl+Up one back", 6, ui::Vk::Up, 5},
  };
  // Each case opens its own browser, so no step depends on the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dialog = Open(0, samples.list, samples.list[size_t(c.start)]);
    // Up and Down alone move between charts. They step through the samples only while Ctrl is
    // held.
    const bool ctrl = c.vk == ui::Vk::Up || c.vk == ui::Vk::Down;
    // Ctrl is sent as a key of its own, because the browser tracks it from its key-down to its
    // key-up. Without the key-up below it would still count as held.
    if (ctrl) Key(*dialog, ui::Vk::Control);
    // Read after opening, so that the load done by opening is not counted.
    const int loads = dialog->LoadCount();
    // The key counts as handled even at either end of the list, where the sample stays the same.
    EXPECT_TRUE(Key(*dialog, c.vk)) << "the focused combo box must not step again";
    if (ctrl) Key(*dialog, ui::Vk::Control, ui::MsgKind::KeyUp);
    EXPECT_FALSE(dialog->IsCtrlHeld());
    ClSample* expected = samples.list[size_t(c.expected)];
    EXPECT_EQ(dialog->GetCurrentSample(), expected);
    EXPECT_EQ(dialog->ScrollBar1->value(), c.expected);
    EXPECT_EQ(dialog->cbSamples->currentIndex(), c.expected);
    EXPECT_EQ(dialog->Charts()[0]->GetDataItem(), expected);
    EXPECT_EQ(dialog->LoadCount() - loads, c.expected == c.start ? 0 : 1) << "a step that stays reloads nothing";
    EXPECT_EQ(dialog->windowTitle().toStdString(), "All Color Browser - " + expected->GetFileName());
  }

  // The combo box moves the scroll bar and the other way round; the hint names the sample.
  auto dialog = Open(0, samples.list, nullptr);
  EXPECT_EQ(dialog->GetCurrentSample(), samples.list[0]) << "no sample given: the first";
  EXPECT_EQ(dialog->cbSamples->count(), 20);
  dialog->cbSamples->setCurrentIndex(2);
  EXPECT_EQ(dialog->ScrollBar1->value(), 2);
  // The hint counts from one while the controls count from zero, so index 2 reads as 3/20.
  EXPECT_EQ(dialog->ScrollBar1->toolTip().toStdString(), "3/20: A01.fsa");
  dialog->ScrollBar1->setValue(11);
  EXPECT_EQ(dialog->cbSamples->currentIndex(), 11);
  EXPECT_EQ(dialog->GetCurrentSample(), samples.list[11]);
  // Choosing the shown sample again does not reload the charts.
  const int loads = dialog->LoadCount();
  // The handlers are called directly, because Qt sends no change signal when a control is set to
  // the value it already has.
  dialog->cbSamplesChange(11);
  dialog->ScrollBar1Change();
  EXPECT_EQ(dialog->LoadCount(), loads);

  // A sample that is not among the listed ones shows the first, in step with both selectors.
  Samples other(1, 4);
  // This sample comes from another set, so its pointer is not in the list even though its file
  // name, S00.fsa, is.
  auto unlisted = Open(0, samples.list, other.list[0]);
  EXPECT_EQ(unlisted->GetCurrentSample(), samples.list[0]);
  EXPECT_EQ(unlisted->cbSamples->currentIndex(), 0);
}

TEST_F(AllColorBrowse, RawDataHidesTheAlleleButtonsAndEmptyInputShowsNothing) {
  Samples samples(2, 4);
  struct Case {
    int kind;
    bool shown;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto dialog = Open(c.kind, samples.list, nullptr);
    // isVisible() of an action is its own flag, so it can be checked without showing the dialog or
    // its tool bar.
    for (QAction* a : {dialog->btnPrint, dialog->btnShowBins, dialog->btnScaleMarker}) EXPECT_EQ(a->isVisible(), c.shown);
    EXPECT_TRUE(dialog->btnMouseCross->isVisible());
  }
  TDlgAllColorBrowse empty;
  // An empty list and samples without dyes are both refused with false, and neither leaves charts
  // behind.
  EXPECT_FALSE(empty.SetSamples(2, {}));
  EXPECT_FALSE(empty.SetCurrentSample(nullptr));
  EXPECT_TRUE(empty.Charts().empty());
  Samples noDyes(1, 0);
  EXPECT_FALSE(empty.SetSamples(0, noDyes.list));
  EXPECT_TRUE(empty.Charts().empty());
}

TEST_F(AllColorBrowse, TogglesAreKeptForTheNextBrowser) {
  Samples samples(2, 3);
  auto dialog = Open(2, samples.list, nullptr);
  // The starting state is read, not assumed, because these settings carry over from one browser to
  // the next, including those of other tests.
  const bool bins = dialog->btnShowBins->isChecked(), cross = dialog->btnMouseCross->isChecked();
  dialog->btnShowBins->trigger();
  dialog->btnMouseCross->trigger();
  // The hint names what the next click will do: if bins were on before the click they are off now,
  // and the hint offers to show them.
  EXPECT_EQ(dialog->btnShowBins->toolTip().toStdString(), bins ? "Show Bin Ranges" : "Hide Bin Ranges");
  EXPECT_EQ(dialog->btnMouseCross->toolTip().toStdString(), cross ? "Show Mouse Cross Lines" : "Hide Mouse Cross Lines");
  dialog.reset();
  auto next = Open(2, samples.list, nullptr);
  // A new browser starts from the toggled state, and its hint must agree with that state as well.
  EXPECT_EQ(next->btnShowBins->isChecked(), !bins);
  EXPECT_EQ(next->btnMouseCross->isChecked(), !cross);
  EXPECT_EQ(next->btnShowBins->toolTip().toStdString(), !bins ? "Hide Bin Ranges" : "Show Bin Ranges");
  // Back as found, for the tests after this one.
  next->btnShowBins->trigger();
  next->btnMouseCross->trigger();
}

TEST_F(AllColorBrowse, ArrowKeysMoveTheSelectedPeakAcrossTheAlleleCharts) {
  Samples samples(1, 3);
  // Two peaks on the first dye, one on the second and none on the third, enough to step within a
  // chart and across a chart border.
  St_AllelePeak* p110 = samples.Peak(0, 0, 110.0f, "110", "D3");
  St_AllelePeak* p114 = samples.Peak(0, 0, 114.0f, "114", "D3");
  St_AllelePeak* p124 = samples.Peak(0, 1, 124.0f, "124", "TH01");
  auto dialog = Open(2, samples.list, nullptr);
  auto* blue = dynamic_cast<TAlleleChartFrame*>(dialog->Charts()[0].get());
  auto* green = dynamic_cast<TAlleleChartFrame*>(dialog->Charts()[1].get());
  auto* yellow = dynamic_cast<TAlleleChartFrame*>(dialog->Charts()[2].get());
  ASSERT_TRUE(blue && green && yellow);
  auto selected = [](TAlleleChartFrame* chart) {
    // The first selected peak, or null when the chart has no selection.
    return chart->GetSelectedPeaks().empty() ? nullptr : chart->GetSelectedPeaks().front();
  };
  // The steps run on one browser and build on each other, so their order matters. Entering a chart
  // with Left selects its last peak, p114, while entering with Up selects its first, p110. The
  // chart that is left loses its selection, hence the null in the other column.
  struct Step {
    const char* name;
    int vk;
    TAlleleChartFrame* active;
    St_AllelePeak* blue;
    St_AllelePeak* green;
  } steps[] = {
      {"Right selects the first peak", ui::Vk::Right, blue, p110, nullptr},
      {"Right the next one", ui::Vk::Right, blue, p114, nullptr},
      {"Right past the last goes on in the next chart", ui::Vk::Right, green, nullptr, p124},
      {"Left past the first goes back", ui::Vk::Left, blue, p114, nullptr},
      {"Down activates the next chart and selects there", ui::Vk::Down, green, nullptr, p124},
      {"Up goes back and selects there", ui::Vk::Up, blue, p110, nullptr},
      {"Up on the first chart stays", ui::Vk::Up, blue, p110, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Key(*dialog, s.vk);
    EXPECT_EQ(dialog->GetController()->GetRelativeChart(0, true), s.active);
    EXPECT_EQ(selected(blue), s.blue);
    EXPECT_EQ(selected(green), s.green);
  }
  // Keys of another window are not the browser's.
  AppMessage message;
  message.kind = ui::MsgKind::KeyDown;
  message.vk = ui::Vk::Right;
  // A message for a widget other than the browser has to pass unhandled and leave the selection on
  // p110.
  QWidget elsewhere;
  message.window = &elsewhere;
  bool handled = false;
  AppMsgManager::Dispatch(message, handled);
  EXPECT_FALSE(handled);
  EXPECT_EQ(selected(blue), p110);
  dialog.reset();
  handled = false;
  message.window = nullptr;
  AppMsgManager::Dispatch(message, handled);
  EXPECT_FALSE(handled) << "the browser unregistered with its destruction";
}

TEST_F(AllColorBrowse, RawChartsOnlyChangeTheActiveChartByArrowKeys) {
  Samples samples(1, 3);
  auto dialog = Open(0, samples.list, nullptr);
  // Raw charts have no peaks to select: Down still moves the active chart from the first to the
  // second, and Right then changes nothing.
  Key(*dialog, ui::Vk::Down);
  EXPECT_EQ(dialog->GetController()->GetRelativeChart(0, true), dialog->Charts()[1].get());
  Key(*dialog, ui::Vk::Right);
  EXPECT_EQ(dialog->GetController()->GetRelativeChart(0, true), dialog->Charts()[1].get());
  EXPECT_EQ(dialog->GetCurrentSample(), samples.list[0]);
}

TEST_F(AllColorBrowse, MouseCrossFollowsThePointerAndGoesWhenItLeaves) {
  Samples samples(1, 3);
  auto dialog = Open(0, samples.list, nullptr, 800, 600);
  // The button's state persists between browsers, so it is switched on only if it is off; a plain
  // trigger could turn it off.
  if (!dialog->btnMouseCross->isChecked()) dialog->btnMouseCross->trigger();
  // Counts the cross lines in a chart's overlay by their end points: equal x means vertical, equal
  // y means horizontal. Other overlay items are ignored.
  auto lines = [](TParentChartFrame& chart) {
    int vertical = 0, horizontal = 0;
    for (const ui::DisplayItem& item : chart.Chart.overlay().items())
      if (const auto* l = std::get_if<ui::dl::Line>(&item)) {
        if (l->a.x == l->b.x) ++vertical;
        if (l->a.y == l->b.y) ++horizontal;
      }
    return std::pair<int, int>{vertical, horizontal};
  };
  TParentChartFrame& middle = *dialog->Charts()[1];
  const ui::IRect plot = middle.Chart.geometry().plot;
  // The centre of the plot area is certain to be inside it, whatever margins the axes take.
  middle.Chart.mouseMove(0, (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);
  EXPECT_EQ(lines(middle), (std::pair<int, int>{1, 1})) << "the whole cross in the chart under the pointer";
  EXPECT_EQ(lines(*dialog->Charts()[0]), (std::pair<int, int>{1, 0})) << "its vertical line in the others";
  EXPECT_EQ(lines(*dialog->Charts()[2]), (std::pair<int, int>{1, 0}));

  QEvent leave(QEvent::Leave);
  // Leaving is tested through a real Qt event sent to the chart's widget, and must clear the lines
  // in all charts, not only in the one left.
  QCoreApplication::sendEvent(middle.ChartControl(), &leave);
  for (const auto& chart : dialog->Charts()) EXPECT_EQ(lines(*chart), (std::pair<int, int>{0, 0}));

  // Switched off, the cross goes at once and no move brings it back.
  middle.Chart.mouseMove(0, (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);
  dialog->btnMouseCross->trigger();
  for (const auto& chart : dialog->Charts()) EXPECT_EQ(lines(*chart), (std::pair<int, int>{0, 0}));
  middle.Chart.mouseMove(0, plot.left + 10, plot.top + 10);
  EXPECT_EQ(lines(middle), (std::pair<int, int>{0, 0}));
}

TEST_F(AllColorBrowse, PrintGoesToTheInstalledCommandForSizedDataOnly) {
  Samples samples(3, 3);
  std::vector<std::vector<ClSample*>> printed;
  ClChartController* printedController = nullptr;
  // The command is shared by all browsers and captures locals of this test by reference, so it has
  // to be taken out again before the test ends.
  TDlgAllColorBrowse::SetPrintCommand([&](ClProject*, std::vector<ClSample*>& list, ClChartController* controller) {
    printed.push_back(list);
    printedController = controller;
  });
  ClProject project;
  // The current project is global, so the one found here is put back further down.
  ClProject* savedProject = gCurrentProject;
  SetCurrentProject(&project);
  for (int kind : {0, 2}) {
    auto dialog = Open(kind, samples.list, samples.list[1]);
    EXPECT_EQ(dialog->btnPrint->isEnabled(), kind != 0) << "a hidden button is disabled too";
    // Called directly, so it runs even while the button is disabled. This shows that the handler
    // itself turns raw data away.
    dialog->btnPrintClick();
    if (kind != 0) {
      EXPECT_EQ(printedController, dialog->GetController());
    }
  }
  ASSERT_EQ(printed.size(), 1u) << "raw data prints nothing";
  // Only the current sample goes to the printer, not the whole list of three.
  EXPECT_EQ(printed[0], (std::vector<ClSample*>{samples.list[1]}));
  SetCurrentProject(nullptr);
  // The temporary browser lives until the end of this statement, long enough for the click.
  Open(2, samples.list, nullptr)->btnPrintClick();
  EXPECT_EQ(printed.size(), 1u) << "nothing without a project";
  SetCurrentProject(savedProject);
  TDlgAllColorBrowse::SetPrintCommand(nullptr);
  // With the command taken out, the button is disabled even for sized data.
  EXPECT_FALSE(Open(2, samples.list, nullptr)->btnPrint->isEnabled());
}

TEST_F(AllColorBrowse, ToolBarOpensTheBrowserOnTheLastChartsSample) {
  Samples samples(4, 3);
  // Marks the second sample as disabled, so the tool bar must leave it out of the list it passes
  // on.
  samples.list[1]->SizingState.Disabled = 1;
  ClSampleArray array;
  // release() ends the ownership held by Samples, which then deletes nothing; the pointers in list
  // still lead to the same objects.
  for (auto& s : samples.owned) array.Add(s.release());
  ClChartController controller;
  TSampleChartFrame first(nullptr, 0), last(nullptr, 0);
  first.SetDataItem(samples.list[0]);
  last.SetDataItem(samples.list[3]);
  controller.AddChart(&first);
  // Added second, so its sample, S03.fsa, is the one the browser should open on.
  controller.AddChart(&last);

  TSampleToolBarFrame::SetAllColorBrowseCommand(nullptr);
  {
    // This bar is built while no command is installed, and its button is disabled. It goes out of
    // scope before the next bar is made.
    TSampleToolBarFrame bar(nullptr, 0, &array, &controller);
    EXPECT_FALSE(bar.tbBrowseAllColor->isEnabled()) << "nothing to open";
  }
  int calls = 0;
  std::vector<ClSample*> given;
  ClSample* current = nullptr;
  TSampleToolBarFrame::SetAllColorBrowseCommand([&](int kind, std::vector<ClSample*>& list, ClSample* sample) {
    ++calls;
    EXPECT_EQ(kind, 0);
    given = list;
    current = sample;
  });
  TSampleToolBarFrame bar(nullptr, 0, &array, &controller);
  EXPECT_TRUE(bar.tbBrowseAllColor->isEnabled());
  bar.tbBrowseAllColor->trigger();
  EXPECT_EQ(calls, 1);
  // Of four samples the disabled one is missing and the others keep their order.
  EXPECT_EQ(given, (std::vector<ClSample*>{samples.list[0], samples.list[2], samples.list[3]})) << "enabled samples";
  EXPECT_EQ(current, samples.list[3]);

  // The installed browser opens modally through the dialog runner.
  TSampleToolBarFrame::SetAllColorBrowseCommand(&ShowAllColorBrowse);
  std::string title;
  // Stands in for the user: it reads the title while the dialog is open and then rejects it, so
  // the test does not wait for input.
  runner_.script([&](QDialog& d) {
    title = d.windowTitle().toStdString();
    return int(QDialog::Rejected);
  });
  bar.tbBrowseAllColor->trigger();
  EXPECT_EQ(title, "All Color Browser - S03.fsa");
  TSampleToolBarFrame::SetAllColorBrowseCommand(nullptr);
  // The charts are destroyed before the controller, being declared after it, so they are taken out
  // of it first.
  controller.RemoveChart(&first);
  controller.RemoveChart(&last);
}

}  // namespace
