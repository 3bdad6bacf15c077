// AlleleChartEditFrameTest.cpp: the allele chart frame runs the edit commands from its pop-up,
// its keys and its mouse, tells its owner, marks the project once per command, and shows the
// warnings and questions through the message service.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QKeySequence>
#include <QMenu>
#include <QTreeWidget>

#include "AlleleChartFixture.h"
#include "alleles/TDlgAlleleEditor.h"
#include "alleles/TDlgCommentsEditor.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "core/CommentFlags.h"
#include "core/UserMessages.h"
#include "model/CurrentProject.h"
#include "ui/core/app_message.h"
#include "testsupport/ui/headless/fake_services.h"

using namespace alleletest;

namespace {

// Runs the allele chart frame's edit commands and checks their effects: the change to the peaks,
// the callback to the owner and the code sent to the current project. EditChart ties these
// together. It installs a CountingProject as the project sink, records the callbacks in edited and
// swaps the editor dialogs for lambdas, so no editor window opens. A test selects peaks or presses
// in the plot, runs a command through its handler, a key or the mouse, and reads the recordings.
// Reset drops what the setup recorded, so it belongs between setup and action. One test uses the
// frame's own dialogs with a scripted runner instead.
struct CountingProject : ClCurrentProjectSink {
  std::vector<int> codes;
  ClPanel* panel = nullptr;
  void SetModified(int code) override { codes.push_back(code); }
  void BeginProcessing() override {}
  void EndProcessing() override {}
  ClPanel* GetPanel() override { return panel; }
};

// One callback to the owner. The peaks are copied into a vector, so the record does not depend on
// the caller's array after the callback returns.
struct Edited {
  int action;
  std::vector<St_AllelePeak*> peaks;
};

// A chart on dye 0 with three peaks at 110, 114 and 124, the last one in marker TH01. The base
// class builds the frame before the services and the project sink are installed.
struct EditChart : AlleleChart {
  ui::testing::FakeMessages messages;
  // Holds the address of messages, which is declared before it and therefore outlives it.
  ui::ScopedServices services{[this] {
    ui::Services s;
    s.messages = &messages;
    return s;
  }()};
  CountingProject project;
  std::vector<Edited> edited;
  St_AllelePeak* p1;
  St_AllelePeak* p2;
  St_AllelePeak* p3;
  // False makes the replaced allele editor behave as if the user had cancelled.
  bool editorOk = true;
  // "-" means that the editor was never asked; a null caption is stored as an empty text, so the
  // two can be told apart.
  std::string editorCaption = "-";

  EditChart() {
    project.panel = &panel;
    SetCurrentProjectSink(&project);
    p1 = Peak(0, 110.0f, "10", 900);
    p2 = Peak(0, 114.0f, "14", 700);
    p3 = Peak(0, 124.0f, "24", 600, PeakPass, "TH01");
    ShowDyes({0});
    frame.FillPeakTable();
    // The callback is a plain function with a context pointer, so the lambda captures nothing and
    // gets this EditChart back through ctx.
    frame.SetOnAlleleEdited(
        [](void* ctx, TAlleleChartFrame*, int action, St_AllelePeak** peaks, int count) {
          static_cast<EditChart*>(ctx)->edited.push_back({action, std::vector<St_AllelePeak*>(peaks, peaks + count)});
        },
        this);
    // Starts from the frame's present set, so an entry that is not replaced below keeps its value.
    St_AlleleEditDialogs d = frame.EditDialogs();
    d.EditAllele = [this](St_AllelePeak& p, ClPanel*, const char* caption, bool insert) {
      editorCaption = caption ? caption : "";
      if (!editorOk) return false;
      // The two uses leave different traces: an insertion is confirmed and keeps its name, an edit
      // renames the peak to "11".
      if (insert) {
        p.SetConfirmed(true);
      } else {
        p.SetAlleleName("11");
      }
      return true;
    };
    d.EditAlleleComments = [](std::string& text) {
      // Appends instead of replacing, so the result also shows which text the frame passed in.
      text += "checked";
      return true;
    };
    d.EditMarkerComments = [](std::string& text) {
      text = "weak marker";
      return true;
    };
    frame.SetEditDialogs(d);
  }
  // The sink is global and points into this object; left installed, it would dangle for the next
  // test.
  ~EditChart() { SetCurrentProjectSink(nullptr); }

  int X(double size) { return frame.MouseView().SizeToPixel(size); }
  // Half the plot's height, so that a press lands in the plot and not on the marker bar above it.
  int MidY() {
    const ui::IRect plot = frame.Chart.geometry().plot;
    return (plot.top + plot.bottom) / 2;
  }
  // A single click: the press carries false for the double-click flag and is followed by its
  // release.
  void Press(int x, int y, int mods = 0, ui::MouseButton b = ui::MouseButton::Left) {
    frame.Chart.mousePress(b, mods, x, y, false);
    frame.Chart.mouseRelease(b, mods, x, y);
  }
  // Clears the selection first, then adds the peaks one by one, so the result does not depend on
  // what was selected before.
  void Select(std::vector<St_AllelePeak*> peaks) {
    frame.SelectPeak(nullptr);
    for (St_AllelePeak* p : peaks) frame.SetPeakSelected(p, true, true);
  }
  // Hands the key straight to the frame, without the program's message dispatch, and returns
  // whether the frame took it.
  bool Key(int vk, int mods = 0) {
    AppMessage m;
    m.kind = ui::MsgKind::KeyDown;
    m.vk = vk;
    m.modifiers = mods;
    bool handled = false;
    frame.HandleKeyMessage(m, handled);
    return handled;
  }
  void Reset() {
    edited.clear();
    project.codes.clear();
    messages.calls.clear();
  }
};

bool HasFlag(const St_AllelePeak* p, const char* flag) {
  // The angle brackets make this a match of the whole flag, not of a part of a longer one.
  return GetCommentFlags(p->Comment).find(std::string("<") + flag + ">") != std::string::npos;
}

}  // namespace

TEST(AlleleChartEditFrame, MenuShowsShortcutsWithoutRegisteringThem) {
  EditChart c;
  int withKeys = 0;
  for (QAction* a : c.frame.pmnEditAllele->actions()) {
    // Copy is left out because its shortcut really is registered; it is checked on its own below.
    if (a->shortcut().isEmpty() || a == c.frame.miCopyTable) continue;
    ++withKeys;
    // With this context Qt fires the shortcut only while the action's own widget has the focus, so
    // the keys shown in the menu do not compete with the frame's key handler.
    EXPECT_EQ(a->shortcutContext(), Qt::WidgetShortcut) << a->objectName().toStdString();
  }
  // Makes sure that the loop above really had items to check.
  EXPECT_EQ(withKeys, 5);
  // The key handler does not copy, so Ctrl+C is the frame's own shortcut.
  EXPECT_EQ(c.frame.miCopyTable->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_EQ(c.frame.miCopyTable->shortcutContext(), Qt::WidgetWithChildrenShortcut);
  // Qt only activates the shortcut for this frame and its children when the action has been added
  // to the frame.
  EXPECT_TRUE(c.frame.actions().contains(c.frame.miCopyTable));
  EXPECT_EQ(c.frame.mnInsertAllele->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(c.frame.mnuUndelete->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  EXPECT_EQ(c.frame.miUnconfirm->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
}

TEST(AlleleChartEditFrame, PopupEnablingFollowsSelectionAndDyes) {
  EditChart c;
  // The right press picks the peak at 110; the handler that sets the items' states is then called
  // by hand.
  c.Press(c.X(110.0), c.MidY(), 0, ui::MouseButton::Right);
  c.frame.pmnEditAllelePopup();
  EXPECT_TRUE(c.frame.mnEditAllele->isEnabled());
  EXPECT_TRUE(c.frame.mnDelAllele->isEnabled());
  EXPECT_FALSE(c.frame.mnuUndelete->isEnabled());
  EXPECT_FALSE(c.frame.mnInsertAllele->isEnabled());
  // 119 lies on empty plot between the peaks at 114 and 124, so the insert items become available.
  c.Press(c.X(119.0), c.MidY(), 0, ui::MouseButton::Right);
  c.frame.pmnEditAllelePopup();
  EXPECT_FALSE(c.frame.miCopyTable->isVisible()) << "opened from the chart";
  EXPECT_TRUE(c.frame.mnInsertAllele->isEnabled());
  EXPECT_TRUE(c.frame.miInsertRealPeak->isEnabled());
  c.ShowDyes({0, 1});
  c.Press(c.X(119.0), c.MidY(), 0, ui::MouseButton::Right);
  c.frame.pmnEditAllelePopup();
  // The menu needs a single dye to insert on. The Insert key differs: with two dyes shown it takes
  // the lower one.
  EXPECT_FALSE(c.frame.mnInsertAllele->isEnabled()) << "two dyes shown";
}

TEST(AlleleChartEditFrame, NotEditableKeepsCommentsAndRealPeakItems) {
  EditChart c;
  c.frame.SetEditable(false);
  for (QAction* a : {c.frame.mnEditAllele, c.frame.mnInsertAllele, c.frame.miInsertRealPeak, c.frame.mnDelAllele,
                     c.frame.mnuUndelete, c.frame.miConfirm, c.frame.miUnconfirm, c.frame.miConfirmAll,
                     c.frame.miUnConfirmAll})
    EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
  for (QAction* a : {c.frame.mnEditComments, c.frame.mniMaizeRef, c.frame.mniUnMaizeRef})
    EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();

  c.Select({c.p1});
  c.frame.mnEditCommentsClick();
  // "L&Q" separates the peak's own text from its marker's text. The peak's part was empty, so the
  // appended "checked" stands alone before the separator.
  EXPECT_EQ(std::string(c.p1->Comment), "checkedL&Q");
  c.frame.mniMaizeRefClick();
  EXPECT_EQ(c.p1->Quality, PeakNonRealPeak);
  c.frame.mniUnMaizeRefClick();
  EXPECT_EQ(c.p1->Quality, PeakPass);
  // The marker bar lies above the plot, hence 20 pixels over its top edge; 112 falls between the
  // peaks at 110 and 114 of one marker.
  c.frame.FindMarkerBarAt(c.X(112.0), c.frame.Chart.geometry().plot.top - 20);
  ASSERT_NE(c.frame.GetCommentMarker(), nullptr);
  c.frame.miMarkerCommentsEditClick();
  // The marker's text goes behind the separator, and the peak's own part stays empty.
  EXPECT_EQ(std::string(c.p2->Comment), "L&Qweak marker");
  // One code for each of the four commands run above.
  EXPECT_EQ(c.project.codes, (std::vector<int>{4, 4, 4, 4}));

  // From here the hidden commands are called directly: being invisible in the menu is not enough,
  // the handlers must refuse as well.
  c.Reset();
  c.frame.mnDelAlleleClick();
  c.frame.miConfirmClick();
  c.frame.mnEditAlleleClick();
  // The press gives the Insert key a position, so a refusal cannot come from a missing one.
  c.Press(c.X(113.0), c.MidY());
  c.Key(ui::Vk::Insert);
  EXPECT_EQ(c.frame.GetAllelePeakList()->GetCount(), 3);
  EXPECT_FALSE(c.p1->Deleted || c.p1->Confirmed);
  EXPECT_TRUE(c.project.codes.empty());
  EXPECT_TRUE(c.edited.empty());
}

TEST(AlleleChartEditFrame, EachCommandTellsItsCodeAndMarksOnce) {
  struct Case {
    const char* name;
    std::function<void(EditChart&)> run;
    int action;  // 0: no callback
    // A function and not a list, because the peaks exist only once the case's own EditChart has
    // been built.
    std::function<std::vector<St_AllelePeak*>(EditChart&)> peaks;
  };
  const std::vector<Case> cases = {
      {"edit allele", [](EditChart& c) { c.Select({c.p2}); c.frame.mnEditAlleleClick(); }, 1,
       [](EditChart& c) { return std::vector<St_AllelePeak*>{c.p2}; }},
      {"delete", [](EditChart& c) { c.Select({c.p1, c.p2}); c.frame.mnDelAlleleClick(); }, 3,
       [](EditChart& c) { return std::vector<St_AllelePeak*>{c.p1, c.p2}; }},
      {"undelete", [](EditChart& c) { c.p3->SetDeleted(true); c.Select({c.p3}); c.frame.mnuUndeleteClick(); }, 4,
       [](EditChart& c) { return std::vector<St_AllelePeak*>{c.p3}; }},
      {"confirm", [](EditChart& c) { c.Select({c.p3}); c.frame.miConfirmClick(); }, 5,
       [](EditChart& c) { return std::vector<St_AllelePeak*>{c.p3}; }},
      {"unconfirm", [](EditChart& c) { c.p1->SetConfirmed(true); c.Select({c.p1}); c.frame.miUnconfirmClick(); }, 6,
       [](EditChart& c) { return std::vector<St_AllelePeak*>{c.p1}; }},
      {"confirm all", [](EditChart& c) { c.frame.miConfirmAllClick(); }, 5,
       [](EditChart& c) { return std::vector<St_AllelePeak*>{c.p1, c.p2, c.p3}; }},
      {"unconfirm all", [](EditChart& c) { c.p2->SetConfirmed(true); c.frame.miUnConfirmAllClick(); }, 6,
       [](EditChart& c) { return std::vector<St_AllelePeak*>{c.p2}; }},
      {"edit comments", [](EditChart& c) { c.Select({c.p1}); c.frame.mnEditCommentsClick(); }, 7,
       [](EditChart& c) { return std::vector<St_AllelePeak*>{c.p1}; }},
      {"insert", [](EditChart& c) { c.Press(c.X(119.0), c.MidY()); c.frame.mnInsertAlleleClick(); }, 2,
       [](EditChart& c) { return c.frame.GetSelectedPeaks(); }},
      {"set as non-real", [](EditChart& c) { c.Select({c.p1}); c.frame.mniMaizeRefClick(); }, 0, nullptr},
      {"set as real",
       [](EditChart& c) { c.p1->Quality = PeakNonRealPeak; c.Select({c.p1}); c.frame.mniUnMaizeRefClick(); }, 0,
       nullptr},
      {"marker comments",
       [](EditChart& c) {
         c.frame.FindMarkerBarAt(c.X(112.0), c.frame.Chart.geometry().plot.top - 20);
         // Works on the marker found by the call before it, so the two must stay in this order.
         c.frame.miMarkerCommentsEditClick();
       },
       0, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EditChart c;
    k.run(c);
    // One code per command and not per peak: "delete" handles two peaks and still marks the
    // project once.
    EXPECT_EQ(c.project.codes, std::vector<int>{4});
    EXPECT_TRUE(c.frame.IsEdited());
    // These commands mark the project but do not tell the owner, so the checks on the callback do
    // not apply.
    if (k.action == 0) {
      EXPECT_TRUE(c.edited.empty());
      continue;
    }
    ASSERT_EQ(c.edited.size(), 1u);
    EXPECT_EQ(c.edited[0].action, k.action);
    // The list holds the peaks that changed: "unconfirm all" reports only p2, the one that was
    // confirmed beforehand.
    EXPECT_EQ(c.edited[0].peaks, k.peaks(c));
    // Needed for "insert", whose expected peaks come from the frame's selection: two empty lists
    // would otherwise compare equal.
    EXPECT_FALSE(c.edited[0].peaks.empty());
  }
}

TEST(AlleleChartEditFrame, KeysAsOneTable) {
  struct Case {
    const char* name;
    std::function<void(EditChart&)> setup;
    int vk, mods;
    // Whether the frame must claim the key; an unclaimed one has to leave the peaks as they were.
    bool handled;
    std::function<void(EditChart&)> check;
  };
  using ui::Mod::Alt;
  using ui::Mod::Ctrl;
  using ui::Mod::Shift;
  const std::vector<Case> cases = {
      {"Enter alone", [](EditChart& c) { c.Select({c.p1}); }, ui::Vk::Return, 0, false,
       [](EditChart& c) { EXPECT_FALSE(c.p1->Confirmed); }},
      {"Ctrl+Enter", [](EditChart& c) { c.Select({c.p1}); }, ui::Vk::Return, Ctrl, true,
       [](EditChart& c) { EXPECT_TRUE(c.p1->Confirmed); }},
      {"Ctrl+Alt+Enter types nothing", [](EditChart& c) { c.Select({c.p1}); }, ui::Vk::Return, Ctrl | Alt, false,
       [](EditChart& c) { EXPECT_FALSE(c.p1->Confirmed); }},
      {"f", [](EditChart& c) { c.Select({c.p1}); }, 'F', 0, true, [](EditChart& c) { EXPECT_TRUE(c.p1->Confirmed); }},
      {"F", [](EditChart& c) { c.Select({c.p1}); }, 'F', Shift, true,
       [](EditChart& c) { EXPECT_TRUE(c.p1->Confirmed); }},
      {"Ctrl+F is no f", [](EditChart& c) { c.Select({c.p1}); }, 'F', Ctrl, false,
       [](EditChart& c) { EXPECT_FALSE(c.p1->Confirmed); }},
      {"m alone", [](EditChart& c) { c.Select({c.p1}); }, 'M', 0, false,
       [](EditChart& c) { EXPECT_FALSE(c.p1->Confirmed); }},
      {"Ctrl+M", [](EditChart& c) { c.Select({c.p1}); }, 'M', Ctrl, true,
       [](EditChart& c) { EXPECT_TRUE(c.p1->Confirmed); }},
      {"Ctrl+Alt+M", [](EditChart& c) { c.p1->SetConfirmed(true); c.Select({c.p1}); }, 'M', Ctrl | Alt, true,
       [](EditChart& c) { EXPECT_FALSE(c.p1->Confirmed); }},
      {"Delete", [](EditChart& c) { c.Select({c.p2}); }, ui::Vk::Delete, 0, true,
       [](EditChart& c) { EXPECT_TRUE(c.p2->Deleted); }},
      {"Shift+Delete", [](EditChart& c) { c.p2->SetDeleted(true); c.Select({c.p2}); }, ui::Vk::Delete, Shift, true,
       [](EditChart& c) { EXPECT_FALSE(c.p2->Deleted); }},
      {"Insert on the one dye", [](EditChart& c) { c.Press(c.X(119.0), c.MidY()); }, ui::Vk::Insert, 0, true,
       [](EditChart& c) {
         ASSERT_EQ(c.frame.GetSelectedPeaks().size(), 1u);
         EXPECT_EQ(c.frame.GetSelectedPeaks()[0]->Dye, 0);
         // The size went through a whole pixel and back, so it only returns near 119; 0.15 allows
         // for that rounding.
         EXPECT_NEAR(c.frame.GetSelectedPeaks()[0]->Size, 119.0f, 0.15);
       }},
      {"Insert with two dyes shown takes the lower",
       [](EditChart& c) {
         // The higher dye is given first, so taking the first in the list would not pass for
         // taking the lower.
         c.ShowDyes({2, 1});
         c.Press(c.X(119.0), c.MidY());
       },
       ui::Vk::Insert, 0, true,
       [](EditChart& c) {
         ASSERT_EQ(c.frame.GetSelectedPeaks().size(), 1u);
         EXPECT_EQ(c.frame.GetSelectedPeaks()[0]->Dye, 1);
       }},
      {"Right", [](EditChart& c) { c.Select({c.p1}); }, ui::Vk::Right, 0, true,
       [](EditChart& c) { EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{c.p2}); }},
      {"Left", [](EditChart& c) { c.Select({c.p3}); }, ui::Vk::Left, 0, true,
       [](EditChart& c) { EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{c.p2}); }},
      {"an unrelated key", [](EditChart& c) { c.Select({c.p1}); }, 'Q', 0, false,
       [](EditChart& c) { EXPECT_TRUE(c.project.codes.empty()); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EditChart c;
    k.setup(c);
    // The setup may press or select; only what the key itself causes should be recorded.
    c.Reset();
    EXPECT_EQ(c.Key(k.vk, k.mods), k.handled);
    k.check(c);
  }
}

TEST(AlleleChartEditFrame, InsertionWarnsAsksAndRefuses) {
  struct Case {
    const char* name;
    std::function<void(EditChart&)> setup;
    double size;
    // A queued answer also means that the question's Yes/No flags are checked.
    int answer;  // to the question, 0 for none queued
    bool inserted;
    std::vector<std::string> texts;
    std::vector<std::string> captions;
  };
  const std::vector<Case> cases = {
      {"fourth real peak of a marker",
       [](EditChart& c) {
         c.p1->SetConfirmed(true);
         // With p1 and p2 this puts three peaks in the marker, so the insertion at 113 makes the
         // fourth.
         c.Peak(0, 112.0f, "12", 500, PeakCheck)->SetConfirmed(true);
         c.frame.FillPeakTable();
       },
       113.0, 0, true, {"D3 includes more than 2 RealReak!"}, {"Warning"}},
      {"cancelled in the editor: no warning",
       [](EditChart& c) {
         c.p1->SetConfirmed(true);
         c.Peak(0, 112.0f, "12", 500, PeakCheck)->SetConfirmed(true);
         // The same crowded marker as in the case above, but the editor is cancelled, so the
         // warning may appear only after the editor has accepted.
         c.editorOk = false;
       },
       113.0, 0, false, {}, {}},
      {"outside every marker, Yes", nullptr, 119.0, MsgBox::kIdYes, true,
       {"You are going to insert an allele peak outside of marker's boundaries, continue?"}, {"Warning"}},
      {"outside every marker, No", nullptr, 119.0, MsgBox::kIdNo, false,
       {"You are going to insert an allele peak outside of marker's boundaries, continue?"}, {"Warning"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EditChart c;
    // The cases outside the markers have no setup; an empty std::function must not be called.
    if (k.setup) k.setup(c);
    if (k.answer) c.messages.answer(k.answer);
    const int before = c.frame.GetAllelePeakList()->GetCount();
    // The press sets the position for the insertion. Reset follows it, so that the messages
    // counted below come from the command alone.
    c.Press(c.X(k.size), c.MidY());
    c.Reset();
    c.frame.mnInsertAlleleClick();
    // Answering No and cancelling the editor both leave the list at its old length.
    EXPECT_EQ(c.frame.GetAllelePeakList()->GetCount(), before + (k.inserted ? 1 : 0));
    std::vector<std::string> texts, captions;
    for (const auto& call : c.messages.calls) {
      texts.push_back(call.text);
      captions.push_back(call.caption);
    }
    EXPECT_EQ(texts, k.texts);
    EXPECT_EQ(captions, k.captions);
    if (k.answer) {
      EXPECT_EQ(c.messages.calls[0].flags, MsgBox::kYesNo | MsgBox::kIconWarning);
    }
    // An insertion that was declined or cancelled must not mark the project as changed.
    EXPECT_EQ(c.project.codes.size(), k.inserted ? 1u : 0u);
    if (k.inserted) {
      EXPECT_EQ(c.editorCaption, "Insert Allele Peak");
    }
  }
}

TEST(AlleleChartEditFrame, InsertAsNonRealPeakEndsWithNoSelection) {
  EditChart c;
  c.Press(c.X(113.0), c.MidY());
  c.frame.miInsertRealPeakClick();
  ASSERT_EQ(c.frame.GetAllelePeakList()->GetCount(), 4);
  St_AllelePeak* inserted = nullptr;
  // The new peak is found by excluding the three known ones, because the command ends with nothing
  // selected.
  for (St_AllelePeak* p : c.frame.GetAllelePeakList()->GetVector())
    if (p != c.p1 && p != c.p2 && p != c.p3) inserted = p;
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(inserted->Quality, PeakNonRealPeak);
  // The replaced editor confirms whatever it is asked to insert, yet a non-real peak must end
  // unconfirmed, both in the field and in the stored flags.
  EXPECT_FALSE(inserted->Confirmed);
  EXPECT_FALSE(HasFlag(inserted, "Confirmed"));
  EXPECT_TRUE(HasFlag(inserted, "Inserted"));
  EXPECT_TRUE(c.frame.GetSelectedPeaks().empty());
}

// The frame's own dialogs: Edit Allele and the comments editor, answered by a scripted runner.
TEST(AlleleChartEditFrame, RealDialogsEditLabelAndComments) {
  testsupport::ScopedHome home;
  ui::testing::FakeDialogRunner runner;
  ui::testing::FakeMessages messages;
  ui::Services s;
  s.dialogs = &runner;
  s.messages = &messages;
  ui::ScopedServices scope(s);
  // A plain AlleleChart, not an EditChart, so the frame's own dialogs stay in place and reach the
  // scripted runner.
  AlleleChart c;
  St_AllelePeak* p = c.Peak(0, 110.0f, "10", 900);
  // The parts in order: flags in square brackets, the peak's text "old", the separator "L&Q" and
  // the marker's text.
  std::snprintf(p->Comment, sizeof p->Comment, "[<Confirmed>]oldL&Qmarker");
  c.ShowDyes({0});
  c.frame.FillPeakTable();
  c.frame.SelectPeak(p);

  runner.script([](QDialog& d) {
    auto& dialog = static_cast<TDlgAlleleEditor&>(d);
    EXPECT_EQ(dialog.windowTitle(), "Edit Allele");
    dialog.cbLabels->setEditText("11");
    return int(QDialog::Accepted);
  });
  c.frame.mnEditAlleleClick();
  EXPECT_STREQ(p->AlleleName, "11");

  std::string shown;
  runner.script([&shown](QDialog& d) {
    auto& dialog = static_cast<TDlgCommentsEditor&>(d);
    shown = dialog.edtComments->text().toStdString();
    dialog.edtComments->setText("weak");
    dialog.btnOk->click();
    return dialog.result();
  });
  c.frame.mnEditCommentsClick();
  // The editor shows the peak's own text only, without the flags and without the marker's part.
  EXPECT_EQ(shown, "old");
  // Only "old" was replaced; the marker's part behind the separator survives the edit.
  EXPECT_EQ(GetCommentText(p->Comment), "weakL&Qmarker");
  EXPECT_NE(GetCommentFlags(p->Comment).find("<Confirmed>"), std::string::npos);
  // The edit adds its own flag next to the one that was already there.
  EXPECT_NE(GetCommentFlags(p->Comment).find("<Edited>"), std::string::npos);
}

// A read-only chart (the comparison's) answers no edit gesture, whatever path it takes, and still
// moves the selection between peaks.
TEST(AlleleChartEditFrame, ReadOnlyRefusesEveryEditGesture) {
  using ui::Mod::Alt;
  using ui::Mod::Ctrl;
  using ui::Mod::Shift;
  struct Case {
    const char* name;
    std::function<void(EditChart&)> act;
  };
  // Builds the action for one key. It captures by value because the returned lambda runs after
  // this call has ended.
  auto key = [](int vk, int mods) {
    return [vk, mods](EditChart& c) {
      c.Select({c.p1});
      // A refused key must also be left unclaimed.
      EXPECT_FALSE(c.Key(vk, mods));
    };
  };
  const std::vector<Case> cases = {
      {"Delete", key(ui::Vk::Delete, 0)},
      {"Shift+Delete", key(ui::Vk::Delete, Shift)},
      {"Insert", key(ui::Vk::Insert, 0)},
      {"Ctrl+M", key('M', Ctrl)},
      {"Ctrl+Alt+M", key('M', Ctrl | Alt)},
      {"f", key('F', 0)},
      {"right press in the plot",
       [](EditChart& c) {
         c.frame.Chart.prepare();
         c.frame.Chart.mousePress(ui::MouseButton::Right, 0, c.X(110.0), c.MidY());
         // Checked between press and release, while a pop-up set by the press would still be
         // attached.
         EXPECT_EQ(c.frame.Chart.popupMenu(), nullptr);
         c.frame.Chart.mouseRelease(ui::MouseButton::Right, 0, c.X(110.0), c.MidY());
       }},
      {"Shift+click on the empty plot", [](EditChart& c) { c.Press(c.X(119.0), c.MidY(), Shift); }},
      {"double click on a peak",
       [](EditChart& c) {
         c.frame.Chart.mousePress(ui::MouseButton::Left, 0, c.X(110.0), c.MidY(), true);
         c.frame.Chart.mouseRelease(ui::MouseButton::Left, 0, c.X(110.0), c.MidY());
       }},
      {"press and double click in the list",
       [](EditChart& c) {
         QTreeWidgetItem* row = c.frame.lstReport->topLevelItem(0);
         ASSERT_NE(row, nullptr);
         // The list's signals are emitted directly, which takes the same path as a real click on
         // the row.
         emit c.frame.lstReport->itemPressed(row, 0);
         emit c.frame.lstReport->itemDoubleClicked(row, 0);
         EXPECT_EQ(c.frame.Chart.popupMenu(), nullptr);
       }},
      {"the pop-up asked for again", [](EditChart& c) { c.frame.EnablePopupMenu(true); }},
      {"the commands called directly",
       [](EditChart& c) {
         c.Select({c.p1});
         c.frame.mnDelAlleleClick();
         c.frame.miConfirmClick();
         c.frame.mnEditAlleleClick();
         EXPECT_FALSE(c.frame.InsertAllelePeak(0, 119.0f));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EditChart c;
    // Counted in the sample's data and not in the frame's list, so an insertion shows wherever it
    // was made.
    const int peaks = c.sample.AlleleData.AllelePeaks.GetCount();
    c.frame.SetReadOnly(true);
    EXPECT_EQ(c.frame.Chart.popupMenu(), nullptr);
    c.Reset();
    k.act(c);
    // Checked after every gesture, including the explicit request for the pop-up: while the chart
    // is read-only, neither edit menu may be attached.
    EXPECT_NE(c.frame.Chart.popupMenu(), c.frame.pmnEditAllele);
    EXPECT_NE(c.frame.Chart.popupMenu(), c.frame.pmMarkerCommentsEdit);
    EXPECT_TRUE(c.project.codes.empty());
    EXPECT_TRUE(c.edited.empty());
    // Still the starting value, so no gesture got as far as opening the allele editor.
    EXPECT_EQ(c.editorCaption, "-");
    EXPECT_EQ(c.sample.AlleleData.AllelePeaks.GetCount(), peaks);
    for (St_AllelePeak* p : {c.p1, c.p2, c.p3}) {
      EXPECT_FALSE(p->Deleted);
      EXPECT_FALSE(p->Confirmed);
      EXPECT_EQ(p->AlleleName, std::string(p == c.p1 ? "10" : p == c.p2 ? "14" : "24"));
    }
  }
  EditChart c;
  c.frame.SetReadOnly(true);
  c.Select({c.p1});
  // Moving the selection changes no data, so the arrow keys are still claimed: Right goes from p1
  // to p2 and Left back again.
  EXPECT_TRUE(c.Key(ui::Vk::Right, 0));
  EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{c.p2});
  EXPECT_TRUE(c.Key(ui::Vk::Left, 0));
  EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{c.p1});
  // Writable again, the pop-up comes back.
  c.frame.SetReadOnly(false);
  c.frame.EnablePopupMenu(true);
  EXPECT_EQ(c.frame.Chart.popupMenu(), c.frame.pmnEditAllele);
}
