// AflpRoadTest.cpp: the road from raw AFLP runs to a dendrogram, walked in the real program on a
// real X screen with the mouse and the keyboard: Open Data on every run of the shared AFLP
// folder and a copy of one of them, Run with the panel "NONE", the clustering's refusal naming
// the step it needs, a panel built from the samples' peaks in the panel editor, Run with that
// panel, then the clustering window with its dendrogram and band gel, and its report saved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "clustering/TdlgAFLPCluster.h"
#include "editors/TPanelManagerDlg.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "shell/PanelManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/SizeManagerWiring.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/TTemplateOptionsFrame.h"
#include "ui/qt/qt_messages.h"
#include "ui/qt/qt_post.h"
#include "testsupport/ui/message_box_answers.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace aflproad {

using A = En_MainAction;
namespace rt = ui::testing;
namespace fs = std::filesystem;

std::string SlugOf(const QString& text) {
  std::string slug;
  for (const QChar c : text) slug += c.isLetterOrNumber() ? char(c.toLower().toLatin1()) : '_';
  return slug;
}

QAbstractButton* ShownButton(QWidget* window, const QString& text) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->text().remove('&').trimmed().compare(text, Qt::CaseInsensitive) == 0)
      return button;
  return nullptr;
}

class AflpRoadTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    if (!rt::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }

  static void Choose(TFrmMain& main, A action) {
    rt::runModal([&] { EXPECT_EQ(rt::chooseMenuCommand(&main, main.Action(action)), "") << int(action); }, 120000);
  }
  static void ChooseInCombo(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString() << " is not offered by " << box->objectName().toStdString();
    rt::click(box);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(rt::waitUntil([list] { return list->isVisible(); }, "the list of " + box->objectName() + " open"));
    const QModelIndex item = list->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(item);
    QTest::qWait(50);
    rt::click(list->viewport(), list->visualRect(item).center());
    ASSERT_TRUE(rt::waitUntil([box, text] { return box->currentText() == text; }, "\"" + text + "\" chosen"));
  }
  // Project > Run through the wizard with this panel, GS500 LIZ in orange; the stored
  // calibration of an earlier run is not used; returns the finished run's lines.
  std::string RunWith(TFrmMain& main, const QString& panel) {
    rt::whenShown("Run Wizard", [panel](QWidget* wizard) {
      auto* page = wizard->findChild<TTemplateOptionsFrame*>();
      ChooseInCombo(page->cbPanels, panel);
      ChooseInCombo(page->cbSizeStds, "GS500 LIZ");
      ChooseInCombo(page->cbStdColor, "Orange");
      for (int step = 0; step < 4 && ShownButton(wizard, "Next >>"); ++step) rt::click(ShownButton(wizard, "Next >>"));
      QAbstractButton* ok = ShownButton(wizard, "Ok");
      ASSERT_NE(ok, nullptr) << "the wizard's last page";
      rt::click(ok);
    });
    if (main.CurrentNavigator() && main.CurrentNavigator()->Project.GetCurrentStep() > 0)
      rt::whenShown("DlgUseOldCalibration", [](QWidget* prompt) { rt::click(prompt->findChild<QAbstractButton*>("btnAll")); });
    std::string lines;
    rt::when(shelltest::FinishedProgressStands,
             [&lines, panel] {
               lines = ProgressDlg->EventsText().toStdString();
               rt::shotImage(ProgressDlg->grab().toImage(), "walk-aflp/run_with_" + SlugOf(panel));
               rt::click(ProgressDlg->btnCancel);
             },
             "the run's finished progress window", 120000);
    Choose(main, A::Run);
    return lines;
  }

  rt::RealDialogs dialogs;
  ui::QtPost post;
  ui::ScopedServices realPosts{ui::Services{nullptr, nullptr, nullptr, nullptr, &post, nullptr, nullptr, nullptr}};
  ui::QtMessages realBoxes;
  ui::ScopedServices boxes{ui::Services{&realBoxes}};
};

TEST_F(AflpRoadTest, FromRawRunsToTheDendrogramAndItsReport) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(testsupport::DataPath("binner-aflp")))
    if (e.path().extension() == ".fsa") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 8u);
  // One run once more under another name: the same bands, a name of its own.
  const std::string original = fs::path(files[0]).filename().string();
  const std::string copy = "Copy_of_" + original;
  fs::copy_file(files[0], home.Home() + "/" + copy);
  files.push_back(home.Home() + "/" + copy);
  const std::string report = home.Home() + "/aflp_cluster_report.txt";

  rt::MessageBoxAnswers answers("walk-aflp/box");
  answers.Rule("cannot run without a panel", "OK");
  answers.Rule("has been changed, save the changes", "Yes");

  std::vector<std::string> options = {"allotrace", "x:alice:pw::human"};
  shelltest::Arguments args(options);
  StartOptions start = Options([&](TFrmMain& main) {
    main.setGeometry(40, 40, 1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    // Open Data: every run of the folder and the copy.
    rt::whenShown("Open Data Files", [&](QWidget* dialog) {
      fakes.files.answerOpen(files);
      rt::click(ShownButton(dialog, "Add..."));
      rt::click(ShownButton(dialog, "OK"));
    });
    Choose(main, A::OpenData);
    ASSERT_NE(main.CurrentNavigator(), nullptr);
    ASSERT_EQ(main.CurrentNavigator()->Project.Samples.GetCount(), 9);
    rt::shotImage(main.grab().toImage(), "walk-aflp/1_opened");

    // Run with the panel "NONE": the runs are sized, nothing is called.
    const std::string sized = RunWith(main, "NONE");
    for (const std::string& file : files)
      EXPECT_NE(sized.find(fs::path(file).filename().string() + "...Completed."), std::string::npos) << sized;
    rt::shotImage(main.grab().toImage(), "walk-aflp/2_sized");

    // The clustering cannot guess a panel: its refusal names the road to one.
    Choose(main, A::ClusteringAnalysis);
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0],
              "Clustering analysis cannot run without a panel!\nBuild a panel from the samples first: Tools > Panel "
              "Editor > File > Create New Panel, method \"Automatically Create\" with \"Use All Samples\"; then "
              "Project > Run with that panel.");

    // Tools > Panel Editor > File > Create New Panel, made from all samples.
    std::vector<std::string> markers;
    rt::whenShown("Panel Editor", [&](QWidget* window) {
      auto* editor = static_cast<TPanelManagerDlg*>(window);
      rt::whenShown("Create New Panel", [](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("edPanelName");
        rt::click(name);
        for (const char c : std::string("AFLP road")) QTest::keyClick(dialog->windowHandle(), c);
        rt::click(dialog->findChild<QRadioButton*>("rdAutoCreate"));
        rt::click(dialog->findChild<QRadioButton*>("rdAllSamples"));
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("rdAutoCreate")->isChecked());
        rt::click(ShownButton(dialog, "OK"));
      });
      EXPECT_EQ(rt::chooseMenuCommand(editor, editor->findChild<QAction*>("miCreatePanel")), "");
      rt::waitUntil([editor] { return editor->GetSelectedPanel() != nullptr; }, "the new panel selected");
      if (ClPanel* panel = editor->GetSelectedPanel())
        for (const ClLocus* locus : panel->Loci.GetVector()) markers.push_back(locus->MarkerTitle);
      EXPECT_EQ(editor->ShownSamples().size(), 9u) << "every sample overlaid";
      QTest::qWait(300);
      rt::shotImage(editor->grab().toImage(), "walk-aflp/3_panel_editor");
      rt::closeFromTitleBar(editor);
    });
    Choose(main, A::PanelEditor);
    EXPECT_FALSE(markers.empty()) << "markers made from the samples' peaks";

    // Run with that panel: the bands are called against its bins.
    const std::string called = RunWith(main, "Customized_AFLP road");
    for (const std::string& file : files)
      EXPECT_NE(called.find(fs::path(file).filename().string() + "...Completed."), std::string::npos) << called;
    // A panel made from these samples has no kit's bins to adjust: no note of a ladder.
    EXPECT_EQ(called.find("is not adjusted to a ladder"), std::string::npos) << called;
    EXPECT_EQ(main.CurrentNavigator()->Project.UnadjustedPanelNote(), "");

    // Applications > Clustering Analysis: the dendrogram of every run, the copy beside its run.
    bool shown = false;
    rt::whenShown("Clustering Analysis", [&](QWidget* window) {
      shown = true;
      auto* clustering = static_cast<TdlgAFLPCluster*>(window);
      window->resize(1080, 720);
      QTest::qWait(300);
      ClAFLPClusterAnalysis& a = clustering->Analysis();
      EXPECT_GT(a.Bins.size(), 10u) << "bands from the panel's bins";
      ASSERT_EQ(a.LeafCount(), 9);
      std::vector<std::string> leaves;
      for (int k = 0; k < a.LeafCount(); ++k) leaves.push_back(a.LeafName(k));
      for (const std::string& file : files) {
        const std::string name = fs::path(file).stem().string();
        EXPECT_EQ(std::count(leaves.begin(), leaves.end(), name), 1) << name << " holds one row of the dendrogram";
      }
      const auto row = [&](const std::string& stem) {
        for (int k = 0; k < a.LeafCount(); ++k)
          if (a.LeafName(k) == stem) return k;
        return -1;
      };
      const int k1 = row(fs::path(original).stem().string()), k2 = row(fs::path(copy).stem().string());
      EXPECT_EQ(std::abs(k1 - k2), 1) << "the copy sits beside its run";
      if (k1 >= 0 && k2 >= 0) {
        const int s1 = a.LeafOrder[size_t(k1)], s2 = a.LeafOrder[size_t(k2)];
        EXPECT_EQ(a.BandRows[size_t(s1)], a.BandRows[size_t(s2)]);
        const int method = a.Options.disMeasureMethod;
        EXPECT_FLOAT_EQ(a.ClusterSet.PairMatrices[method].At(s1, s2), method == 2 ? 0.0f : 1.0f)
            << "at distance 0 (similarity 1)";
      }
      EXPECT_TRUE(a.GelShown()) << "the band gel is drawn";
      rt::shotImage(window->grab().toImage(), "walk-aflp/4_dendrogram");
      rt::shotImage(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "walk-aflp/4_dendrogram_screen");
      // The cluster report, saved as a file.
      rt::whenShown("dlgClusterReport", [&](QWidget* reportWindow) {
        fakes.files.answerSave(report);
        QTest::qWait(200);
        rt::shotImage(reportWindow->grab().toImage(), "walk-aflp/5_cluster_report");
        rt::click(reportWindow->findChild<QToolButton*>("tbSave"));
        rt::closeFromTitleBar(reportWindow);
      });
      QWidget* reportButton = clustering->toolBar->widgetForAction(clustering->tbReport);
      ASSERT_NE(reportButton, nullptr);
      rt::click(reportButton);
      rt::closeFromTitleBar(window);
    });
    Choose(main, A::ClusteringAnalysis);
    EXPECT_TRUE(shown);
    if (ClProjectNavigator* navigator = main.CurrentNavigator()) navigator->Project.IsModified = false;
  });
  start.forms.panelManager = [] { return MakePanelManager(); };
  start.forms.sizeManager = [] { return MakeSizeManager(); };
  AllotraceMain(args.argc(), args.argv(), start);

  // The report names every run.
  const std::string saved = testsupport::ReadText(report);
  EXPECT_FALSE(saved.empty()) << report;
  for (const std::string& file : files)
    EXPECT_NE(saved.find(fs::path(file).stem().string()), std::string::npos) << fs::path(file).stem();
}

}  // namespace aflproad
