// WalkDriver.cpp: a new user's road through the real program on a real X screen. This process
// runs the program's entry function with the launch argument from its own command line, in a
// private home, and acts only as a user does: actions and buttons by their object names, keys,
// clicks and typing; a robot answers each modal window after checking its caption and text.
// Usage: walk_driver <kit> <launch argument>; kit is "identifiler" or "cofiler".
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <qcustomplot.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleViewerFrame.h"
#include "alleles/TAlleleReportFrame.h"
#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/TDlgAlleleEditor.h"
#include "alleles/TReportFrame.h"
#include "charts/ClChartController.h"
#include "charts/TQcPlotFrame.h"
#include "charts/TSampleViewerFrame.h"
#include "core/AppFolders.h"
#include "core/ClFragConfig.h"
#include "model/ClProjectNavigator.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "shell/AllotraceMain.h"
#include "shell/TFrmMagic.h"
#include "shell/TFrmMain.h"
#include "ui/core/grid/grid_model.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/grid_view.h"
#include "walk/WalkRobot.h"

namespace {

namespace fs = std::filesystem;

QString record_note_caption;

// Every peak the plate calls, with its label and whether the user confirmed it.
std::string CallsOf(TFrmMain& main) {
  std::string out;
  ClProjectNavigator* navigator = main.CurrentNavigator();
  if (!navigator) return out;
  for (const ClSample* sample : navigator->Project.Samples.GetVector())
    for (const St_AllelePeak* peak : sample->AlleleData.AllelePeaks.GetVector())
      if (peak->IsCalled() && !peak->Deleted)
        out += sample->GetFileName() + " " + peak->MarkerName + " " + peak->AlleleName + " " +
               std::to_string(peak->Size) + "\n";
  // The plate's sample order is the navigator's; a reopened project may list them otherwise.
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  out.clear();
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

std::string DyeName(int dye) {
  return dye >= 0 && dye < kDyeCount ? DyeColorNames[dye] : "dye " + std::to_string(dye);
}

struct Kit {
  std::string name;
  std::string marker;
  std::string dataFolder;
  std::string panel;
  std::string sizeStandard;
  std::string dyeColor;
  int samples = 0;
};

Kit KitNamed(const std::string& name) {
  if (name == "cofiler") return {"cofiler", "D16S539", "osiris/cofiler-3100", "COfiler_v1", "GS500 ROX (75-500)", "Red", 0};
  return {"identifiler", "D8S1179", "osiris/identifiler-3100", "Identifiler_v1", "GS500 LIZ (75-500)", "Orange", 11};
}

std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A private home: the settings, logs and recent lists of this walk go nowhere else.
std::string MakeHome() {
  std::string pattern = (fs::temp_directory_path() / "allotrace-walk-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  const fs::path home = pattern;
  for (const char* sub : {".config", ".local/share", ".cache", ".local/state", "runtime", "work"})
    fs::create_directories(home / sub);
  fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
  return home;
}

template <typename T>
T* Child(QObject* parent, const char* name) {
  return parent ? parent->findChild<T*>(name) : nullptr;
}

QTreeWidgetItem* TopNode(QTreeWidget* tree, const QString& text) {
  if (!tree) return nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0).startsWith(text)) return tree->topLevelItem(i);
  // The steps may sit under a project node.
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
      if (tree->topLevelItem(i)->child(j)->text(0).startsWith(text)) return tree->topLevelItem(i)->child(j);
  return nullptr;
}

class Walk {
 public:
  Walk(Kit kit, std::string home, std::string out, std::string secret)
      : kit_(std::move(kit)),
        home_(std::move(home)),
        shots_(out + "/screenshots/walk" + (kit_.name == "identifiler" ? "" : "-" + kit_.name)),
        record_(shots_ + "/walk.txt"),
        secret_(std::move(secret)) {}

  // Before the main window shows: the start asks its questions from the show itself.
  void prepare() {
    desktopFiles_ = ui::services().files;
    files_ = std::make_unique<walk::ScriptedFiles>(desktopFiles_);
    ui::Services choosers;
    choosers.files = files_.get();
    ui::installServices(choosers);
    robot_ = std::make_unique<walk::Robot>();
    // The panel download of every start cannot reach the closed port of the launch address.
    robot_->expect({"Warning", "Server Fails to be connected.", [](QWidget& box) {
                      static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
                    }});
    // The walk is short; a hang must end it, not the CI job.
    QTimer::singleShot(240000, [this] {
      record_.check(false, "the walk did not end within 240 s");
      std::_Exit(1);
    });
  }

  void start(TFrmMain& main) {
    main_ = &main;
    QTimer::singleShot(0, [this] { run(); });
  }

  bool failed() const { return record_.failed(); }

 private:
  void check(bool ok, const std::string& what) { record_.check(ok, what); }

  void endStep() {
    for (const std::string& failure : robot_->takeFailures()) check(false, failure);
    check(robot_->idle(), "every expected window came up (" + std::to_string(robot_->pending()) + " left)");
    if (!robot_->idle()) robot_ = std::make_unique<walk::Robot>();
    record_.end(shots_);
  }

  QAction* action(const char* name) { return Child<QAction>(main_, name); }

  TFrmMagic* startPage() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "FrmMagic") return dynamic_cast<TFrmMagic*>(top);
    return nullptr;
  }

  QTreeWidget* tree() { return Child<QTreeWidget>(main_, "TreeView"); }

  void run() {
    stepStart();
    stepOpenData();
    stepRun();
    stepView();
    stepEdit();
    stepSave();
    stepReopen();
    stepReport();
    stepExit(!projectFile_.empty());
  }

  // 1. The program as it starts.
  void stepStart() {
    record_.begin("start");
    walk::waitFor([this] { return main_->isVisible(); });
    walk::settle(200);
    const QString caption = main_->windowTitle();
    check(caption == "Allotrace V1.2.6 - labuser", "caption \"" + caption.toStdString() + "\"");
    // A fresh settings file starts in the classic run method: no start page.
    TFrmMagic* page = startPage();
    check(page && !page->isVisible() && !action("actMagicWizard")->isVisible(),
          "fresh settings (run method Classic): the start page is not shown");
    check(robot_->seen().size() == 1, "one window came up at start: the panel download's warning");
    endStep();
  }

  // 2. "Open Data" on the start page, the kit's files chosen.
  void stepOpenData() {
    record_.begin("open-data");
    const std::vector<std::string> files = FilesOf(std::string(ALLOTRACE_TEST_DATA) + "/" + kit_.dataFolder);
    if (kit_.samples == 0) kit_.samples = static_cast<int>(files.size());
    files_->queueOpen(files);
    chosen_ = files;
    robot_->expect({"Open Data Files", "", [](QWidget& dialog) {
                      Child<QPushButton>(&dialog, "btnAdd")->click();
                      Child<QPushButton>(&dialog, "btnOk")->click();
                    }});
    QAction* openData = action("actOpenData");
    check(openData && openData->isEnabled(), "\"&Open Data\" is enabled");
    if (openData) openData->trigger();
    walk::settle(100);
    QTreeWidgetItem* raw = TopNode(tree(), "Raw Data");
    check(raw && raw->childCount() == kit_.samples,
          std::to_string(kit_.samples) + " samples under \"Raw Data\" (" + std::to_string(raw ? raw->childCount() : -1) +
              ")");
    check(main_->ViewState() == 0, "view state 0 (" + std::to_string(main_->ViewState()) + ")");
    QWidget* gel = Child<QWidget>(main_, "pnSampleView");
    check(gel && gel->isVisible(), "the raw page is shown");
    std::vector<ClSample*> charts;
    TSampleViewerFrame* rawPage = rawViewer();
    if (rawPage) rawPage->GetChartSamples(charts);
    check(!charts.empty(), "the first raw charts are open (" + std::to_string(charts.size()) + ")");
    std::string names;
    for (ClSample* sample : charts) names += ' ' + sample->GetFileName();
    record_.note("raw charts open:" + names);
    // The first chart is the first file the user chose.
    check(!charts.empty() && !files.empty() && charts.front()->GetFileName() == fs::path(files.front()).filename().string(),
          "the first raw chart is the first file's");
    checkGelRows(files);
    TQcPlotFrame* gelFrame = rawPage ? Child<TQcPlotFrame>(rawPage, "QcPlot") : nullptr;
    record_.note(std::string("the gel is ") + (gelFrame && gelFrame->isVisible() ? "shown" : "hidden") +
                 " (\"Show Gel Image\" " + (action("actShowGelImage")->isChecked() ? "on" : "off") + ")");
    endStep();
  }

  // The raw page: the shown sample viewer of the "Raw Data" step.
  TSampleViewerFrame* rawViewer() {
    for (TSampleViewerFrame* viewer : main_->findChildren<TSampleViewerFrame*>("SampleViewerFrame"))
      if (viewer->isVisible()) return viewer;
    return nullptr;
  }

  // The raw page's gel: one row per chosen file, in the order chosen, named by the file.
  void checkGelRows(const std::vector<std::string>& files) {
    TSampleViewerFrame* page = rawViewer();
    TQcPlotFrame* gel = page ? Child<TQcPlotFrame>(page, "QcPlot") : nullptr;
    check(gel != nullptr, "the raw page has its gel");
    if (!gel) return;
    const ClQcGelImage& rows = gel->Rows();
    bool named = rows.GetRowCount() == int(files.size());
    for (int r = 0; named && r < rows.GetRowCount(); ++r)
      named = rows.NameAt(r) == fs::path(files[size_t(r)]).filename().string();
    check(rows.GetRowCount() == kit_.samples && named,
          "the gel has " + std::to_string(kit_.samples) + " rows, one per file in the order chosen (" +
              std::to_string(rows.GetRowCount()) + ")");
  }

  // 3. Run (F5) through the Run Wizard.
  void stepRun() {
    record_.begin("run");
    const Kit kit = kit_;
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> okClicked, finishSeen;
    robot_->expect({"Run Wizard", "", [kit, &okClicked](QWidget& dialog) {
                      for (auto [name, text] : {std::pair{"cbPanels", kit.panel}, std::pair{"cbSizeStds", kit.sizeStandard},
                                                std::pair{"cbStdColor", kit.dyeColor}}) {
                        auto* box = Child<QComboBox>(&dialog, name);
                        if (box) box->setCurrentIndex(box->findText(QString::fromStdString(text)));
                      }
                      auto* next = Child<QPushButton>(&dialog, "btnNext");
                      next->click();
                      next->click();
                      if (next->text() == "&Ok") {
                        okClicked = Clock::now();
                        next->click();
                      }
                    }});
    QString events;
    robot_->expect({"", "", [&events, &finishSeen](QWidget& progress) {
                      finishSeen = Clock::now();
                      if (auto* box = Child<QTextEdit>(&progress, "reEvents")) events = box->toPlainText();
                      record_note_caption = progress.windowTitle();
                      Child<QPushButton>(&progress, "btnCancel")->click();
                    },
                    "ProgressDlg"});
    main_->activateWindow();
    walk::waitFor([this] { return QApplication::activeWindow() == main_; }, 2000);
    const auto started = std::chrono::steady_clock::now();
    QTest::keyClick(main_, Qt::Key_F5);
    if (robot_->pending() > 1) {
      record_.note("F5 did not reach the main window; \"&Run\" triggered instead");
      action("actRun")->trigger();
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    record_.note("F5 to the progress window closed took " + std::to_string(ms) +
                 " ms of wall time (the wizard and the robot's answers included)");
    if (okClicked && finishSeen) {
      const auto run = std::chrono::duration_cast<std::chrono::milliseconds>(*finishSeen - *okClicked).count();
      record_.timing("the run (\"&Ok\" to the progress window's end, seen within 40 ms)", run);
    } else {
      check(false, "the run was timed from \"&Ok\" to the progress window's end");
    }
    const QString text = events;
    record_.note("progress window \"" + record_note_caption.toStdString() + "\": " + text.toStdString());
    int completed = 0, failedSizing = 0;
    for (const QString& line : text.split('\n')) {
      if (line.trimmed().endsWith("...Completed.")) ++completed;
      if (line.contains("Size Call Failed")) ++failedSizing;
    }
    record_.note("progress: " + std::to_string(completed) + " lines \"...Completed.\", " +
                 std::to_string(failedSizing) + " \"Size Call Failed\"");
    check(completed + failedSizing >= kit_.samples, "every sample's line ends in \"...Completed.\" or says "
                                                    "\"Size Call Failed\"");
    check(text.contains("Analysis Time: "), "\"Analysis Time: \" is shown");
    if (failedSizing > 0)
      check(text.contains(QString::number(failedSizing)), "the failed size calls are counted in the summary");
    QTreeWidgetItem* calls = TopNode(tree(), "Allele Call");
    check(calls && calls->childCount() == kit_.samples,
          "\"Allele Call\" holds " + std::to_string(kit_.samples) + " nodes (" +
              std::to_string(calls ? calls->childCount() : -1) + ")");
    bool images = calls != nullptr;
    for (int i = 0; calls && i < calls->childCount(); ++i) images = images && !calls->child(i)->icon(0).isNull();
    check(images, "every \"Allele Call\" node has its score image");
    check(action("actShowReport")->isChecked(), "the report is on");
    check(main_->ViewState() == 1, "view state 1 (" + std::to_string(main_->ViewState()) + ")");
    endStep();
  }

  // Clicks a navigator node as the mouse does. A node under a collapsed branch is laid out only
  // after the branch opens, so its rectangle is read once the tree has settled.
  bool clickNode(QTreeWidgetItem* item, bool twice = false) {
    QTreeWidget* view = tree();
    if (!view || !item) return false;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
    view->scrollToItem(item);
    walk::settle(50);
    const QRect rect = view->visualItemRect(item);
    if (!rect.isValid()) return false;
    // The row runs past the narrow tree's right edge: click on the node's text, where a user does.
    const QPoint at(rect.left() + std::min(30, rect.width() / 2), rect.center().y());
    if (!view->viewport()->rect().contains(at)) return false;
    // A double click reaches the tree as the press and release of a first click, then the second.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    return true;
  }

  // 4. View: the raw page with the gel off and on, the allele page, the marker D8S1179.
  void stepView() {
    record_.begin("view");
    check(clickNode(TopNode(tree(), "Raw Data")), "clicked \"Raw Data\"");
    walk::settle(50);
    QAction* gel = action("actShowGelImage");
    const bool gelBefore = gel->isChecked();
    QAbstractButton* button = nullptr;
    if (auto* bar = Child<QToolBar>(main_, "ToolBar")) button = qobject_cast<QAbstractButton*>(bar->widgetForAction(gel));
    auto press = [&] {
      if (button)
        button->click();
      else
        gel->trigger();
      walk::settle(50);
    };
    press();
    check(gel->isChecked() != gelBefore, std::string("\"Show Gel Image\" ") + (gel->isChecked() ? "on" : "off"));
    press();
    check(gel->isChecked() == gelBefore, std::string("\"Show Gel Image\" ") + (gel->isChecked() ? "on" : "off"));
    if (!gel->isChecked()) press();
    // Shown, the gel is the user's to see: its rows and a painted image with more than one colour.
    TSampleViewerFrame* rawPage = rawViewer();
    TQcPlotFrame* gelFrame = rawPage ? Child<TQcPlotFrame>(rawPage, "QcPlot") : nullptr;
    check(gel->isChecked() && gelFrame && gelFrame->isVisible(),
          std::string("with \"Show Gel Image\" ") + (gel->isChecked() ? "on" : "off") + " the raw page shows its gel (" +
              (!gelFrame ? "none" : gelFrame->isVisible() ? "shown" : "hidden") + ")");
    checkGelRows(chosen_);
    if (gelFrame) {
      walk::waitFor([&] { return !gelFrame->LastImage().image.isNull(); }, 2000);
      const ui::RgbImage& image = gelFrame->LastImage().image;
      std::set<uint32_t> colours;
      for (size_t i = 0; i < image.pixels.size() && colours.size() < 2; ++i) colours.insert(image.pixels[i]);
      check(!image.isNull() && colours.size() > 1, "the gel is painted: " + std::to_string(image.w) + " x " +
                                                       std::to_string(image.h) + " px, not one colour");
    }

    QTreeWidgetItem* calls = TopNode(tree(), "Allele Call");
    const auto clicked = std::chrono::steady_clock::now();
    check(clickNode(calls), "clicked \"Allele Call\"");
    QWidget* page = nullptr;
    const bool shown = walk::waitFor([&] {
      page = Child<QWidget>(main_, "AlleleViewerFrame");
      return page && page->isVisible();
    });
    const auto visible =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked).count();
    // Shown means painted: the queued replots run, the page paints, and once more for what the
    // first paint queued (the charts' scaling after their first draw).
    for (int round = 0; shown && round < 2; ++round) {
      QCoreApplication::sendPostedEvents();
      page->repaint();
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked).count();
    check(shown, "the allele page is shown");
    record_.note("the allele page was visible " + std::to_string(visible) + " ms and painted " + std::to_string(ms) +
                 " ms after the click");
    record_.timing("showing the allele page (click to painted)", ms);
    auto* viewer = dynamic_cast<TAlleleViewerFrame*>(page);
    std::vector<ClSample*> open;
    if (viewer) viewer->GetChartSamples(open);
    std::string first = open.empty() ? std::string() : open[0]->GetFileName();
    std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
    check(first.find("ladder") != std::string::npos, "the ladder's chart first: \"" + first + "\"");
    for (TAlleleChartFrame* chart : viewer ? viewer->AlleleCharts() : std::vector<TAlleleChartFrame*>{}) {
      auto* sample = static_cast<ClSample*>(chart->GetDataItem());
      if (!sample || !sample->Panel) continue;
      const std::string name = sample->GetFileName();
      // Every dye of the panel's markers gets its row of bars; each of its markers has bins to tick.
      std::set<int> panelDyes, barDyes;
      bool bins = true;
      for (ClLocus* locus : sample->Panel->Loci.GetVector()) {
        panelDyes.insert(locus->DyeIndex);
        float low = 0, high = 0;
        bins = bins && locus->GetAlleleExtent(low, high);
      }
      chart->GetMarkerDyes(&barDyes);
      const St_AlleleChartScene scene = chart->BuildScene();
      check(!panelDyes.empty() && barDyes == panelDyes && scene.ShowMarkers,
            name + ": marker bars in every dye of the panel (" + std::to_string(barDyes.size()) + " of " +
                std::to_string(panelDyes.size()) + ")");
      check(bins && scene.ShowBins, name + ": bin ticks for every marker");
      std::set<int> labelDyes;
      for (const St_AllelePeakRect& rect : chart->GetLabelRects())
        if (rect.Peak && !rect.Rects.empty()) labelDyes.insert(rect.Peak->Dye);
      record_.note(name + ": allele labels drawn in " + std::to_string(labelDyes.size()) + " of " +
                   std::to_string(panelDyes.size()) + " dyes");
      // Without "show every allele label" the band under the plot labels the first shown dye
      // that has peaks, and no other.
      record_.note(std::string("show every allele label: ") + (FragConfig.IsShowAllAlleleLabels ? "on" : "off"));
      // What each dye of the chart shows, for the reader of this record: bars, bins, calls, labels.
      for (int dye : panelDyes) {
        int markers = 0, bins = 0, calls = 0, labels = 0;
        for (ClLocus* locus : sample->Panel->Loci.GetVector())
          if (locus->DyeIndex == dye) {
            ++markers;
            bins += locus->GetCount();
          }
        for (const St_AllelePeak* p : sample->AlleleData.ShownPeaks)
          if (p->Dye == dye && p->IsCalled() && !p->Deleted) ++calls;
        for (const St_AllelePeakRect& rect : chart->GetLabelRects())
          if (rect.Peak && rect.Peak->Dye == dye && !rect.Rects.empty()) ++labels;
        const bool shown = dye >= 0 && dye < St_AlleleChartScene::kDyeSlots && scene.DyeShown[dye];
        record_.note(name + " dye " + std::to_string(dye) + " (" + DyeName(dye) + (shown ? ", shown" : ", hidden") +
                     "): " + std::to_string(markers) + " markers, bars " + (barDyes.count(dye) ? "drawn" : "missing") +
                     ", " + std::to_string(bins) + " bins, " + std::to_string(calls) + " called peaks, " +
                     std::to_string(labels) + " labels");
      }
    }
    if (QComboBox* marker = markerBox()) {
      std::string items;
      for (int i = 0; i < marker->count(); ++i) items += " " + marker->itemText(i).toStdString();
      record_.note("\"Marker:\" lists" + items);
    }
    chooseMarker(kit_.marker);
    ClLocus* locus = nullptr;
    if (!open.empty() && open[0]->Panel)
      for (ClLocus* l : open[0]->Panel->Loci.GetVector())
        if (kit_.marker == l->MarkerTitle) locus = l;
    check(locus != nullptr, "the panel holds " + kit_.marker);
    if (viewer && locus) {
      const std::vector<int> dyes = viewer->GetController()->GetVisibleDyes(open[0]->GetDyeCount());
      check(dyes == std::vector<int>{0}, "blue only (" + std::to_string(dyes.size()) + " dyes shown)");
      for (TAlleleChartFrame* chart : viewer->AlleleCharts()) {
        const ui::ChartAxis& x = chart->Chart.axis(chart->HorizontalAxis());
        check(std::abs(x.min() - (locus->LowerBoundary - 5)) < 0.01 && std::abs(x.max() - (locus->UpperBoundary + 5)) < 0.01,
              static_cast<ClSample*>(chart->GetDataItem())->GetFileName() + ": X " + std::to_string(x.min()) + " to " +
                  std::to_string(x.max()) + " is the marker's bounds +/- 5 bp");
      }
    }
    endStep();
  }

  // The report's cells of the row that names the sample, joined by tabs.
  static std::string ReportRowOf(const std::string& sampleName) {
    TReportFrame* report = TReportFrame::Active();
    if (!report) return {};
    const ui::GridModel& m = report->grdReport->model();
    std::string lowerName = sampleName;
    std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string cells;
    for (int r = 0; r < m.rowCount(); ++r) {
      std::string row;
      bool named = false;
      for (int c = 0; c < m.colCount(); ++c) {
        std::string cell = m.cell(c, r);
        row += cell + "\t";
        std::transform(cell.begin(), cell.end(), cell.begin(), [](unsigned char ch) { return std::tolower(ch); });
        named = named || cell == lowerName;
      }
      if (named) cells += row + "\n";
    }
    return cells;
  }

  // Where a peak is drawn in its chart's view: its size on X, half its height on Y.
  static QPoint PixelOf(TAlleleChartFrame& chart, const St_AllelePeak& peak) {
    chart.Chart.prepare();
    const int x = chart.MouseView().SizeToPixel(peak.Size);
    const int y = int(chart.Chart.toPixel(ui::AxisId::Left, peak.Height * 0.5));
    return {x, y};
  }

  // Whether the sample calls the marker, and every peak shown within the marker's bounds.
  void recordPeaksIn(ClSample& sample, const std::string& marker, size_t called) {
    ClLocus* locus = sample.Panel ? sample.Panel->FindLocus(marker.c_str(), -1) : nullptr;
    std::string peaks;
    for (const St_AllelePeak* p : sample.AlleleData.ShownPeaks) {
      const bool named = marker == p->MarkerName;
      const bool inside = locus && p->Dye == locus->DyeIndex && p->Size >= locus->LowerBoundary &&
                          p->Size <= locus->UpperBoundary;
      if (!named && !inside) continue;
      peaks += std::string(" ") + (p->AlleleName[0] ? p->AlleleName : "(no allele)") + "@" + p->GetSizeText() + "bp " +
               PeakQualityName(p->GetQuality()) + (p->Deleted ? " deleted" : "");
    }
    record_.note(sample.GetFileName() + " " + marker + ": " + (called ? "has " : "has no ") + "called peaks (" +
                 std::to_string(called) + "); peaks within its bounds:" + (peaks.empty() ? " none" : peaks));
  }

  // 5. Edit in the positive control's chart: a called peak relabelled through Edit Allele, a
  // second deleted and restored, a Check peak confirmed.
  void stepEdit() {
    record_.begin("edit");
    ClProjectNavigator* navigator = main_->CurrentNavigator();
    ClSample* control = nullptr;
    for (ClSample* sample : navigator ? navigator->Project.Samples.GetVector() : std::vector<ClSample*>{}) {
      std::string name = sample->GetFileName();
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      if (name.find("positive_control") != std::string::npos) control = sample;
    }
    check(control != nullptr, "the plate holds a positive control");
    QTreeWidgetItem* calls = TopNode(tree(), "Allele Call");
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; calls && control && i < calls->childCount(); ++i)
      if (calls->child(i)->text(0).toStdString() == control->GetFileName()) node = calls->child(i);
    // A click selects the node; a double click opens its chart.
    check(clickNode(node, true), "double-clicked the positive control's node under \"Allele Call\"");
    auto* viewer = dynamic_cast<TAlleleViewerFrame*>(Child<QWidget>(main_, "AlleleViewerFrame"));
    TAlleleChartFrame* chart = nullptr;
    walk::waitFor([&] {
      chart = viewer && control ? dynamic_cast<TAlleleChartFrame*>(viewer->FindChartOf(control)) : nullptr;
      return chart && chart->isVisible();
    }, 3000);
    check(chart && chart->isVisible(), "the positive control's chart is shown");
    if (!chart || !control) return endStep();

    // The kit's marker when the control has a called peak there, else the first marker that has.
    auto calledIn = [&](const std::string& marker) {
      std::vector<St_AllelePeak*> peaks;
      for (St_AllelePeak* p : control->AlleleData.ShownPeaks)
        if (p->IsCalled() && !p->Deleted && marker == p->MarkerName) peaks.push_back(p);
      std::sort(peaks.begin(), peaks.end(), [](auto* a, auto* b) { return a->Size < b->Size; });
      return peaks;
    };
    recordPeaksIn(*control, kit_.marker, calledIn(kit_.marker).size());
    std::string marker = kit_.marker;
    if (calledIn(marker).empty())
      for (ClLocus* locus : control->Panel ? control->Panel->Loci.GetVector() : std::vector<ClLocus*>{})
        if (marker == kit_.marker && calledIn(locus->MarkerTitle).size() >= 2)
          marker = locus->MarkerTitle;
    if (marker != kit_.marker) {
      record_.note("the control calls no peak in " + kit_.marker + "; the edits are made in " + marker);
      chooseMarker(marker);
    }
    std::vector<St_AllelePeak*> called = calledIn(marker);
    check(!called.empty(), "the control has a called peak in " + marker + " (" + std::to_string(called.size()) + ")");
    if (called.empty()) return endStep();
    // Test events go to the widget named, not to the child under the point: name the plot itself.
    QWidget* view = chart->ChartControl() && chart->ChartControl()->view() ? chart->ChartControl()->view()->plot() : nullptr;
    check(view != nullptr, "the chart has its view");
    if (!view) return endStep();

    // A click on the peak selects it in the chart and the report.
    St_AllelePeak* peak = called.front();
    const std::string oldLabel = peak->AlleleName;
    QTest::mouseClick(view, Qt::LeftButton, {}, PixelOf(*chart, *peak));
    walk::settle(50);
    check(chart->GetSelectedPeaks() == std::vector<St_AllelePeak*>{peak},
          "the click selects " + marker + " " + oldLabel + " in the chart");
    TReportFrame* report = TReportFrame::Active();
    std::string currentRow;
    if (report) {
      const ui::GridModel& m = report->grdReport->model();
      for (int c = 0; c < m.colCount(); ++c) currentRow += m.cell(c, m.current().row) + "\t";
    }
    check(currentRow.find(control->GetFileName()) != std::string::npos,
          "the report's current row is the control's: \"" + currentRow + "\"");

    // A double click opens Edit Allele; the neighbouring label is chosen.
    std::string newLabel;
    robot_->expect({"Edit Allele", "", [&newLabel](QWidget& dialog) {
                      auto& editor = static_cast<TDlgAlleleEditor&>(dialog);
                      const int at = editor.cbLabels->currentIndex();
                      editor.cbLabels->setCurrentIndex(at > 0 ? at - 1 : at + 1);
                      newLabel = editor.cbLabels->currentText().toStdString();
                      editor.btnOk->click();
                    }});
    QTest::mouseDClick(view, Qt::LeftButton, {}, PixelOf(*chart, *peak));
    walk::settle(50);
    check(!newLabel.empty() && newLabel != oldLabel && peak->AlleleName == newLabel,
          "Edit Allele relabels " + oldLabel + " as " + newLabel);
    check(ReportRowOf(control->GetFileName()).find(newLabel) != std::string::npos,
          "the report's row of the control shows " + newLabel);
    check(navigator->Project.IsModified, "the project is modified");
    editedLabel_ = newLabel;
    editedMarker_ = marker;

    // Delete a second peak, then Shift+Delete brings it back.
    St_AllelePeak* second = called.size() > 1 ? called.back() : peak;
    QTest::mouseClick(view, Qt::LeftButton, {}, PixelOf(*chart, *second));
    walk::settle(30);
    QTest::keyClick(view, Qt::Key_Delete);
    walk::settle(30);
    check(second->Deleted, "Delete deletes " + marker + " " + second->AlleleName);
    QTest::mouseClick(view, Qt::LeftButton, {}, PixelOf(*chart, *second));
    walk::settle(30);
    QTest::keyClick(view, Qt::Key_Delete, Qt::ShiftModifier);
    walk::settle(30);
    check(!second->Deleted, "Shift+Delete restores it");

    // "Confirm" on a Check peak: the control's first, else another sample's, whose chart is opened.
    St_AllelePeak* doubtful = nullptr;
    ClSample* holder = nullptr;
    std::vector<ClSample*> order{control};
    for (ClSample* sample : navigator->Project.Samples.GetVector())
      if (sample != control) order.push_back(sample);
    for (ClSample* sample : order)
      for (St_AllelePeak* p : sample->AlleleData.ShownPeaks)
        if (!doubtful && p->IsCalled() && !p->Deleted && p->GetQuality() == PeakCheck) {
          doubtful = p;
          holder = sample;
        }
    if (!doubtful) {
      record_.note("no sample has a Check peak; \"Confirm\" is not walked");
      return endStep();
    }
    TAlleleChartFrame* target = chart;
    if (holder != control) {
      QTreeWidgetItem* other = nullptr;
      for (int i = 0; calls && i < calls->childCount(); ++i)
        if (calls->child(i)->text(0).toStdString() == holder->GetFileName()) other = calls->child(i);
      check(clickNode(other, true), "double-clicked " + holder->GetFileName() + ", which has a Check peak");
      walk::waitFor([&] {
        target = dynamic_cast<TAlleleChartFrame*>(viewer->FindChartOf(holder));
        return target && target->isVisible();
      }, 3000);
    }
    check(target != nullptr, holder->GetFileName() + "'s chart is shown");
    if (!target) return endStep();
    if (marker != doubtful->MarkerName) chooseMarker(doubtful->MarkerName);
    QWidget* plot = target->ChartControl() && target->ChartControl()->view() ? target->ChartControl()->view()->plot() : nullptr;
    if (plot) {
      QTest::mouseClick(plot, Qt::LeftButton, {}, PixelOf(*target, *doubtful));
      walk::settle(30);
    }
    check(target->GetSelectedPeaks() == std::vector<St_AllelePeak*>{doubtful},
          std::string("the Check peak ") + doubtful->MarkerName + " " + doubtful->AlleleName + " is selected");
    // Ctrl+M, the shortcut the pop-up's "Confirm" shows.
    if (plot) QTest::keyClick(plot, Qt::Key_M, Qt::ControlModifier);
    walk::settle(30);
    check(doubtful->GetQuality() == PeakPass, std::string("confirmed: ") + PeakQualityName(doubtful->GetQuality()));
    confirmedSample_ = holder->GetFileName();
    confirmed_ = std::string(doubtful->MarkerName) + " " + doubtful->AlleleName;
    endStep();
  }

  QComboBox* markerBox() {
    QComboBox* marker = nullptr;
    for (auto* box : main_->findChildren<QComboBox*>("cbMarker"))
      if (box->isVisible()) marker = box;
    return marker;
  }

  // Picks a marker in "Marker:" as the keyboard does: each arrow press is a choice the frame acts on.
  void chooseMarker(const std::string& name) {
    QComboBox* marker = markerBox();
    const QString wanted = QString::fromStdString(name);
    check(marker && marker->findText(wanted) >= 0, "\"Marker:\" offers " + name);
    if (!marker || marker->findText(wanted) < 0) return;
    marker->setFocus();
    for (int i = 0; i < marker->count() && marker->currentText() != wanted; ++i)
      QTest::keyClick(marker, marker->currentIndex() < marker->findText(wanted) ? Qt::Key_Down : Qt::Key_Up);
    walk::settle(50);
    check(marker->currentText() == wanted, "\"Marker:\" shows " + marker->currentText().toStdString());
  }

  // 6. Save (Ctrl+S) as <tmp>/plate1.KVF.
  void stepSave() {
    record_.begin("save");
    projectFile_ = (fs::path(home_) / "work" / "plate1.KVF").string();
    files_->queueSave(projectFile_);
    callsBeforeSave_ = CallsOf(*main_);
    main_->activateWindow();
    walk::waitFor([this] { return QApplication::activeWindow() == main_; }, 2000);
    QTest::keyClick(main_, Qt::Key_S, Qt::ControlModifier);
    if (!fs::exists(projectFile_)) {
      record_.note("Ctrl+S did not reach the main window; \"&Save Project\" triggered instead");
      action("actSaveProject")->trigger();
    }
    check(fs::exists(projectFile_) && fs::file_size(projectFile_) > 0, "the file exists: " + projectFile_);
    walk::settle(50);
    const QString caption = main_->windowTitle();
    check(caption.contains("plate1.KVF"), "the caption names it: \"" + caption.toStdString() + "\"");
    endStep();
  }

  // 7. "&Close All", then "Reopen Project" > "1 <tmp>/plate1.KVF".
  void stepReopen() {
    record_.begin("reopen");
    action("actCloseAll")->trigger();
    walk::settle(50);
    check(main_->CurrentNavigator() == nullptr, "the project is closed, with no save question before");
    QAction* recent = action("mnuRecentProject1");
    const QString text = recent ? recent->text() : QString();
    check(recent && recent->isVisible() && text.endsWith("plate1.KVF") && text.startsWith("1 "),
          "\"Reopen Project\" offers \"" + text.toStdString() + "\"");
    if (recent) recent->trigger();
    walk::settle(100);
    check(main_->CurrentNavigator() != nullptr, "the project is open again");
    const std::string calls = CallsOf(*main_);
    check(!calls.empty() && calls == callsBeforeSave_, "every call equals the one before saving");
    if (calls != callsBeforeSave_) {
      std::istringstream before(callsBeforeSave_), after(calls);
      std::vector<std::string> a, b;
      for (std::string line; std::getline(before, line);) a.push_back(line);
      for (std::string line; std::getline(after, line);) b.push_back(line);
      std::vector<std::string> gone, added;
      std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
      std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
      for (const std::string& line : gone) record_.note("before saving only: " + line);
      for (const std::string& line : added) record_.note("after reopening only: " + line);
    }
    if (!editedLabel_.empty()) {
      const std::string edited = editedMarker_ + " " + editedLabel_;
      bool labelBack = false, confirmBack = confirmed_.empty();
      for (const ClSample* sample : main_->CurrentNavigator() ? main_->CurrentNavigator()->Project.Samples.GetVector()
                                                              : std::vector<ClSample*>{}) {
        std::string name = sample->GetFileName();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool isControl = name.find("positive_control") != std::string::npos;
        for (const St_AllelePeak* p : sample->AlleleData.AllelePeaks.GetVector()) {
          const std::string call = std::string(p->MarkerName) + " " + p->AlleleName;
          labelBack = labelBack || (isControl && call == edited && !p->Deleted);
          confirmBack = confirmBack || (sample->GetFileName() == confirmedSample_ && call == confirmed_ && p->Confirmed &&
                                        p->GetQuality() == PeakPass);
        }
      }
      check(labelBack, "the edited label is back: " + edited);
      if (confirmed_.empty())
        record_.note("no peak was confirmed before saving");
      else
        check(confirmBack, "the confirmation is back: " + confirmedSample_ + " " + confirmed_);
    }
    check(main_->ViewState() == 1, "view state 1 (" + std::to_string(main_->ViewState()) + ")");
    endStep();
  }

  // 8. "Save Report" as <tmp>/plate1_AlleleReport.txt.
  void stepReport() {
    record_.begin("report");
    // Each style through "Report Settings", vertical too where the dialog offers it; Marker
    // Table last, the style the report is saved in.
    auto* report = dynamic_cast<TAlleleReportFrame*>(TReportFrame::Active());
    check(report != nullptr, "the allele report is active");
    const std::vector<std::pair<int, bool>> styles = {{StyleAlleleList, false}, {StylePeakTable, false},
                                                       {StyleAlleleCount, false}, {StyleAlleleCount, true},
                                                       {StyleMarkerTable, true}, {StyleMarkerTable, false}};
    for (auto [style, vertical] : styles) {
      if (!report) break;
      bool offered = true;
      robot_->expect({"Allele Report Settings", "", [style, vertical, &offered](QWidget& dialog) {
                        auto& d = static_cast<TAlleleReportSettingDlg&>(dialog);
                        d.rgReportStyleItems[style]->click();
                        QRadioButton* orientation = vertical ? d.rdVertical : d.rdHorizontal;
                        offered = orientation->isEnabled();
                        if (offered) orientation->click();
                        d.Button1->click();
                      }});
      report->spbReportSetting->click();
      walk::settle(50);
      const std::string name = AlleleReportStyleNames[style];
      if (vertical && !offered) {
        record_.note(name + ": the dialog offers no vertical table");
        continue;
      }
      const ui::GridModel& m = report->grdReport->model();
      check(report->reportSettings.style == style && report->reportSettings.IsVertical == vertical &&
                m.rowCount() > 1 && m.colCount() > 1,
            name + (vertical ? " vertical" : "") + " is shown: " + std::to_string(m.colCount()) + " x " +
                std::to_string(m.rowCount()) + " cells");
    }
    const std::string file = (fs::path(home_) / "work" / "plate1_AlleleReport.txt").string();
    files_->queueSave(file);
    QPushButton* save = nullptr;
    for (auto* button : main_->findChildren<QPushButton*>("sbSaveReport"))
      if (button->isVisible()) save = button;
    QAbstractButton* any = save;
    if (!any)
      for (auto* button : main_->findChildren<QAbstractButton*>("sbSaveReport"))
        if (button->isVisible()) any = button;
    check(any != nullptr, "\"Save Report\" is shown");
    if (any) any->click();
    walk::settle(50);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    check(!bytes.empty(), "the report file exists: " + file);
    size_t lines = 0, bare = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '\n') {
        ++lines;
        if (i == 0 || bytes[i - 1] != '\r') ++bare;
      }
    record_.note(std::to_string(lines) + " lines");
    check(lines > 0 && bare == 0, "every line ends in CR LF");
    const size_t user = bytes.find("User: labuser"), style = bytes.find("Report Style: ");
    check(user != std::string::npos && style != std::string::npos && user < style,
          "the header names \"User: labuser\" before \"Report Style: \"");
    // The kits name their control files in either case.
    std::string lower = bytes;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    check(lower.find("positive_control") != std::string::npos, "the positive control has its row");
    if (!editedLabel_.empty()) {
      std::string row;
      std::istringstream lines(bytes);
      for (std::string line; std::getline(lines, line);) {
        std::string l = line;
        std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return std::tolower(c); });
        if (l.find("positive_control") != std::string::npos) row += line;
      }
      check(row.find(editedLabel_) != std::string::npos, "the control's row holds the edited allele " + editedLabel_);
    }
    endStep();
  }

  // Every text the program's widgets show: captions, labels, fields, buttons, lists and trees.
  static std::string WindowTexts() {
    std::string out;
    auto add = [&out](const QString& text) { out += text.toStdString() + "\n"; };
    for (QWidget* w : QApplication::allWidgets()) {
      add(w->windowTitle());
      add(w->toolTip());
      if (auto* label = qobject_cast<QLabel*>(w)) add(label->text());
      if (auto* edit = qobject_cast<QLineEdit*>(w)) add(edit->text());
      if (auto* button = qobject_cast<QAbstractButton*>(w)) add(button->text());
      if (auto* text = qobject_cast<QTextEdit*>(w)) add(text->toPlainText());
      if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) add(plain->toPlainText());
      if (auto* box = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < box->count(); ++i) add(box->itemText(i));
      if (auto* tree = qobject_cast<QTreeWidget*>(w))
        for (QTreeWidgetItemIterator it(tree); *it; ++it) add((*it)->text(0));
    }
    return out;
  }

  // 9. "E&xit": the program ends.
  void stepExit(bool saved) {
    record_.begin("exit");
    if (!saved) {
      // The walk ended before the project was saved: the user declines the save question.
      robot_->expect({"*", "", [this](QWidget& box) {
                        record_.note("at exit: \"" + box.windowTitle().toStdString() + "\" " +
                                     static_cast<QMessageBox&>(box).text().toStdString());
                        static_cast<QMessageBox&>(box).button(QMessageBox::No)->click();
                      }});
    }
    exitAsked_ = fs::file_time_type::clock::now();
    const std::string shown = WindowTexts();
    record_.note(std::to_string(shown.size()) + " characters of window text read");
    check(!secret_.empty() && shown.find(secret_) == std::string::npos, "the secret is in no window text");
    record_.end(shots_);
    action("actExit")->trigger();
  }

 public:
  // After the program has ended: what the exit left.
  void afterExit(int result) {
    record_.begin("after-exit");
    for (const std::string& failure : robot_->takeFailures()) check(false, failure);
    check(robot_->idle(), "every expected window came up at exit");
    check(result == 0, "the program returned 0 (" + std::to_string(result) + ")");
    // The credential must not be left where another local user or a later reader finds it.
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    const std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    check(!secret_.empty() && args.find(secret_) == std::string::npos, "the secret is not in /proc/<pid>/cmdline");
    int files = 0;
    std::string holders;
    for (const auto& entry : fs::recursive_directory_iterator(home_)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (bytes.find(secret_) != std::string::npos) holders += " " + entry.path().string();
    }
    record_.note(std::to_string(files) + " files written in the private home");
    const std::string ini = ClFragConfig::IniFilePath();
    std::error_code error;
    const bool written = !ini.empty() && fs::exists(ini, error) && fs::last_write_time(ini, error) >= exitAsked_;
    check(written && ini.rfind(home_, 0) == 0, "the settings file is written at exit: " + ini);
    check(holders.empty(), "the secret is in no file of the private home (settings, logs, projects, reports)" + holders);
    record_.finish();
  }

  Kit kit_;
  std::string home_;
  std::string shots_;
  walk::Record record_;
  std::string secret_;
  std::string projectFile_;
  std::vector<std::string> chosen_;
  std::string callsBeforeSave_;
  std::string editedLabel_, editedMarker_, confirmed_, confirmedSample_;
  fs::file_time_type exitAsked_;
  TFrmMain* main_ = nullptr;
  ui::Files* desktopFiles_ = nullptr;
  std::unique_ptr<walk::ScriptedFiles> files_;
  std::unique_ptr<walk::Robot> robot_;
};

// The secret field of "x:user:secret:address:species".
std::string SecretOf(const std::string& launch) {
  std::vector<std::string> fields;
  std::stringstream in(launch);
  for (std::string field; std::getline(in, field, ':');) fields.push_back(field);
  return fields.size() > 2 ? fields[2] : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: walk_driver <identifiler|cofiler> <launch argument>\n";
    return 2;
  }
  if (!std::getenv("DISPLAY")) {
    std::cout << "needs an X display: run under xvfb-run\n";
    return 77;
  }
  const Kit kit = KitNamed(argv[1]);
  const std::string secret = SecretOf(argv[2]);
  const std::string home = MakeHome();
  AppFolders::SetProgramFolder(ALLOTRACE_PROGRAM_DIR);

  Walk walk(kit, home, ALLOTRACE_BUILD_DIR, secret);
  StartOptions options;
  options.forms.startPage = [&walk] {
    walk.prepare();
    return std::make_unique<TFrmMagic>(FrmMain);
  };
  options.started = [&walk](TFrmMain& main) { walk.start(main); };
  // The program sees its own name and the launch argument, in this process's own argv.
  char* programArgv[] = {argv[0], argv[2], nullptr};
  const int result = AllotraceMain(2, programArgv, options);
  walk.afterExit(result);
  std::error_code ignored;
  fs::remove_all(home, ignored);
  if (result != 0) std::cout << "the program returned " << result << "\n";
  return walk.failed() || result != 0 ? 1 : 0;
}
