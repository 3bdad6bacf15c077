// TAlleleViewerFrameTest.cpp: the allele page and its tool bar over the processed Identifiler
// 3100 plate (11 runs through the navigator's own commands, the panel moved onto the ladder):
// default charts, report browsing, key routing, marker and peak navigation, the recall
// commands and the tool bar's dye, marker and axis options.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleOptionDlg.h"
#include "alleles/TAlleleReportFrame.h"
#include "alleles/TAlleleToolBarFrame.h"
#include "alleles/TAlleleViewerFrame.h"
#include "charts/RealNavigatorProject.h"
#include "charts/SampleViewerFixture.h"
#include "charts/ClTableChartController.h"
#include "charts/TQcPlotFrame.h"
#include "core/ClFragConfig.h"
#include "panels/ClLocus.h"
#include "panels/St_Peak.h"
#include "panels/St_PeakSite.h"
#include "ui/core/app_message.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using Calls = std::map<std::string, std::string>;

// Every sample's called peaks as "marker:allele@size" lines, by file name.
Calls CallsOf(const ClSampleArray& samples, const char* onlyMarker = nullptr, bool exceptMarker = false) {
  Calls out;
  for (ClSample* s : samples.GetVector()) {
    std::string text;
    for (St_AllelePeak* p : s->AlleleData.AllelePeaks.GetVector()) {
      // Uncalled peaks are left out, so a recall that drops or adds a call changes the text of its
      // sample.
      if (!p->IsCalled()) continue;
      if (onlyMarker) {
        // One comparison serves both filters. With onlyMarker "TPOX" and exceptMarker false, peaks
        // of other markers are skipped; with exceptMarker true, the TPOX peaks are skipped and the
        // rest are kept.
        const bool same = std::strcmp(p->MarkerName, onlyMarker) == 0;
        if (same == exceptMarker) continue;
      }
      text += std::string(p->MarkerName) + ":" + p->AlleleName + "@" + p->GetSizeText() + " ";
    }
    // A sample without called peaks still gets an entry with empty text, so losing its last call
    // shows up as a difference.
    out[s->GetFileName()] = text;
  }
  return out;
}

class AllelePage : public ::testing::Test {
 public:
  // The plate is processed once and shared by all tests of the suite, while each test gets a new
  // page. Whatever a test changes in the project or its samples it must therefore put back itself,
  // or later tests see it.
  static void SetUpTestSuite() { run_ = new navtest::RealNavigatorProject; }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }

 protected:
  void SetUp() override {
    // An ASSERT in SetUp keeps the test body from running, so no test works on a plate that failed
    // to process.
    ASSERT_TRUE(run_ && run_->run) << "the plate did not process";
    SetCurrentProject(&Project());
    page_ = std::make_unique<TAlleleViewerFrame>(nullptr, &Project().Samples);
    // Every notice from the page goes into notices_ with its sample and its opened flag, in the
    // order of arrival.
    page_->SetChartNotifier([this](ClSampleViewer*, ClSample* s, bool opened) { notices_.emplace_back(s, opened); });
    page_->resize(900, 800);
    page_->UpdateQcPlot();
    // As after a run: the dye entries and the marker box are built, dye 0 shown.
    page_->GetToolBar()->InitToolBar();
  }
  void TearDown() override {
    if (report_) {
      // The frame was registered as the active report in Report(), so it has to be forgotten
      // before it is deleted; otherwise the registration would point at a destroyed frame.
      ForgetReportFrame(report_.get());
      report_.reset();
    }
    page_.reset();
    // FragConfig is shared by the whole program. Two options return to the values read when the
    // fixture was built, and the by-allele mode is simply switched off.
    FragConfig.BrowseReportInMultipleChart = browse_;
    FragConfig.AutoGotoSize = gotoSize_;
    FragConfig.IsAutoYByAllele = false;
    Project().IsModified = false;
  }

  static ClProject& Project() { return run_->nav.Project; }
  static ClSample* Sample(int i) { return Project().Samples.GetVector()[size_t(i)]; }
  static ClSample* ByName(const char* name) { return run_->Sample(name); }
  TAlleleToolBarFrame& Bar() { return *page_->GetAlleleToolBar(); }
  // The samples of the open charts in chart order, which is what the tests compare with their
  // expected lists.
  std::vector<ClSample*> Open() {
    std::vector<ClSample*> samples;
    page_->GetChartSamples(samples);
    return samples;
  }
  // Titles are compared exactly, capitals included, and an unknown title gives null.
  static ClLocus* Marker(const char* name) {
    for (ClLocus* m : Project().Panel.Loci.GetVector())
      if (std::strcmp(m->MarkerTitle, name) == 0) return m;
    return nullptr;
  }
  // The allele report bound to the page, active and shown beside it.
  TAlleleReportFrame& Report() {
    // Built on the first call, so tests that do not need a report run without one. The page and
    // the report are made known to each other before the report becomes the active one.
    if (!report_) {
      report_ = std::make_unique<TAlleleReportFrame>();
      page_->SetReportFrame(report_.get());
      report_->SetProject(&Project(), page_.get());
      SetActiveReportFrame(report_.get());
    }
    return *report_;
  }
  // Searches the peaks shown for the sample, not its full list, and returns the first called one
  // of the marker or null, so callers should check the result before reading it.
  St_AllelePeak* CalledPeak(ClSample* s, const char* marker) {
    for (St_AllelePeak* p : s->AlleleData.ShownPeaks)
      if (p->IsCalled() && std::strcmp(p->MarkerName, marker) == 0) return p;
    return nullptr;
  }
  void XRange(float& lo, float& hi) { page_->GetController()->GetXRange(lo, hi); }

  static navtest::RealNavigatorProject* run_;
  chartstest::ViewFlags flags_;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  // The order of these members matters. The scope is built from the fakes and the dialog runner
  // above it, and members are destroyed in reverse, so the page and the report below go away while
  // the services are still in place.
  ui::ScopedServices scope_{fakes_.services(&runner_)};
  std::unique_ptr<TAlleleViewerFrame> page_;
  std::unique_ptr<TAlleleReportFrame> report_;
  std::vector<std::pair<ClSample*, bool>> notices_;
  // These initializers run when the fixture object is built, ahead of SetUp and the test body, and
  // so catch the values before a test can change them.
  bool browse_ = FragConfig.BrowseReportInMultipleChart;
  bool gotoSize_ = FragConfig.AutoGotoSize;
};

navtest::RealNavigatorProject* AllelePage::run_ = nullptr;

TEST_F(AllelePage, IsTheAlleleStageWithATableControllerAndTheAlleleToolBar) {
  EXPECT_EQ(page_->GetDataKind(), 2);
  EXPECT_NE(dynamic_cast<ClTableChartController*>(page_->GetController()), nullptr);
  ASSERT_NE(page_->GetAlleleToolBar(), nullptr);
  // A scale of 0.1 turns tenths of a base pair into base pairs: data position 1503 lies at 150.3
  // on the axis.
  EXPECT_DOUBLE_EQ(page_->QcPlot->GetXScale(), 0.1);
  EXPECT_EQ(page_->QcPlot->GetRowCount(), 11);
  std::vector<ClSample*> opened;
  page_->OpenDefaultCharts(opened);
  ASSERT_GE(page_->GetChartCount(), 1);
  EXPECT_NE(dynamic_cast<TAlleleChartFrame*>(page_->GetChartAt(0)), nullptr);
}

// The ladder link of the first sample and the disabled flags decide the default charts.
TEST_F(AllelePage, DefaultChartsPutTheLadderFirst) {
  ClSample* ladder = run_->ladder;
  ClSample* first = Sample(0);
  // The expected lists below hold only if the ladder is the second run: Sample(1) is then the
  // ladder itself, and the next openable sample after it is Sample(2).
  ASSERT_NE(first, ladder) << "the fixture's first run is not the ladder";
  ASSERT_EQ(Sample(1), ladder) << "the ladder runs second";
  struct Case {
    const char* name;
    bool linked;
    bool ladderDisabled;
    bool firstDisabled;
    std::vector<ClSample*> expected;
  };
  const std::vector<Case> cases = {
      {"no ladder: the first sample alone", false, false, false, {first}},
      {"no ladder, first disabled: the next one", false, false, true, {Sample(1)}},
      {"ladder first, then the first sample", true, false, false, {ladder, first}},
      {"ladder, then the first openable sample after it", true, false, true, {ladder, Sample(2)}},
      {"a disabled ladder is no default", true, true, false, {first}},
  };
  // The links belong to the shared plate, so each sample's own one is saved before the cases
  // overwrite it.
  std::vector<ClSample*> saved;
  for (ClSample* s : Project().Samples.GetVector()) saved.push_back(s->LadderSample);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Either all samples are linked to the ladder or none is, the ladder itself included.
    for (ClSample* s : Project().Samples.GetVector()) s->LadderSample = c.linked ? ladder : nullptr;
    ladder->SizingState.Disabled = c.ladderDisabled;
    first->SizingState.Disabled = c.firstDisabled;
    std::vector<ClSample*> opened;
    page_->OpenDefaultCharts(opened);
    EXPECT_EQ(opened, c.expected);
    // The list handed back and the charts really on the page must agree in order as well, and
    // charts of the previous case must be gone.
    EXPECT_EQ(Open(), c.expected);
  }
  // Both flags and all links are put back for the tests that follow on the same plate.
  ladder->SizingState.Disabled = 0;
  first->SizingState.Disabled = 0;
  for (size_t i = 0; i < saved.size(); ++i) Sample(int(i))->LadderSample = saved[i];
}

// A double click in the report (mode 0, Ctrl = 2) replaces the charts or adds one.
TEST_F(AllelePage, ReportBrowsingReplacesOrAddsCharts) {
  ClSample* ladder = run_->ladder;
  // BrowseReportInMultipleChart decides only for mode 0. Mode 2 adds a chart under either setting,
  // and mode 1 replaces even when the option is on.
  struct Case {
    const char* name;
    bool multiple;
    int mode;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"single chart browsing, plain click", false, 0, true},
      {"single chart browsing, Ctrl", false, 2, false},
      {"multiple chart browsing, plain click", true, 0, false},
      {"multiple chart browsing, Ctrl", true, 2, false},
      {"mode 1 always replaces", true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FragConfig.BrowseReportInMultipleChart = c.multiple;
    std::vector<ClSample*> opened;
    // Each case starts from three charts: the ladder, Sample(0) and Sample(3). The clicked
    // Sample(6) is not among them, so it has to be opened.
    page_->OpenDefaultCharts(opened);
    page_->OpenChart(Sample(3), true);
    ClSample* clicked = Sample(6);
    TParentChartFrame* chart = page_->ShowChartOf(static_cast<void*>(clicked), c.mode);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetDataItem(), clicked);
    // Replacing spares the ladder chart and drops the two sample charts; adding puts the clicked
    // sample behind the three that are open.
    if (c.replaced)
      EXPECT_EQ(Open(), (std::vector<ClSample*>{ladder, clicked}));
    else
      EXPECT_EQ(Open(), (std::vector<ClSample*>{ladder, Sample(0), Sample(3), clicked}));
  }
}

TEST_F(AllelePage, KeysReachTheActiveChartOnlyFromTheChartArea) {
  std::vector<ClSample*> opened;
  page_->OpenDefaultCharts(opened);
  // Chart 0 is the ladder, so index 1 is the first sample's chart. It is made the active one
  // because the keys are meant for the active chart alone.
  auto* active = dynamic_cast<TAlleleChartFrame*>(page_->GetChartAt(1));
  page_->GetController()->SetActiveChart(active);
  std::vector<TAlleleChartFrame*> reached;
  // Setting handled here is what makes the dispatch report success, so the flag and the recorded
  // chart must agree in each case.
  page_->SetChartMessageHandler([&](TAlleleChartFrame* chart, AppMessage&, bool& handled) {
    reached.push_back(chart);
    handled = true;
  });
  // Called for its effect: the report has to exist and be active before it can serve as a key
  // target in the cases below.
  Report();
  struct Case {
    const char* name;
    const QWidget* target;
    bool reaches;
  };
  const std::vector<Case> cases = {
      {"the scroll box", page_->ScrollBox, true},
      {"a chart inside it", active, true},
      {"a chart's peak list", active->lstReport, false},
      {"the peak list's rows", active->lstReport->viewport(), false},
      {"the report grid has the focus", report_.get(), false},
      {"the page's tool bar", Bar().ToolBar, false},
      {"no target", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reached.clear();
    AppMessage message;
    message.kind = ui::MsgKind::KeyDown;
    message.vk = ui::Vk::Right;
    message.target = c.target;
    // It starts as false for each message, so a true afterwards comes from this dispatch and not
    // from an earlier one.
    bool handled = false;
    AppMsgManager::Dispatch(message, handled);
    EXPECT_EQ(handled, c.reaches);
    EXPECT_EQ(reached, c.reaches ? std::vector<TAlleleChartFrame*>{active} : std::vector<TAlleleChartFrame*>{});
  }
  page_.reset();
  AppMessage message;
  message.kind = ui::MsgKind::KeyDown;
  bool handled = false;
  AppMsgManager::Dispatch(message, handled);
  EXPECT_FALSE(handled) << "the page unregistered with its destruction";
}

TEST_F(AllelePage, MarkerSizeAndPeakNavigation) {
  std::vector<ClSample*> opened;
  page_->OpenDefaultCharts(opened);
  ClLocus* d8 = Marker("D8S1179");
  ASSERT_NE(d8, nullptr);
  page_->ShowMarker(d8, true);
  float lo = 0, hi = 0;
  XRange(lo, hi);
  // ShowMarker leaves 5 bp free on both sides of the marker's range.
  EXPECT_FLOAT_EQ(lo, d8->LowerBoundary - 5);
  EXPECT_FLOAT_EQ(hi, d8->UpperBoundary + 5);
  EXPECT_EQ(page_->GetController()->GetVisibleDyes(5), std::vector<int>{d8->DyeIndex});
  for (TAlleleChartFrame* chart : page_->AlleleCharts()) EXPECT_EQ(chart->GetCurrentMarker(), d8);

  page_->ZoomAroundSize(200);
  XRange(lo, hi);
  // The window reaches 30 bp to each side of the requested size: 200 gives 170 to 230.
  EXPECT_FLOAT_EQ(lo, 170);
  EXPECT_FLOAT_EQ(hi, 230);

  // A peak of a dye that is hidden: that dye alone, its marker's range, then the peak's size.
  ClSample* positive = ByName("Positive_Control.fsa");
  ASSERT_NE(positive, nullptr);
  St_AllelePeak* peak = CalledPeak(positive, "D5S818");
  ASSERT_NE(peak, nullptr);
  // The peak has to lie in another dye than D8S1179, the one dye now visible; otherwise the switch
  // of dye would not be tested.
  ASSERT_NE(peak->Dye, d8->DyeIndex);
  FragConfig.AutoGotoSize = true;
  ASSERT_TRUE(page_->LocateAllelePeak(positive, peak, 2, false));
  EXPECT_EQ(page_->GetController()->GetVisibleDyes(5), std::vector<int>{peak->Dye});
  // The marker's range is set on the way, but the window around the peak comes last and is what
  // remains: its size less 30 to its size plus 30.
  XRange(lo, hi);
  EXPECT_NEAR(lo, peak->Size - 30, 0.01);
  EXPECT_NEAR(hi, peak->Size + 30, 0.01);
  // The chart is looked up only now, because the sample need not have had one before the peak was
  // located.
  auto* chart = dynamic_cast<TAlleleChartFrame*>(page_->FindChartOf(positive));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->GetSelectedPeaks(), std::vector<St_AllelePeak*>{peak});
  EXPECT_EQ(chart->GetCurrentMarker(), Marker("D5S818"));

  // Without a peak the sample's valid range is shown; no sample locates nothing.
  ASSERT_TRUE(page_->LocateAllelePeak(positive, nullptr, 2, false));
  // The range comes in data positions for data kind 2, the allele stage, and is multiplied by 0.1
  // to compare it with the axis in base pairs.
  int32_t start = 0, end = 0;
  positive->GetDataRange(2, start, end);
  XRange(lo, hi);
  EXPECT_NEAR(lo, start * 0.1, 0.01);
  EXPECT_NEAR(hi, end * 0.1, 0.01);
  EXPECT_TRUE(chart->GetSelectedPeaks().empty());
  // Without a sample the call returns false even though a peak is given.
  EXPECT_FALSE(page_->LocateAllelePeak(nullptr, peak, 0, true));

  page_->ShowMarker(nullptr, true);
  for (TAlleleChartFrame* c : page_->AlleleCharts()) EXPECT_EQ(c->GetCurrentMarker(), nullptr);
}

// A free site at 150.3 bp: the sample's chart marks it alone; the view follows only with
// AutoGotoSize.
TEST_F(AllelePage, LocatingASiteMarksItAndFollowsWithAutoGotoSize) {
  std::vector<ClSample*> opened;
  page_->OpenDefaultCharts(opened);
  ClSample* positive = ByName("Positive_Control.fsa");
  St_PeakSite site;
  site.Dye = 0;
  // Tenths of a base pair: 1503 is 150.3 bp, which gives a window of 120.3 to 180.3 when the view
  // follows.
  site.Position = 1503;
  struct Case {
    const char* name;
    bool gotoSize;
    bool follows;
  };
  for (const Case& c : std::vector<Case>{{"AutoGotoSize off", false, false}, {"AutoGotoSize on", true, true}}) {
    SCOPED_TRACE(c.name);
    FragConfig.AutoGotoSize = c.gotoSize;
    // The view is first moved to 270 to 330, well away from the site, so that following it makes a
    // visible difference.
    page_->ZoomAroundSize(300);
    // The sample may have no chart yet in the first round. Where it has one, a peak is selected
    // beforehand to show that marking a site clears the peak selection.
    auto* chart = dynamic_cast<TAlleleChartFrame*>(page_->FindChartOf(positive));
    if (chart) chart->SelectPeak(CalledPeak(positive, "D8S1179"));
    page_->LocatePeakSite(positive, &site, 1);
    // Looked up again, since mode 1 replaces the sample charts and the pointer from before the
    // call may no longer be valid.
    chart = dynamic_cast<TAlleleChartFrame*>(page_->FindChartOf(positive));
    ASSERT_NE(chart, nullptr);
    // The chart holds the address of the site and not a copy, so the site is declared outside the
    // loop and must outlive its use by the chart.
    EXPECT_EQ(chart->GetCurrentSite(), &site);
    EXPECT_TRUE(chart->GetSelectedPeaks().empty());
    float lo = 0, hi = 0;
    XRange(lo, hi);
    if (c.follows) {
      EXPECT_NEAR(lo, 120.3, 0.01);
      EXPECT_NEAR(hi, 180.3, 0.01);
    } else {
      // The chart's own scroll may bring the site into view; the 60 bp window is not set.
      EXPECT_FALSE(std::abs(lo - 120.3f) < 0.01f && std::abs(hi - 180.3f) < 0.01f);
    }
  }
  EXPECT_EQ(Open(), (std::vector<ClSample*>{run_->ladder, positive})) << "mode 1: the ladder and the sample";
}

TEST_F(AllelePage, RefreshChartOfAndRefreshSamplesNotices) {
  std::vector<ClSample*> opened;
  page_->OpenDefaultCharts(opened);
  // The result tells whether the sample has a chart on the page: the ladder does, Sample(8) does
  // not.
  EXPECT_TRUE(page_->RefreshChartOf(static_cast<void*>(run_->ladder)));
  EXPECT_FALSE(page_->RefreshChartOf(static_cast<void*>(Sample(8))));
  // Opening the default charts may have left notices of its own, so the log is emptied to judge
  // RefreshSamples by itself.
  notices_.clear();
  page_->RefreshSamples();
  ASSERT_FALSE(notices_.empty());
  EXPECT_EQ(notices_.back(), (std::pair<ClSample*, bool>{nullptr, false})) << "the chart set was rebuilt";
}

TEST_F(AllelePage, RecallScopesWithoutChartsOnlyShowTheScope) {
  const Calls before = CallsOf(Project().Samples);
  struct Case {
    const char* name;
    void (TAlleleToolBarFrame::*command)();
    int scope;
    const char* hint;
  };
  const std::vector<Case> cases = {
      {"opened samples, none open", &TAlleleToolBarFrame::miRecallAlleleOpenedClick, 1, "Call Allele - Opened Samples"},
      {"current sample, none active", &TAlleleToolBarFrame::miRecallAlleleCurrentClick, 2,
       "Call Allele - Current Sample"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (Bar().*c.command)();
    // The scope is taken over even though there is no sample to recall, so the button's hint and
    // the checked item change without any dialog.
    EXPECT_EQ(Bar().GetRecallScope(), c.scope);
    EXPECT_EQ(Bar().tbCallAllele->toolTip().toStdString(), c.hint);
    EXPECT_TRUE((c.scope == 1 ? Bar().miRecallAlleleOpened : Bar().miRecallAlleleCurrent)->isChecked());
    // The runner's log is not cleared between the cases, so zero here covers the commands run so
    // far.
    EXPECT_EQ(int(runner_.calls.size()), 0) << "no dialog";
  }
  EXPECT_EQ(CallsOf(Project().Samples), before);
}

// By panel with edited options: only a recall over all samples keeps them in the project.
TEST_F(AllelePage, RecallByPanelKeepsEditedOptionsOnlyForAllSamples) {
  std::vector<ClSample*> opened;
  page_->OpenDefaultCharts(opened);
  // The current sample scope works on the active chart; without one the command would end before
  // its dialog, as the test above shows.
  page_->GetController()->SetActiveChart(page_->GetChartAt(1));
  const int original = Project().Options.MinIntensity;
  struct Case {
    const char* name;
    void (TAlleleToolBarFrame::*command)();
    bool kept;
  };
  const std::vector<Case> cases = {
      {"opened samples", &TAlleleToolBarFrame::miRecallAlleleOpenedClick, false},
      {"current sample", &TAlleleToolBarFrame::miRecallAlleleCurrentClick, false},
      {"all samples", &TAlleleToolBarFrame::miRecallAlleleAllClick, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each command opens its own dialog, so the script is set anew for each case and before the
    // command runs.
    runner_.script([original](QDialog& d) {
      RecallOptionForm& form = static_cast<TAlleleOptionDlg&>(d).Form();
      form.SetMode(St_RecallOption::ByPanel);
      // The copy's own panel stays chosen: it keeps its bins moved onto the ladder.
      form.StoreOnOk();
      // The changed value is written after StoreOnOk, so nothing which that call stores can
      // replace it. One above the original is enough to see whether the project took it over.
      form.settings.Options.MinIntensity = int16_t(original + 1);
      return int(QDialog::Accepted);
    });
    (Bar().*c.command)();
    EXPECT_EQ(Project().Options.MinIntensity, c.kept ? original + 1 : original);
    EXPECT_EQ(TAlleleToolBarFrame::RememberedRecallMode(), 0);
  }
  // The last case leaves the project at the original value plus one. The option is reset first and
  // the recall comes after it, so that the shared plate's calls are made with the old value again.
  Project().Options.MinIntensity = original;
  // Called again with the project's own options, as the plate was processed.
  runner_.script([](QDialog& d) {
    static_cast<TAlleleOptionDlg&>(d).Form().StoreOnOk();
    return int(QDialog::Accepted);
  });
  Bar().miRecallAlleleAllClick();
}

TEST_F(AllelePage, CancelledRecallChangesNothing) {
  const Calls before = CallsOf(Project().Samples);
  const int original = Project().Options.MinIntensity;
  runner_.script([original](QDialog& d) {
    // The edit is made in the dialog's settings before it is rejected. Had the dialog worked
    // directly on the project's options, the value raised by 50 would show up below.
    static_cast<TAlleleOptionDlg&>(d).Form().settings.Options.MinIntensity = int16_t(original + 50);
    return int(QDialog::Rejected);
  });
  Bar().miRecallAlleleAllClick();
  // One dialog proves that the command got as far as asking, so the unchanged calls are due to the
  // cancel.
  EXPECT_EQ(int(runner_.calls.size()), 1);
  EXPECT_EQ(Project().Options.MinIntensity, original);
  EXPECT_EQ(CallsOf(Project().Samples), before);
}

// The dye options and the report's marker: a toggle clears it, Show Color keeps it.
TEST_F(AllelePage, DyeOptionsResetTheMarkerBox) {
  std::vector<ClSample*> opened;
  page_->OpenDefaultCharts(opened);
  TAlleleReportFrame& report = Report();
  ClLocus* d8 = Marker("D8S1179");
  const int index = Bar().cbMarker->findText("D8S1179");
  // Index 0 is the --None-- entry and a failed search gives -1, so a real marker must have an
  // index above 0.
  ASSERT_GT(index, 0);
  struct Case {
    const char* name;
    std::function<void(TAlleleToolBarFrame&)> act;
    bool reportKeepsMarker;
  };
  const std::vector<Case> cases = {
      {"a dye entry toggled", [](TAlleleToolBarFrame& b) { b.ToggleMenuOption(b.DyeEntry(1)); }, false},
      {"Show Color", [](TAlleleToolBarFrame& b) { b.tbShowColorClick(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case chooses the marker afresh, because the one before has put the box back to
    // --None--. The handler is then called directly, and the ASSERT makes sure the report has
    // taken the marker over.
    Bar().cbMarker->setCurrentIndex(index);
    Bar().cbMarkerChange();
    ASSERT_EQ(report.markerFilter, d8);
    c.act(Bar());
    EXPECT_EQ(Bar().cbMarker->currentIndex(), 0);
    EXPECT_EQ(Bar().GetSelectedMarker(), nullptr);
    // New dye flags show every marker in the report again (its filter goes in both cases);
    // only the toggle also takes the report's marker and the charts' marker away.
    EXPECT_EQ(report.markerFilter, nullptr);
    EXPECT_EQ(report.sortMarker, c.reportKeepsMarker ? d8 : nullptr);
    for (TAlleleChartFrame* chart : page_->AlleleCharts())
      EXPECT_EQ(chart->GetCurrentMarker(), c.reportKeepsMarker ? d8 : nullptr);
  }
}

TEST_F(AllelePage, MarkerBoxFollowsTheCurrentSettings) {
  // One entry for each marker of the panel plus --None--, so the marker at panel index 0 stands at
  // box index 1.
  ASSERT_EQ(Bar().cbMarker->count(), Project().Panel.Loci.GetCount() + 1);
  EXPECT_EQ(Bar().cbMarker->itemText(0), "--None--");
  EXPECT_EQ(Bar().cbMarker->itemText(1).toStdString(), Project().Panel.Loci.GetAt(0)->MarkerTitle);
  // Only the box is changed here, without its handler. UpdateToolBar fills the list anew and has
  // to find the old choice by its name.
  Bar().cbMarker->setCurrentIndex(Bar().cbMarker->findText("TPOX"));
  Bar().UpdateToolBar();
  EXPECT_EQ(Bar().cbMarker->currentText(), "TPOX") << "the selected marker's name is kept";
  EXPECT_EQ(Bar().GetSelectedMarker(), Marker("TPOX"));

  // The settings pointer is global, so it is kept and put back at the end; the page's TearDown and
  // the later tests still need it.
  St_ProjectSettings* saved = gCurrentSettings;
  gCurrentSettings = nullptr;
  Bar().UpdateToolBar();
  EXPECT_EQ(Bar().cbMarker->count(), 1) << "only --None-- without settings";
  EXPECT_EQ(Bar().GetSelectedMarker(), nullptr);
  gCurrentSettings = saved;
}

TEST_F(AllelePage, FixedYDisablesBothAutoFitItemsUntilReleased) {
  std::vector<ClSample*> opened;
  page_->OpenDefaultCharts(opened);
  Bar().miIsAutoYByAlleleClick();
  // The two auto fit items exclude each other, and the by-allele choice has to reach both
  // FragConfig and the chart controller, which are checked separately.
  EXPECT_TRUE(Bar().miIsAutoYByAllele->isChecked());
  EXPECT_FALSE(Bar().miIsAutoY->isChecked());
  EXPECT_TRUE(FragConfig.IsAutoYByAllele);
  EXPECT_TRUE(static_cast<ClTableChartController*>(page_->GetController())->IsAutoYByAllele());

  // The controls are found by their object names, so renaming them in the dialog breaks this
  // script. The check box is clicked, not set, which turns the fixed range on only because it is
  // off at this point.
  runner_.script([](QDialog& d) {
    d.findChild<QCheckBox*>("chkIsSetY")->click();
    d.findChild<QSpinBox*>("cseMaxY")->setValue(3000);
    return int(QDialog::Accepted);
  });
  Bar().miSetAxisClick();
  for (QAction* item : {Bar().miIsAutoY, Bar().miIsAutoYByAllele}) {
    SCOPED_TRACE(item->text().toStdString());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
  }
  EXPECT_FALSE(FragConfig.IsAutoYByAllele);
  EXPECT_FALSE(FragConfig.IsAutoScaleY);
  EXPECT_TRUE(FragConfig.IsFixedYRange);
  // The axis of a real chart is read as well, so a range that got no further than the
  // configuration would be noticed.
  EXPECT_DOUBLE_EQ(page_->GetChartAt(1)->Chart.leftAxis().max(), 3000);

  // The same click now finds the box checked and turns the fixed range off again.
  runner_.script([](QDialog& d) {
    d.findChild<QCheckBox*>("chkIsSetY")->click();
    return int(QDialog::Accepted);
  });
  Bar().miSetAxisClick();
  // Both items can be used again, but the by-allele mode that was on before the fixed range does
  // not return: the plain Auto Fit Y takes over.
  EXPECT_TRUE(Bar().miIsAutoY->isEnabled());
  EXPECT_TRUE(Bar().miIsAutoYByAllele->isEnabled());
  EXPECT_TRUE(Bar().miIsAutoY->isChecked()) << "Auto Fit Y back on after a fixed range";
  EXPECT_FALSE(FragConfig.IsFixedYRange);
  EXPECT_TRUE(FragConfig.IsAutoScaleY);

  // Auto Fit Y switches the by-allele mode off.
  Bar().miIsAutoYByAlleleClick();
  Bar().miIsAutoYClick();
  EXPECT_FALSE(Bar().miIsAutoYByAllele->isChecked());
  EXPECT_FALSE(static_cast<ClTableChartController*>(page_->GetController())->IsAutoYByAllele());
}

TEST_F(AllelePage, ChartTableSwitchCyclesTheDisplayMode) {
  std::vector<ClSample*> opened;
  page_->OpenDefaultCharts(opened);
  auto& controller = static_cast<ClTableChartController&>(*page_->GetController());
  std::vector<int> modes;
  // Four clicks for three modes, so the step from 2 back to 0 and the one after it are both
  // covered.
  for (int i = 0; i < 4; ++i) {
    Bar().tbShowChartTableClick();
    modes.push_back(controller.GetDisplayMode());
  }
  EXPECT_EQ(modes, (std::vector<int>{1, 2, 0, 1}));
  // The fourth click ends in mode 1, and each open chart must have followed the controller there.
  for (TAlleleChartFrame* chart : page_->AlleleCharts()) EXPECT_EQ(chart->GetViewMode(), 1);
}

}  // namespace
