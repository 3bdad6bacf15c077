// TPanelManagerDlgTest.cpp: the panel manager without a project and as a chooser: the trees it
// builds from the libraries, what OK and Cancel do in pick mode, the commands on customised
// panels with their messages and the display mode kept between openings.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "core/UserMessages.h"
#include "editors/TPanelEditFrame.h"
#include "editors/TAddMarkerForm.h"
#include "editors/TDlgModifyPanel.h"
#include "editors/TDlgImportGeneMapperPanel.h"
#include "editors/TInputQueryDlg.h"
#include "editors/TNewPanelDlg.h"
#include "editors/TPanelManagerDlg.h"
#include "editors/headless/GeneMapperPanelImport.h"
#include "core/ClFragConfig.h"
#include "model/ClSampleArray.h"
#include "panels/ClPanelManager.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// The shipped panels in a private home, fakes for every desktop question.
struct ManagerFakes {
  // The members are built before this body runs, so the libraries load with the private home
  // already in place. A dialog fills its trees from those libraries, so each test creates the
  // fakes before its dialog.
  ManagerFakes() { ClPanelManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, home.DataHome()); }
  testsupport::ScopedHome home;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  // Declared last because it takes the services of fakes and a pointer to runner. Members are
  // destroyed in reverse order, so the scope ends while both still exist.
  ui::ScopedServices scope{fakes.services(&runner)};
};

// The dialog is built but not shown or given a project, so these checks describe the state the
// constructor leaves behind.
TEST(TPanelManagerDlg, WithoutAProjectOnlyTheLibrariesAndTheSamplesRoot) {
  ManagerFakes f;
  TPanelManagerDlg dlg;
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Panel Editor");
  ASSERT_EQ(dlg.treePanel->topLevelItemCount(), 1);
  QTreeWidgetItem* root = dlg.treePanel->topLevelItem(0);
  EXPECT_EQ(root->text(0).toStdString(), "Panels");
  ASSERT_EQ(root->childCount(), 3);
  EXPECT_EQ(root->child(0)->text(0).toStdString(), "Project Panel");
  EXPECT_EQ(root->child(1)->text(0).toStdString(), "Panel Templates");
  EXPECT_EQ(root->child(2)->text(0).toStdString(), "Customized Panel Templates");
  EXPECT_EQ(dlg.ProjectBranch()->childCount(), 0);
  // The branch has one child per library panel. Other tests rely on the same order, pairing
  // TemplateBranch()->child(0) with panels.GetAt(0).
  EXPECT_EQ(dlg.TemplateBranch()->childCount(), StandardPanelLibrary.panels.GetCount());
  ASSERT_GT(StandardPanelLibrary.panels.GetCount(), 0);
  EXPECT_EQ(dlg.GetSelectedPanel(), StandardPanelLibrary.panels.GetAt(0)) << "the first template is chosen";
  EXPECT_EQ(dlg.PanelEditor->Editor.PanelKind, PanelKindTemplate);
  ASSERT_EQ(dlg.treeSamples->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.treeSamples->topLevelItem(0)->text(0).toStdString(), "Samples");
  EXPECT_EQ(dlg.treeSamples->topLevelItem(0)->childCount(), 0);
  // isVisibleTo asks whether the widget would appear if the dialog were shown. Plain isVisible
  // would be false for every widget here, because this dialog stays hidden.
  EXPECT_FALSE(dlg.pnlDialog->isVisibleTo(&dlg));
  EXPECT_FALSE(dlg.PanelEditor->tbRangeCheck->isVisibleTo(&dlg)) << "the range check does not apply here";
  EXPECT_TRUE(dlg.PanelEditor->tbMatchPanel->isVisibleTo(&dlg));
  EXPECT_TRUE(dlg.PanelEditor->tbAdjustPanel->isVisibleTo(&dlg));
}

// One dialog serves the three cases in turn, so a refused or cancelled choice must not spoil the
// next call of Choose.
TEST(TPanelManagerDlg, PickModeOkNeedsAPanelCancelAlwaysCloses) {
  ManagerFakes f;
  TPanelManagerDlg dlg;
  ClSampleArray samples;
  St_ProjectSettings settings;
  struct Case {
    const char* name;
    int result;
    bool withPanel;
    bool closes;
  } cases[] = {
      {"OK without a panel", QDialog::Accepted, false, false},
      {"Cancel without a panel", QDialog::Rejected, false, true},
      {"OK with a panel", QDialog::Accepted, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool stayed = false;
    // The script runs while Choose has the dialog open and stands in for the user. It captures by
    // reference, which works because it runs inside the same loop pass that declares stayed and c.
    f.runner.script([&](QDialog& d) {
      auto& m = static_cast<TPanelManagerDlg&>(d);
      EXPECT_TRUE(m.PickMode);
      // A branch heading carries no panel, so making it current gives the state without a choice.
      // The first template below it gives the state with one.
      m.treePanel->setCurrentItem(c.withPanel ? m.TemplateBranch()->child(0) : m.TemplateBranch());
      const size_t before = f.fakes.messages.calls.size();
      m.done(c.result);
      // Refusal is recognised by a new message during done. The result of Choose cannot show it,
      // since the script returns c.result whether or not done let the dialog close.
      stayed = f.fakes.messages.calls.size() > before;
      if (stayed) {
        EXPECT_EQ(f.fakes.messages.calls.back().text, "Please select a panel first!");
        EXPECT_EQ(f.fakes.messages.calls.back().caption, "Inform");
      }
      return c.result;
    });
    // A marker value that is no panel name, so an untouched output argument can be told from one
    // that Choose has written.
    std::string chosen = "unchanged";
    const bool ok = dlg.Choose(samples, settings, "", chosen);
    EXPECT_EQ(stayed, !c.closes);
    if (c.result == QDialog::Rejected) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(chosen, "unchanged") << "the caller keeps its own panel";
    }
    // The expected name comes from the first library panel, because the script selected the first
    // child of the template branch.
    if (c.withPanel) {
      EXPECT_EQ(chosen, StandardPanelLibrary.panels.GetAt(0)->GetName());
    }
  }
}


// Queues the answer to one input box, to be called before the command that opens it. The text is
// captured by value because the script runs after this function has returned.
void AnswerManagerInput(ui::testing::FakeDialogRunner& runner, const std::string& text) {
  runner.script([text](QDialog& d) {
    static_cast<TInputQueryDlg&>(d).edtValue->setText(QString::fromStdString(text));
    return int(QDialog::Accepted);
  });
}

// Builds a marker with a single bin labelled "1" in the middle of its range: 100 to 120 puts the
// bin at 110. The bin is handed to the marker and the marker to the panel, and neither is deleted
// here; the returned pointer is for access.
ClLocus* AddMarker(ClPanel& panel, const char* name, int dye, float lower, float upper) {
  auto* m = new ClLocus(name, dye, 1);
  auto* bin = new St_Allele;
  bin->Size = bin->DefSize = (lower + upper) / 2;
  std::snprintf(bin->Label, sizeof bin->Label, "%s", "1");
  m->Add(bin);
  m->LowerBoundary = lower;
  m->UpperBoundary = upper;
  panel.Loci.Add(m);
  return m;
}

// A saved customised panel "ABC" (D1, D2 in dye 0, D3 in dye 1) and the manager on it.
struct PanelManagerCommands : ::testing::Test {
  ManagerFakes f;
  ClPanel* abc = nullptr;
  // Created at the end of SetUp rather than with the fixture, because the constructor builds the
  // tree and ABC has to be in the library by then. Declared after f, so the dialog is destroyed
  // while the fake services still exist.
  std::unique_ptr<TPanelManagerDlg> dlg;
  void SetUp() override {
    abc = ClPanelManager::AddPanel("Customized_ABC");
    ASSERT_NE(abc, nullptr);
    AddMarker(*abc, "D1", 0, 100, 120);
    AddMarker(*abc, "D2", 0, 130, 150);
    AddMarker(*abc, "D3", 1, 100, 120);
    // Saving before the dialog opens gives ABC a file on disk, which the delete test later expects
    // to disappear.
    ASSERT_TRUE(ClPanelManager::SavePanel(abc));
    dlg = std::make_unique<TPanelManagerDlg>();
  }
  // Searches by panel pointer and not by text, so the node is still found after a rename. Gives
  // null when the panel is not in the customised branch, which the delete tests build on.
  QTreeWidgetItem* Node(ClPanel* panel) const {
    for (int i = 0; i < dlg->CustomizedBranch()->childCount(); ++i)
      if (TPanelManagerDlg::PanelOf(dlg->CustomizedBranch()->child(i)) == panel) return dlg->CustomizedBranch()->child(i);
    return nullptr;
  }
  QTreeWidgetItem* MarkerNode(ClPanel* panel, const std::string& name) const {
    QTreeWidgetItem* node = Node(panel);
    // A panel without a node skips the loop and gives null. The name comparison is exact, case
    // included.
    for (int i = 0; node && i < node->childCount(); ++i)
      if (node->child(i)->text(0).toStdString() == name) return node->child(i);
    return nullptr;
  }
  // The count runs from the start of the test, so callers take it before a command and compare the
  // difference.
  size_t Messages() const { return f.fakes.messages.calls.size(); }
  // Gives an empty text when nothing was reported, so a failed expectation prints a mismatch
  // instead of reading the back of an empty list.
  std::string LastMessage() const { return f.fakes.messages.calls.empty() ? "" : f.fakes.messages.calls.back().text; }
};

TEST_F(PanelManagerCommands, CustomizedPanelShowsWithoutPrefixAndEnablesSaveAndDelete) {
  QTreeWidgetItem* node = Node(abc);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0).toStdString(), "ABC");
  EXPECT_EQ(node->childCount(), 3);
  dlg->treePanel->setCurrentItem(node);
  EXPECT_EQ(dlg->GetSelectedPanel(), abc);
  EXPECT_TRUE(dlg->tbSave->isEnabled());
  EXPECT_TRUE(dlg->tlbDelete->isEnabled());
  // No menu is opened in the test, so the popup handler is called directly to set the items for
  // the current node. It is called again after the selection moves to a template.
  dlg->pmnPanelPopup();
  for (QAction* a : {dlg->miRename, dlg->miDelete1, dlg->Export1, dlg->miAddMarker, dlg->mniIntensitySettings})
    EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
  EXPECT_FALSE(dlg->miEdit->isVisible());
  dlg->treePanel->setCurrentItem(dlg->TemplateBranch()->child(0));
  EXPECT_FALSE(dlg->tbSave->isEnabled());
  EXPECT_FALSE(dlg->tlbDelete->isEnabled());
  dlg->pmnPanelPopup();
  EXPECT_TRUE(dlg->Export1->isVisible());
  EXPECT_FALSE(dlg->miRename->isVisible());
  // The shortcut of a hidden item does nothing on a template.
  const size_t before = Messages();
  dlg->MiDeleteClick();
  dlg->miRenameClick();
  EXPECT_EQ(Messages(), before);
}

// The cases share one marker and run in order; D9 comes last because it really changes the name.
// An unchanged or empty name is dropped silently. "d3" clashes with D3, which shows that the check
// ignores case and also looks at markers of another dye.
TEST_F(PanelManagerCommands, MarkerRename) {
  struct Case {
    const char* typed;
    bool refused;       // "already exists" and the box again (then cancelled)
    const char* stays;  // the marker's name afterwards
    bool modified;
  } cases[] = {
      {"D1", false, "D1", false}, {"", false, "D1", false}, {"d3", true, "D1", false},
      {"D2", true, "D1", false},  {"D9", false, "D9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Looked up by the marker's current title, so the search does not depend on what an earlier
    // case left.
    QTreeWidgetItem* node = MarkerNode(abc, abc->Loci.GetAt(0)->MarkerTitle);
    ASSERT_NE(node, nullptr);
    dlg->treePanel->setCurrentItem(node);
    // Cleared after the selection and before the command, so the flag read at the end can come
    // from this rename alone.
    dlg->PanelEditor->SetModified(false, false);
    AnswerManagerInput(f.runner, c.typed);
    // A refused name brings the input box back, so a second answer has to be waiting. Rejecting it
    // ends the command with the old name.
    if (c.refused) f.runner.reject();
    const size_t before = Messages();
    dlg->miRenameClick();
    EXPECT_EQ(Messages() - before, c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(LastMessage(), std::string("Marker '") + c.typed + "' already exists!");
      EXPECT_EQ(f.fakes.messages.calls.back().caption, "Error");
    }
    EXPECT_STREQ(abc->Loci.GetAt(0)->MarkerTitle, c.stays);
    // The same node is read again after the rename: the tree item is relabelled in place, not
    // replaced.
    EXPECT_EQ(node->text(0).toStdString(), c.stays);
    EXPECT_EQ(dlg->PanelEditor->IsModified(), c.modified);
  }
}

// The prefix is added when it is missing and not doubled when typed: "Maize" is stored as
// "Customized_Maize", while "Customized_Rice" stays as it is.
TEST_F(PanelManagerCommands, CreateNewPanelIsSavedSelectedAndNamedWithThePrefix) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"Maize", "Customized_Maize"}, {"Customized_Rice", "Customized_Rice"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    f.runner.script([&](QDialog& d) {
      auto& dialog = static_cast<TNewPanelDlg&>(d);
      dialog.edPanelName->setText(c.typed);
      dialog.rdManualCreate->setChecked(true);
      dialog.chkFixBinWidth->setChecked(true);
      // setChecked does not emit clicked, so the click handler is called by hand before the width
      // is entered.
      dialog.chkFixBinWidthClick();
      dialog.edFixBinWidth->setText("0.8");
      return int(QDialog::Accepted);
    });
    dlg->tbCreatePanelClick();
    ClPanel* made = dlg->GetSelectedPanel();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->PanelName, c.stored);
    EXPECT_EQ(made->AnalysisType, 4) << "Fragment (Plant)";
    EXPECT_EQ(made->n_Ploidy, 2);
    EXPECT_EQ(dlg->treePanel->currentItem()->parent(), dlg->CustomizedBranch());
    EXPECT_EQ(dlg->treePanel->currentItem()->text(0).toStdString(), PanelNodeText(c.stored, PanelBranchCustomized));
    // The file exists right after creation, without a separate save command.
    EXPECT_TRUE(std::filesystem::exists(ClPanelManager::GetPanelFileName(c.stored)));
  }
  // The last answer cancels the dialog. Both the selection and the number of customised panels
  // must then stay as the second case left them.
  f.runner.reject();
  ClPanel* before = dlg->GetSelectedPanel();
  const int count = dlg->CustomizedBranch()->childCount();
  dlg->tbCreatePanelClick();
  EXPECT_EQ(dlg->GetSelectedPanel(), before) << "Cancel creates nothing";
  EXPECT_EQ(dlg->CustomizedBranch()->childCount(), count);
}

// The edit dialog differs from the rename command: a taken name is reported once and the box does
// not return, so one script per case is enough.
TEST_F(PanelManagerCommands, EditMarkerRenamesItsNodeUnlessTheNameIsTaken) {
  struct Case {
    const char* typed;
    const char* stays;
    bool refused;
  } cases[] = {{"d2", "D1", true}, {"D7", "D7", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The first child stands for Loci.GetAt(0), the marker whose title is checked below.
    QTreeWidgetItem* node = Node(abc)->child(0);
    dlg->treePanel->setCurrentItem(node);
    f.runner.script([&](QDialog& d) {
      static_cast<TDlgModifyPanel&>(d).edtMarkerTitle->setText(c.typed);
      return int(QDialog::Accepted);
    });
    const size_t before = Messages();
    dlg->miEditClick();
    EXPECT_EQ(Messages() - before, c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(LastMessage(), std::string("Marker '") + c.typed + "' already exists!");
    }
    EXPECT_STREQ(abc->Loci.GetAt(0)->MarkerTitle, c.stays);
    EXPECT_EQ(node->text(0).toStdString(), c.stays);
    // Holds in the refused case too: accepting the dialog marks the panel as modified even when
    // the old name is kept.
    EXPECT_TRUE(dlg->PanelEditor->IsModified());
  }
}

TEST_F(PanelManagerCommands, PanelRenameStaysInsideTheCustomizedFolder) {
  ClPanel* other = ClPanelManager::AddPanel("Customized_Other");
  ASSERT_TRUE(ClPanelManager::SavePanel(other));
  // The dialog built its tree in SetUp, before the second panel was added, so the tree has to be
  // rebuilt to include it.
  dlg->RefreshPanelTree();
  dlg->treePanel->setCurrentItem(Node(abc));
  // "other" clashes with the stored "Customized_Other": the comparison takes the prefix into
  // account and ignores case. The reject that follows closes the box when it comes back.
  AnswerManagerInput(f.runner, "other");
  f.runner.reject();
  dlg->miRenameClick();
  EXPECT_EQ(LastMessage(), "Panel 'other' already exists!");
  EXPECT_EQ(abc->PanelName, "Customized_ABC");

  const std::string folder = ClPanelManager::CustomizedFolder();
  // A name with a path step in it is accepted as a panel name. The rest of the test shows that it
  // does not steer where the file goes.
  AnswerManagerInput(f.runner, "../x");
  dlg->miRenameClick();
  EXPECT_EQ(abc->PanelName, "Customized_../x");
  EXPECT_EQ(Node(abc)->text(0).toStdString(), "../x");
  EXPECT_TRUE(dlg->PanelEditor->IsModified());
  // The rename changes the panel in memory and sets the modified flag; the save writes the file
  // and clears the flag. The count shows that saving raised no message.
  const size_t before = Messages();
  dlg->tbSaveClick();
  EXPECT_EQ(Messages(), before) << LastMessage();
  EXPECT_FALSE(dlg->PanelEditor->IsModified());
  namespace fs = std::filesystem;
  const std::string saved = ClPanelManager::GetPanelFileName(abc->PanelName);
  ASSERT_FALSE(saved.empty());
  // The parent must be the customised folder itself. Using the name unchanged as a path would have
  // led one level up, which the directory listing below checks for.
  EXPECT_EQ(fs::path(saved).parent_path(), fs::path(folder));
  EXPECT_TRUE(fs::exists(saved));
  for (const auto& e : fs::directory_iterator(fs::path(folder).parent_path()))
    EXPECT_EQ(e.path().filename().string().find("x.xml"), std::string::npos) << e.path();
  // Reading into a fresh panel shows that the full name is kept inside the file, although the file
  // name cannot contain the slash.
  ClPanel reread;
  ASSERT_TRUE(reread.LoadFromFile(saved.c_str()));
  EXPECT_EQ(reread.PanelName, "Customized_../x");
}

TEST_F(PanelManagerCommands, DeleteMarkerAndPanelAfterConfirming) {
  dlg->treePanel->setCurrentItem(MarkerNode(abc, "D2"));
  // Each answer is queued before the command that asks. No leaves the three markers in place, and
  // the same command with Yes then removes D2 from both the panel and the tree.
  f.fakes.messages.answer(MsgBox::kIdNo);
  dlg->MiDeleteClick();
  EXPECT_EQ(LastMessage(), "You are going to delete the marker 'D2' and all its alleles, continue anyway?");
  EXPECT_EQ(abc->Loci.GetCount(), 3);
  f.fakes.messages.answer(MsgBox::kIdYes);
  dlg->MiDeleteClick();
  EXPECT_EQ(abc->Loci.GetCount(), 2);
  EXPECT_EQ(MarkerNode(abc, "D2"), nullptr);
  EXPECT_EQ(Node(abc)->childCount(), 2);
  EXPECT_TRUE(dlg->PanelEditor->IsModified());
  // Clears the flag set by the marker deletion, so the panel deletion starts from an unmodified
  // panel.
  dlg->PanelEditor->SetModified(false, false);

  // The path is fetched while the panel still exists. After the deletion the test no longer uses
  // abc and looks the panel up by its literal name.
  const std::string file = ClPanelManager::GetPanelFileName(abc->PanelName);
  dlg->treePanel->setCurrentItem(Node(abc));
  f.fakes.messages.answer(MsgBox::kIdYes);
  dlg->MiDeleteClick();
  EXPECT_EQ(LastMessage(), "You are going to delete the panel 'ABC', continue anyway?");
  EXPECT_EQ(dlg->CustomizedBranch()->childCount(), 0);
  EXPECT_EQ(dlg->GetSelectedPanel(), nullptr);
  EXPECT_EQ(ClPanelManager::FindPanel("Customized_ABC"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PanelManagerCommands, ExportAndImportBack) {
  testsupport::TempDir dir;
  dlg->treePanel->setCurrentItem(Node(abc));
  const std::string exported = dir.Path() + "/abc.xml";
  f.fakes.files.answerSave(exported);
  dlg->miExportPanelClick();
  ASSERT_TRUE(std::filesystem::exists(exported));
  // The temporary stream is closed at the end of the statement, so the content is on disk before
  // the import reads it.
  std::ofstream(dir.Path() + "/broken.xml") << "not a panel";
  // Import reads the export back under a free name; the broken file is told, with the reason
  // (before, the name alone), and skipped.
  InstallDialogLibraryPrompt();
  f.fakes.messages.answer(MsgBox::kIdYes);
  // ABC is still in the library, so its export cannot come back under the same name. This text is
  // the free name typed for it.
  AnswerManagerInput(f.runner, "ABC again");
  // The broken file comes first, so the second import also shows that a failure does not end the
  // loop. The call still returns true.
  f.fakes.files.answerOpen({dir.Path() + "/broken.xml", exported});
  EXPECT_TRUE(dlg->ImportPanelFiles());
  // Searches the whole list rather than the last message, because the import of the second file
  // may add messages after this one.
  EXPECT_NE(std::find_if(f.fakes.messages.calls.begin(), f.fakes.messages.calls.end(),
                         [&](const auto& c) {
                           return c.text == "Cannot import panel file: " + dir.Path() + "/broken.xml\nFail to open XML "
                                            "file! " + dir.Path() + "/broken.xml: line 1: No document element found";
                         }),
            f.fakes.messages.calls.end());
  ClPanel* imported = dlg->GetSelectedPanel();
  ASSERT_NE(imported, nullptr);
  EXPECT_NE(imported, abc);
  EXPECT_EQ(imported->Loci.GetCount(), 3);
  EXPECT_EQ(dlg->CustomizedBranch()->childCount(), 2);
  // Takes back what InstallDialogLibraryPrompt set up, before the last part checks that a
  // cancelled file choice returns false.
  RemoveDialogLibraryPrompt();
  f.fakes.files.cancelOpen();
  EXPECT_FALSE(dlg->ImportPanelFiles());
}

TEST_F(PanelManagerCommands, AddMarkerReportsTheOverlappingTemplateMarkers) {
  // Stays -1 until the panel is found, which also ends the loop at the first match. The index is
  // used for the library here and for the form's combo box below, so both must list the panels in
  // the same order.
  int templateIndex = -1;
  for (int i = 0; i < StandardPanelLibrary.panels.GetCount() && templateIndex < 0; ++i)
    if (StandardPanelLibrary.panels.GetAt(i)->PanelName == "Identifiler_v1") templateIndex = i;
  ASSERT_GE(templateIndex, 0);
  // The panel holds a renamed twin of each marker the form hands back (the library's first
  // of that name): every one of them overlaps its twin.
  while (abc->Loci.GetCount() > 0) abc->Loci.RemoveAt(0);
  std::vector<std::string> all;
  for (const ClLocus* m : StandardPanelLibrary.panels.GetAt(templateIndex)->Loci.GetVector()) {
    all.emplace_back(m->MarkerTitle);
    // A title can occur in several library panels with different ranges. Taking the first one in
    // library order matches the marker the form will return, so the twin covers the same range.
    const ClLocus* first = nullptr;
    for (ClPanel* p : StandardPanelLibrary.panels.GetVector())
      for (const ClLocus* o : p->Loci.GetVector())
        if (!first && all.back() == o->MarkerTitle) first = o;
    // A copy keeps the dye and range. Changing the first letter, as from "D1" to "X1", leaves the
    // overlap as the reason for refusal instead of an equal name.
    auto* twin = abc->Loci.AddCopy(*first);
    twin->MarkerTitle[0] = 'X';  // a name no template marker has
  }
  dlg->RefreshPanelTree();
  dlg->treePanel->setCurrentItem(Node(abc));
  const int before = abc->Loci.GetCount();
  // Picks the template and calls the change handler with the same index, so the form works on that
  // panel before its markers are added together.
  f.runner.script([templateIndex](QDialog& d) {
    auto& form = static_cast<TAddMarkerForm&>(d);
    form.cmbPanelTemplate->setCurrentIndex(templateIndex);
    form.cmbPanelTemplateChange(templateIndex);
    form.btnAddAllClick();
    return int(QDialog::Accepted);
  });
  dlg->miAddMarkerClick();
  // The titles were collected in template order, so the message must name each refused marker in
  // that order.
  EXPECT_EQ(LastMessage(), OverlapMessage(all));
  EXPECT_EQ(f.fakes.messages.calls.back().caption, "Information");
  EXPECT_EQ(abc->Loci.GetCount(), before) << "nothing that overlaps goes in";
  EXPECT_EQ(Node(abc)->childCount(), abc->Loci.GetCount()) << "the tree follows";
}

TEST_F(PanelManagerCommands, IntensitySettingsReachEveryMarker) {
  dlg->treePanel->setCurrentItem(Node(abc));
  // Accepts the dialog untouched, so the 100 and 32760 expected below are the values it opens
  // with.
  f.runner.script([](QDialog&) { return int(QDialog::Accepted); });
  dlg->mniIntensitySettingsClick();
  for (const ClLocus* m : abc->Loci.GetVector()) {
    EXPECT_EQ(m->MinIntensity, 100);
    EXPECT_EQ(m->MaxIntensity, 32760);
  }
  EXPECT_TRUE(dlg->PanelEditor->IsModified());
}

TEST_F(PanelManagerCommands, GeneMapperPairBecomesSavedCustomizedPanels) {
  const std::string panels = testsupport::DataPath("osiris/genemapper-panels/NMI01_Panels.txt");
  const std::string bins = testsupport::DataPath("osiris/genemapper-panels/NMI_2009_NMI_binset_bins.txt");
  // Reads the same two files without the dialog, so the expected rows, marker counts and bin
  // counts come from the data and not from fixed numbers.
  ClGeneMapperImport reference;
  ASSERT_TRUE(reference.ReadPanelFile(panels));
  ASSERT_TRUE(reference.ReadBinFile(bins));
  const std::vector<St_GeneMapperPanelRow> rows = GeneMapperPanelRows(reference.panels);
  ASSERT_FALSE(rows.empty());
  f.runner.script([&](QDialog& d) {
    auto& dialog = static_cast<TDlgImportGeneMapperPanel&>(d);
    // The file answer is queued just before each click, bins first and then panels, since each
    // browse button asks for its own file.
    f.fakes.files.answerOpen({bins});
    dialog.btnBrowseBin->click();
    f.fakes.files.answerOpen({panels});
    dialog.btnBrowsePanel->click();
    EXPECT_EQ(dialog.lvPanels->topLevelItemCount(), int(rows.size()));
    dialog.btnOK->click();
    // Returns what the OK button really produced, so a dialog that refused to close would not pass
    // as accepted.
    return dialog.result();
  });
  const int customized = dlg->CustomizedBranch()->childCount();
  dlg->miImportPanelsfromGeneMapperClick();
  int expected = 0;
  // A row without bins does not become a panel, so the growth of the branch is the number of rows
  // with bins and not the number of rows.
  for (const St_GeneMapperPanelRow& r : rows) expected += r.hasBins ? 1 : 0;
  EXPECT_EQ(dlg->CustomizedBranch()->childCount(), customized + expected);
  // Loads the libraries again from disk, so the checks below see what was written to the files.
  // From here on the test uses neither abc nor the dialog's tree.
  ClPanelManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, f.home.DataHome());
  for (const St_GeneMapperPanelRow& r : rows) {
    if (!r.hasBins) continue;
    SCOPED_TRACE(r.name);
    // Looks for the prefixed name first and falls back to the name as it stands in the file.
    ClPanel* saved = ClPanelManager::FindPanel(WithCustomizedPrefix(r.name));
    if (!saved) saved = ClPanelManager::FindPanel(r.name);
    ASSERT_NE(saved, nullptr) << "read back from the customised folder";
    EXPECT_EQ(saved->Loci.GetCount(), r.markers);
    // A marker's own count is its number of bins, so the sum over the panel is compared with the
    // row's total.
    int binCount = 0;
    for (const ClLocus* m : saved->Loci.GetVector()) binCount += m->GetCount();
    EXPECT_EQ(binCount, r.bins);
  }
}

// Building bins for markers that span too much is refused with the file and the count, and no
// panel of that file can be ticked.
TEST_F(PanelManagerCommands, GeneMapperBinsTooManyToBuildAreRefusedWithTheReason) {
  testsupport::TempDir dir;
  const std::string panels = dir / "wide_panels.txt";
  std::string text = "Version\tGM v 3.0\nPanel\tWide\n";
  // From 0 to 10000 in steps of 2, both ends included, gives 5001 bins per marker. With 500
  // markers that makes 2500500, far above the limit of 50000.
  for (int i = 0; i < 500; ++i) text += "M\tblue\t0\t10000\tX\t2\tnone\n";
  testsupport::WriteText(panels, text);
  f.runner.script([&](QDialog& d) {
    auto& dialog = static_cast<TDlgImportGeneMapperPanel&>(d);
    f.fakes.files.answerOpen({panels});
    dialog.btnBrowsePanel->click();
    // Clicked after the panel file is loaded, because the bin count depends on its markers. This
    // choice is what leads to the message checked at the end.
    dialog.rdAutoBin->click();
    for (int i = 0; i < dialog.lvPanels->topLevelItemCount(); ++i)
      EXPECT_EQ(dialog.lvPanels->topLevelItem(i)->checkState(0), Qt::Unchecked);
    return int(QDialog::Rejected);
  });
  dlg->miImportPanelsfromGeneMapperClick();
  ASSERT_FALSE(f.fakes.messages.calls.empty());
  EXPECT_EQ(f.fakes.messages.calls.back().text,
            panels + ", building bins gives 2500500 bins, more than the 50000 an import takes");
  EXPECT_EQ(f.fakes.messages.calls.back().caption, "Error");
}

TEST(TPanelManagerDlg, SamplesTreeTakesAThirdWithoutAProjectAndHalfWithOne) {
  ManagerFakes f;
  TPanelManagerDlg dlg;
  dlg.resize(1000, 680);
  // The dialog must be shown so that the layout gives the trees real heights; the fixed size
  // before it keeps the shares comparable.
  dlg.show();
  // An empty array still counts as a project: the pointer decides, not the number of samples.
  // Returning to null in the third case shows that the split also goes back.
  ClSampleArray none;
  St_ProjectSettings settings;
  struct Case {
    const char* name;
    ClSampleArray* samples;
    double share;
  } cases[] = {{"no project", nullptr, 1.0 / 3}, {"a project", &none, 0.5}, {"no project again", nullptr, 1.0 / 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlg.SetProject(c.samples, c.samples ? &settings : nullptr, true);
    // The share is taken from the two trees alone, leaving out other widgets. The tolerance of
    // 0.02 absorbs whole-pixel rounding: a third may measure between about 0.313 and 0.353.
    const double total = dlg.treePanel->height() + dlg.treeSamples->height();
    EXPECT_NEAR(dlg.treeSamples->height() / total, c.share, 0.02);
    EXPECT_EQ(dlg.treeSamples->topLevelItemCount(), 1);
    EXPECT_EQ(dlg.treeSamples->topLevelItem(0)->text(0).toStdString(), "Samples");
    EXPECT_EQ(dlg.PanelEditor->Editor.DyeCount, 5) << "five dyes without samples";
    EXPECT_EQ(dlg.ProjectBranch()->childCount(), 0);
  }
}

TEST(TPanelManagerDlg, DisplayModeIsKeptBetweenOpenings) {
  ManagerFakes f;
  // FragConfig outlives the dialog and is shared with other tests, so its value is kept here and
  // put back at the end.
  const int stored = FragConfig.TraceViewMode;
  FragConfig.TraceViewMode = 2;
  TPanelManagerDlg dlg;
  dlg.show();
  // Passing -1 reads the current mode without setting one. It must be the 2 stored before the
  // dialog was built.
  EXPECT_EQ(dlg.PanelEditor->SetDisplayMode(-1), 2);
  dlg.PanelEditor->SetDisplayMode(1);
  // Closing with Cancel still writes the mode back: it is a viewing preference, not part of the
  // choice being cancelled.
  dlg.done(QDialog::Rejected);
  EXPECT_EQ(FragConfig.TraceViewMode, 1);
  FragConfig.TraceViewMode = stored;
}

}  // namespace
