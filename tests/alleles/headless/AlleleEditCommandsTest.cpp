// AlleleEditCommandsTest.cpp: the allele chart's edit commands, their enabling, peak-count
// warnings and peak insertion, on a hand-built sample.
#include "alleles/headless/AlleleEditCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "alleles/headless/AlleleSceneFixture.h"
#include "core/CommentFlags.h"
#include "core/UserMessages.h"

namespace {

using alleletest::AddMarker;

// Searches what GetCommentFlags returns for the name in angle brackets, so a bare word such as
// "insert" in a user's note does not pass for a flag.
bool HasFlag(const St_AllelePeak* p, const char* flag) {
  return GetCommentFlags(p->Comment).find(std::string("<") + flag + ">") != std::string::npos;
}

// A sample, its panel and scripted dialogs for one case. The peaks are reached through plain
// pointers: rows lists them in the order of creation, which is what the index lists in the case
// tables count on, and selected is filled by each case.
struct Bench {
  ClSample sample;
  ClPanel panel;
  std::vector<St_AllelePeak*> selected;
  std::vector<St_AllelePeak*> rows;
  St_AlleleEditDialogs dialogs;
  int asked = 0;
  bool answerYes = true;
  int edits = 0;
  std::string proposed;       // the label the allele editor was opened with
  std::string caption;        // its caption ("" for none)
  bool editorOk = true;
  std::function<void(St_AllelePeak&)> editorFills;

  Bench() {
    // The insertion cases use dye 4 to show that the size-standard dye gets no marker and asks no
    // question.
    sample.SizingState.StandardDye = 4;
    sample.Panel = &panel;
    // Two markers with bins 2 bp apart. The wide gap between them leaves 130 outside both, which
    // the outside-marker cases need.
    AddMarker(panel, "A", 0, {100, 102, 104});
    AddMarker(panel, "B", 0, {150, 152, 154});
    // Stands in for the allele editor. The call is counted and the proposed label and caption are
    // recorded before anything can change them; a cancelled editor returns at once and leaves the
    // peak as it was.
    dialogs.EditAllele = [this](St_AllelePeak& p, ClPanel*, const char* cap, bool insert) {
      ++edits;
      proposed = p.AlleleName;
      // The caption may be null, and a std::string must not be assigned a null pointer, so null is
      // stored as "".
      caption = cap ? cap : "";
      if (!editorOk) return false;
      if (editorFills) editorFills(p);
      // An accepted insertion comes back confirmed, which the insertion tests check on the
      // finished peak.
      if (insert) p.SetConfirmed(true);
      return true;
    };
    dialogs.AskYesNo = [this](const std::string&, const std::string&) {
      ++asked;
      return answerYes;
    };
    // A trace of 3000 points on every dye with a bump at 1513 on dye 0.
    sample.AlleleData.Data.GetMatrix()->Resize(5, 3000);
    for (int d = 0; d < 5; ++d)
      for (int k = 0; k < 3000; ++k) sample.AlleleData.Data.At(d, k) = 10.0f;
    // A bell-shaped bump on the baseline of 10: at k = 1513 the exponent is 0, which gives 10 +
    // 800 = 810. At 1490 it is -529 / 40, about -13, so the bump meets the baseline without a
    // visible step.
    for (int k = 1490; k < 1540; ++k)
      sample.AlleleData.Data.At(0, k) = 10.0f + 800.0f * float(std::exp(-(k - 1513) * (k - 1513) / 40.0));
    sample.AlleleData.StartScan = 0;
    // The last valid index of the 3000 points. In the insertion tests size 151.3 meets the bump at
    // point 1513, ten points per base pair, so size 300.0 would need point 3000, one past the end.
    sample.AlleleData.EndScan = 2999;
  }

  // Adds a peak on dye 0 to the sample's table and to rows. A case that wants another dye changes
  // it on the returned pointer.
  St_AllelePeak* Peak(const char* marker, float size, int quality = PeakPass, bool confirmed = false,
                      bool deleted = false) {
    auto* p = new St_AllelePeak();
    p->Dye = 0;
    p->Size = size;
    // Kept in step with Size by hand; a case that alters one field later does not get the other
    // adjusted.
    p->SizeTenths = SizeToTenths(size);
    p->Height = 300;
    p->Quality = uint8_t(quality);
    p->SetMarkerName(marker);
    // The label is the size cut to whole base pairs, so 101.9 gives "101"; a peak without a marker
    // gets an empty label.
    p->SetAlleleName(marker[0] ? std::to_string(int(size)).c_str() : "");
    p->SetConfirmed(confirmed);
    p->SetDeleted(deleted);
    // The sample's table feeds the peak counts, while rows is what the commands for all shown
    // peaks work through.
    sample.AlleleData.AllelePeaks.Add(p);
    rows.push_back(p);
    return p;
  }

  // The target points into this Bench, so the Bench has to outlive it, and later changes to
  // selected or rows show through it.
  St_AlleleEditTarget Target(bool editable = true) {
    St_AlleleEditTarget t;
    t.Sample = &sample;
    t.Selected = &selected;
    t.Rows = &rows;
    t.ProjectPanel = &panel;
    t.Editable = editable;
    return t;
  }
};

// Checks the caption and flags of each warning on the way, so callers compare the texts alone.
// Insertion messages have another caption and icon and are checked in their own test.
std::vector<std::string> Texts(const St_AlleleEditResult& r) {
  std::vector<std::string> out;
  for (const auto& m : r.Messages) {
    EXPECT_EQ(m.Caption, "Warning");
    EXPECT_EQ(m.Flags, MsgBox::kOk);
    out.push_back(m.Text);
  }
  return out;
}

// ---- Enabling

TEST(AlleleEditMenu, EnablingFollowsTheSelection) {
  // Each of the other peaks differs from plain in one respect; noMarker simply keeps its default,
  // empty marker name.
  St_AllelePeak plain, deleted, confirmed, noMarker, nonReal;
  plain.SetMarkerName("A");
  deleted.SetMarkerName("A");
  deleted.Deleted = true;
  confirmed.SetMarkerName("A");
  confirmed.Confirmed = true;
  nonReal.SetMarkerName("A");
  nonReal.Quality = PeakNonRealPeak;
  using S = St_AlleleEditMenuState;
  struct Case {
    const char* name;
    std::vector<St_AllelePeak*> sel;
    // With a single peak selected, hit decides between the peak's own commands and insertion: the
    // same selection without a hit leaves just InsertAllele enabled.
    bool hit, inPlot;
    int dyes;
    // edit, comments, insert, delete, undelete, confirm, unconfirm, nonReal, real, table items
    std::vector<bool> expect;
  };
  // Insertion needs the plot, one dye and no peak hit. With several peaks selected a command is
  // enabled once one of them could change, so a mixed selection offers both Delete and Undelete.
  // Set non-real differs: a single confirmed peak allows it, but a selection of confirmed peaks
  // alone does not.
  const std::vector<Case> cases = {
      {"none, empty plot, one dye", {}, false, true, 1, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"none, two dyes", {}, false, true, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"none, from the table", {}, false, false, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"one plain", {&plain}, true, true, 1, {1, 1, 0, 1, 0, 1, 0, 1, 0, 0}},
      {"one deleted", {&deleted}, true, true, 1, {0, 1, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"one confirmed", {&confirmed}, true, true, 1, {1, 1, 0, 1, 0, 0, 1, 1, 0, 0}},
      {"one without marker", {&noMarker}, true, true, 1, {1, 1, 0, 1, 0, 1, 0, 0, 0, 0}},
      {"one non-real", {&nonReal}, true, true, 1, {1, 1, 0, 1, 0, 1, 0, 0, 1, 0}},
      {"one selected, no hit", {&plain}, false, true, 1, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"several, none deleted", {&plain, &confirmed}, false, true, 1, {0, 0, 1, 1, 0, 1, 1, 1, 0, 0}},
      {"several, all deleted", {&deleted, &deleted}, true, true, 1, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"several, mixed deleted", {&deleted, &plain}, true, true, 1, {0, 0, 0, 1, 1, 1, 0, 1, 0, 0}},
      {"several, all confirmed", {&confirmed, &confirmed}, true, true, 1, {0, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
      {"several, with non-real", {&plain, &nonReal}, true, true, 1, {0, 0, 0, 1, 0, 1, 0, 1, 1, 0}},
      {"several, none with marker", {&noMarker, &noMarker}, true, true, 1, {0, 0, 0, 1, 0, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const S s = AlleleEditMenuState(c.sel, c.hit, c.inPlot, c.dyes);
    // Compared by position, so the order here must stay that of the expect lists.
    const std::vector<bool> got = {s.EditAllele, s.EditComments, s.InsertAllele, s.Delete, s.Undelete,
                                   s.Confirm,    s.Unconfirm,    s.SetNonReal,   s.SetReal, s.TableItemsVisible};
    EXPECT_EQ(got, c.expect) << c.name;
    // Holds in each case, even with nothing selected, as this command does not depend on the
    // selection.
    EXPECT_TRUE(s.ConfirmAll) << c.name;
  }
}

// ---- Peak-count texts

TEST(AlleleEditMenu, PeakCountTextsByCommand) {
  struct Case {
    const char* name;
    int pass, nonReal;  // peaks of marker A besides the probe
    En_PeakCountCheck row;
    const char* text;
  };
  // The limits are two real and one non-real peak per marker, so 3 and 2 warn while 2 and 1 stay
  // silent. The command decides which excess matters: Confirm, Unconfirm and SetReal look at the
  // real peaks, SetNonReal at the non-real ones, and Undelete at both.
  const std::vector<Case> cases = {
      {"both, undelete", 3, 2, En_PeakCountCheck::Undelete, "A include more than 1 Non-RealPeak and more than 2 RealPeak!"},
      {"both, insert", 3, 2, En_PeakCountCheck::Insert, "A include more than 1 Non-RealPeak and more than 2 RealPeak!"},
      {"real, unconfirm", 3, 0, En_PeakCountCheck::Unconfirm, "A include more than 2 RealPeak!"},
      {"real, confirm", 3, 0, En_PeakCountCheck::Confirm, "A include more than 2 RealPeak!"},
      {"real, set real", 3, 0, En_PeakCountCheck::SetReal, "A include more than 2 RealPeak!"},
      {"real, set non-real", 3, 0, En_PeakCountCheck::SetNonReal, ""},
      {"real, insert", 3, 0, En_PeakCountCheck::Insert, "A includes more than 2 RealReak!"},
      {"non-real, undelete", 0, 2, En_PeakCountCheck::Undelete, "A include more than 1 Non-RealPeak!"},
      {"non-real, set non-real", 0, 2, En_PeakCountCheck::SetNonReal, "A include more than 1 Non-RealPeak!"},
      {"non-real, confirm", 0, 2, En_PeakCountCheck::Confirm, ""},
      {"non-real, insert", 0, 2, En_PeakCountCheck::Insert, ""},
      {"within limits", 2, 1, En_PeakCountCheck::Undelete, ""},
  };
  for (const Case& c : cases) {
    Bench b;
    // Unconfirmed peaks of quality PeakPass already count as real, so three of them are enough to
    // exceed the limit.
    for (int k = 0; k < c.pass; ++k) b.Peak("A", 100.0f + k);
    for (int k = 0; k < c.nonReal; ++k) b.Peak("A", 103.5f + k, PeakNonRealPeak);
    b.Peak("B", 150.0f);  // another marker never counts
    // Kept out of the table: it supplies the marker name and adds nothing to the counts.
    St_AllelePeak probe;
    probe.SetMarkerName("A");
    EXPECT_EQ(PeakCountWarning(b.sample.AlleleData.AllelePeaks, probe, c.row), c.text) << c.name;
  }
}

// ---- Commands

struct CommandCase {
  // The setup arranges peaks and dialogs, run issues one command, and the result is compared field
  // by field before check looks at the peaks themselves.
  const char* name;
  std::function<void(Bench&)> setup;
  std::function<St_AlleleEditResult(Bench&)> run;
  bool changed;
  int action;
  std::vector<int> peaks;  // indexes into the rows the callback receives
  std::vector<std::string> warnings;
  En_SelectionAfter selection;
  // May be null when the result alone says enough.
  std::function<void(Bench&)> check;
};

TEST(AlleleEditCommands, EachCommandAsOneTable) {
  const std::vector<CommandCase> cases = {
      {"delete three, one already deleted",
       [](Bench& b) {
         // A braced list is evaluated from left to right, so these become rows 0, 1 and 2. Row 1
         // is deleted beforehand and is therefore missing from the expected {0, 2}.
         b.selected = {b.Peak("A", 100), b.Peak("A", 102, PeakPass, false, true), b.Peak("A", 104)};
       },
       [](Bench& b) { return AlleleEdit::Delete(b.Target()); }, true, AlleleEditDelete, {0, 2}, {},
       En_SelectionAfter::Empty,
       [](Bench& b) {
         // Covers row 1 as well, although the command does not report it as changed.
         for (St_AllelePeak* p : b.rows) EXPECT_TRUE(p->Deleted && HasFlag(p, "Deleted"));
       }},
      {"delete with nothing undeleted selected",
       [](Bench& b) { b.selected = {b.Peak("A", 100, PeakPass, false, true)}; },
       [](Bench& b) { return AlleleEdit::Delete(b.Target()); }, false, AlleleEditNone, {}, {},
       En_SelectionAfter::Keep, nullptr},
      {"undelete a mixed selection warns per undeleted peak's marker",
       [](Bench& b) {
         // After the command marker A has four real peaks, 100, 102, 104 and 101, above its limit
         // of two. Marker B has two non-real ones, above its limit of one, so each of the two
         // restored peaks brings the warning of its own marker.
         b.Peak("A", 100);
         b.Peak("A", 102);
         b.Peak("B", 150, PeakNonRealPeak);
         b.Peak("B", 152, PeakNonRealPeak);
         St_AllelePeak* a = b.Peak("A", 104, PeakPass, false, true);
         // Selected but not deleted, so row 5 is absent from the reported {4, 6} and asks for no
         // warning of its own.
         St_AllelePeak* kept = b.Peak("A", 101);
         St_AllelePeak* bb = b.Peak("B", 154, PeakPass, false, true);
         b.selected = {a, kept, bb};
       },
       [](Bench& b) { return AlleleEdit::Undelete(b.Target()); }, true, AlleleEditUndelete, {4, 6},
       {"A include more than 2 RealPeak!", "B include more than 1 Non-RealPeak!"}, En_SelectionAfter::Keep,
       [](Bench& b) {
         EXPECT_FALSE(b.rows[4]->Deleted);
         EXPECT_FALSE(HasFlag(b.rows[4], "Deleted"));
       }},
      {"two unconfirmed non-real peaks: undelete warns of them",
       [](Bench& b) {
         b.Peak("A", 100, PeakNonRealPeak, false, true);  // deleted ones count as well
         b.Peak("A", 102, PeakNonRealPeak);
         // The restored peak is not non-real itself; the warning comes from the two others in its
         // marker.
         b.selected = {b.Peak("A", 104, PeakCheck, false, true)};
       },
       [](Bench& b) { return AlleleEdit::Undelete(b.Target()); }, true, AlleleEditUndelete, {2},
       {"A include more than 1 Non-RealPeak!"}, En_SelectionAfter::Keep, nullptr},
      {"confirming a fourth beside three confirmed non-pass peaks",
       [](Bench& b) {
         // A PeakCheck peak counts as real once it is confirmed. With the fourth the marker holds
         // four such peaks, above the limit of two.
         for (float s : {100.0f, 101.0f, 102.0f}) b.Peak("A", s, PeakCheck, true);
         b.selected = {b.Peak("A", 104, PeakCheck)};
       },
       [](Bench& b) { return AlleleEdit::Confirm(b.Target(), true); }, true, AlleleEditConfirm, {3},
       {"A include more than 2 RealPeak!"}, En_SelectionAfter::Single,
       [](Bench& b) { EXPECT_TRUE(b.rows[3]->Confirmed && HasFlag(b.rows[3], "Confirmed")); }},
      {"unconfirming one of four confirmed non-pass peaks",
       [](Bench& b) {
         // Taking one confirmation away leaves three confirmed peaks, still above two, so this
         // direction warns as well.
         for (float s : {100.0f, 101.0f, 102.0f, 104.0f}) b.Peak("A", s, PeakCheck, true);
         b.selected = {b.rows[3]};
       },
       [](Bench& b) { return AlleleEdit::Confirm(b.Target(), false); }, true, AlleleEditUnconfirm, {3},
       {"A include more than 2 RealPeak!"}, En_SelectionAfter::Single,
       [](Bench& b) { EXPECT_FALSE(b.rows[3]->Confirmed || HasFlag(b.rows[3], "Confirmed")); }},
      {"confirm selects the first peak that changed",
       [](Bench& b) {
         // Row 0 is already confirmed and drops out, so the reported peaks are {1, 2} and the new
         // selection is row 1, not the first peak selected.
         b.selected = {b.Peak("A", 100, PeakPass, true), b.Peak("A", 102), b.Peak("B", 150)};
       },
       [](Bench& b) { return AlleleEdit::Confirm(b.Target(), true); }, true, AlleleEditConfirm, {1, 2}, {},
       En_SelectionAfter::Single, nullptr},
      {"confirm all skips deleted and confirmed rows",
       [](Bench& b) {
         // Nothing is selected here: the command works from rows. It reports 0 and 3, passing over
         // the confirmed row 1 and the deleted row 2, and keeps the selection instead of moving to
         // a single peak.
         b.Peak("A", 100);
         b.Peak("A", 102, PeakPass, true);
         b.Peak("A", 104, PeakPass, false, true);
         b.Peak("B", 150);
       },
       [](Bench& b) { return AlleleEdit::ConfirmAll(b.Target(), true); }, true, AlleleEditConfirm, {0, 3}, {},
       En_SelectionAfter::Keep, [](Bench& b) { EXPECT_FALSE(b.rows[2]->Confirmed); }},
      {"unconfirm all with none confirmed still tells the owner",
       [](Bench& b) { b.Peak("A", 100); },
       [](Bench& b) { return AlleleEdit::ConfirmAll(b.Target(), false); }, true, AlleleEditUnconfirm, {}, {},
       En_SelectionAfter::Keep, nullptr},
      {"set as non-real clears the confirmed flag with the state",
       [](Bench& b) { b.selected = {b.Peak("A", 100, PeakPass, true), b.Peak("", 120, PeakPass, true)}; },
       [](Bench& b) { return AlleleEdit::SetNonReal(b.Target(false)); }, true, AlleleEditNone, {}, {},
       En_SelectionAfter::Keep,
       [](Bench& b) {
         // The target was not editable and the quality changed all the same. The command reports
         // Changed with neither an action nor a list of peaks, so a caller has to go by Changed.
         EXPECT_EQ(b.rows[0]->Quality, PeakNonRealPeak);
         EXPECT_FALSE(b.rows[0]->Confirmed);
         EXPECT_FALSE(HasFlag(b.rows[0], "Confirmed"));
         EXPECT_TRUE(b.rows[1]->Confirmed) << "a peak without marker is left alone";
       }},
      {"set as real on an inserted peak confirms it and keeps its name",
       [](Bench& b) {
         St_AllelePeak* p = b.Peak("A", 101.9f, PeakNonRealPeak);
         p->SetAlleleName("Mine");
         // Gives the peak its note as an inserted one, which is why SetReal confirms it; the next
         // case has a similar word in free text and stays unconfirmed.
         p->AddEditNote(true);
         b.selected = {p};
       },
       [](Bench& b) { return AlleleEdit::SetReal(b.Target(false)); }, true, AlleleEditNone, {}, {},
       En_SelectionAfter::Keep,
       [](Bench& b) {
         St_AllelePeak* p = b.rows[0];
         EXPECT_EQ(p->Quality, PeakPass) << "rebinned into 102";
         // The size 101.9 falls into bin 102, yet the label typed by the user is not overwritten
         // by the bin's name.
         EXPECT_STREQ(p->AlleleName, "Mine");
         EXPECT_TRUE(p->Confirmed);
         EXPECT_TRUE(HasFlag(p, "Confirmed"));
       }},
      {"set as real on a comment that only mentions insertion",
       [](Bench& b) {
         // The marker name says A, but 130 lies far from its bins at 100 to 104, so setting it
         // real finds no bin and gives PeakUndetermined instead of PeakPass.
         St_AllelePeak* p = b.Peak("A", 130, PeakNonRealPeak);
         SetCommentText(p->Comment, "re-insert later?");
         b.selected = {p};
       },
       [](Bench& b) { return AlleleEdit::SetReal(b.Target()); }, true, AlleleEditNone, {}, {},
       En_SelectionAfter::Keep,
       [](Bench& b) {
         EXPECT_FALSE(b.rows[0]->Confirmed);
         EXPECT_EQ(b.rows[0]->Quality, PeakUndetermined) << "outside every marker: no bins";
       }},
      {"edit allele adds the edited flag",
       [](Bench& b) {
         b.selected = {b.Peak("A", 100)};
         // Plays the user choosing another label; the command itself adds the Edited flag
         // afterwards.
         b.editorFills = [](St_AllelePeak& p) { p.SetAlleleName("102"); };
       },
       [](Bench& b) { return AlleleEdit::EditAllele(b.Target(), b.dialogs); }, true, AlleleEditAllele, {0}, {},
       En_SelectionAfter::Single,
       [](Bench& b) {
         EXPECT_STREQ(b.rows[0]->AlleleName, "102");
         EXPECT_TRUE(HasFlag(b.rows[0], "Edited"));
         // Plain editing opens the editor without a caption, while insertion passes one of its
         // own.
         EXPECT_EQ(b.caption, "");
       }},
      {"edit allele cancelled",
       [](Bench& b) {
         b.selected = {b.Peak("A", 100)};
         // A refusal from the editor must leave no Edited flag and no reported change.
         b.editorOk = false;
       },
       [](Bench& b) { return AlleleEdit::EditAllele(b.Target(), b.dialogs); }, false, AlleleEditNone, {}, {},
       En_SelectionAfter::Keep, [](Bench& b) { EXPECT_FALSE(HasFlag(b.rows[0], "Edited")); }},
      {"edit allele not editable",
       [](Bench& b) { b.selected = {b.Peak("A", 100)}; },
       [](Bench& b) { return AlleleEdit::EditAllele(b.Target(false), b.dialogs); }, false, AlleleEditNone, {},
       {}, En_SelectionAfter::Keep, [](Bench& b) { EXPECT_EQ(b.edits, 0); }},
      {"edit comments keeps the marker part",
       [](Bench& b) {
         St_AllelePeak* p = b.Peak("A", 100);
         // "L&Q" parts the peak's own comment from the marker's. The dialog is offered just the
         // front, and the command has to join the new front to the untouched rest.
         std::snprintf(p->Comment, sizeof p->Comment, "[<Confirmed>]oldL&Qmarker note");
         b.selected = {p};
         b.dialogs.EditAlleleComments = [](std::string& text) {
           EXPECT_EQ(text, "[<Confirmed>]old");
           text = "[<Confirmed>]new";
           return true;
         };
       },
       [](Bench& b) { return AlleleEdit::EditComments(b.Target(false), b.dialogs); }, true, AlleleEditComment, {0},
       {}, En_SelectionAfter::Single,
       [](Bench& b) { EXPECT_STREQ(b.rows[0]->Comment, "[<Confirmed>]newL&Qmarker note"); }},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Bench per case, so that no peak, flag or dialog answer carries over.
    Bench b;
    c.setup(b);
    const St_AlleleEditResult r = c.run(b);
    EXPECT_EQ(r.Changed, c.changed);
    EXPECT_EQ(r.Action, c.action);
    std::vector<St_AllelePeak*> peaks;
    // The indexes become pointers after the command has run, and the comparison is by identity and
    // order, not by equal content.
    for (int i : c.peaks) peaks.push_back(b.rows[size_t(i)]);
    EXPECT_EQ(r.Peaks, peaks);
    EXPECT_EQ(Texts(r), c.warnings);
    EXPECT_EQ(r.Selection, c.selection);
    if (c.selection == En_SelectionAfter::Single) {
      // Guards front(), which is undefined on an empty vector. A failure here leaves the whole
      // test, so the later cases do not run.
      ASSERT_FALSE(r.Peaks.empty());
      EXPECT_EQ(r.Selected, r.Peaks.front());
    }
    if (c.check) c.check(b);
  }
}

TEST(AlleleEditCommands, MarkerCommentsWrittenOnlyWhenChanged) {
  struct Case {
    const char* name;
    const char* answer;  // null: Cancel
    bool changed;
    const char* comment;  // of the first peak afterwards
  };
  // Confirming the dialog with the same text counts as no change, just like Cancel.
  const std::vector<Case> cases = {
      {"unchanged text", "note", false, "[<Confirmed>]xL&Qnote"},
      {"cancelled", nullptr, false, "[<Confirmed>]xL&Qnote"},
      {"new text", "other", true, "[<Confirmed>]xL&Qother"},
  };
  for (const Case& c : cases) {
    Bench b;
    St_AllelePeak* p = b.Peak("A", 100);
    // Has no comment at first, so the new text must create the separator as well: an empty front
    // followed by "L&Qother".
    St_AllelePeak* q = b.Peak("A", 102);
    St_AllelePeak* other = b.Peak("B", 150);
    std::snprintf(p->Comment, sizeof p->Comment, "[<Confirmed>]xL&Qnote");
    // The list mixes markers on purpose; the command has to pick out the peaks of the marker it is
    // given.
    std::vector<St_AllelePeak*> shown = {p, q, other};
    std::string offered;
    // Captures offered and c by reference, which is sound because the command runs within the same
    // pass of the loop.
    b.dialogs.EditMarkerComments = [&](std::string& text) {
      offered = text;
      if (!c.answer) return false;
      text = c.answer;
      return true;
    };
    // The first locus is marker A, the first one the Bench adds. The target is not editable, and
    // marker comments can be changed nonetheless.
    const St_AlleleEditResult r =
        AlleleEdit::EditMarkerComments(b.Target(false), b.panel.Loci.GetVector()[0], &shown, b.dialogs);
    EXPECT_EQ(offered, "note") << c.name;
    EXPECT_EQ(r.Changed, c.changed) << c.name;
    EXPECT_EQ(r.Action, AlleleEditNone) << c.name;
    EXPECT_STREQ(p->Comment, c.comment) << c.name;
    if (c.changed) {
      EXPECT_STREQ(q->Comment, "L&Qother") << c.name;
    }
    // The peak of marker B stays without a comment in each case, even when A's text changes.
    EXPECT_STREQ(other->Comment, "") << c.name;
  }
}

// ---- Insertion

TEST(AlleleEditInsertion, SizeRoundedToTenthsHalvesToEven) {
  // Ten times the size is rounded to a whole number: 1512.6 becomes 1513. At a half the even
  // neighbour wins, so 1000.5 goes down to 1000 and 1001.5 goes up to 1002.
  EXPECT_DOUBLE_EQ(AlleleEdit::InsertionSize(151.26), 151.3);
  EXPECT_DOUBLE_EQ(AlleleEdit::InsertionSize(100.05), 100.0);
  EXPECT_DOUBLE_EQ(AlleleEdit::InsertionSize(100.15), 100.2);
}

// An insertion at a dye and size with the state expected afterwards. The table size tells
// replacement from addition: with one peak there before, 1 means it was reused and 2 that a second
// was added.
struct InsertCase {
  const char* name;
  std::function<void(Bench&)> setup;
  int dye;
  double size;
  bool inserted;
  int asked;         // outside-marker questions
  int tableSize;     // afterwards
  const char* label; // of the target, proposed label for a cancelled one
  const char* marker;
  std::vector<std::string> messages;
};

TEST(AlleleEditInsertion, InsertsReplacesOrRefusesAsOneTable) {
  // Labels in marker B come from its bins at 150, 152 and 154 where one is reached: 151.5 touches
  // bin 152, while 151.4 lies between bins and becomes "151". Replacement reaches 0.2 bp on the
  // same dye: 151.1 gives way to 151.3, but 151.0 stays.
  const std::vector<InsertCase> cases = {
      {"in a bin of a marker", nullptr, 0, 152.2, true, 0, 1, "152", "B", {}},
      {"in a marker at a bin's edge, rounds up", nullptr, 0, 151.5, true, 0, 1, "152", "B", {}},
      {"in a marker between bins, rounds down", nullptr, 0, 151.4, true, 0, 1, "151", "B", {}},
      {"size-standard dye: no marker, no question", nullptr, 4, 151.3, true, 0, 1, "151", "", {}},
      {"sample without panel", [](Bench& b) { b.sample.Panel = nullptr; }, 0, 151.3, true, 0, 1, "151", "", {}},
      {"outside every marker, Yes", nullptr, 0, 130.0, true, 1, 1, "130", "", {}},
      {"outside every marker, No", [](Bench& b) { b.answerYes = false; }, 0, 130.0, false, 1, 0, "", "", {}},
      {"an existing peak 0.2 bp away is replaced",
       [](Bench& b) {
         // Starts out deleted and with a quality reason, so that reusing it must clear both; the
         // common checks below look for exactly that.
         St_AllelePeak* p = b.Peak("B", 151.1f, PeakCheck);
         p->SetDeleted(true);
         p->QualityReasons = {2};
       },
       0, 151.3, true, 0, 1, "151", "B", {}},
      {"an existing peak 0.3 bp away stays", [](Bench& b) { b.Peak("B", 151.0f); }, 0, 151.3, true, 0, 2, "151", "B",
       {}},
      {"a peak of another dye stays", [](Bench& b) { b.Peak("B", 151.3f)->Dye = 1; }, 0, 151.3, true, 0, 2, "151", "B",
       {}},
      {"beyond the trace", [](Bench& b) { b.editorFills = [](St_AllelePeak& p) { p.Size = 300.0f; }; }, 0, 151.3, false,
       0, 0, "151", "B", {"Out of data range."}},
      {"cancelled in the editor", [](Bench& b) { b.editorOk = false; }, 0, 151.3, false, 0, 0, "151", "B", {}},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    if (c.setup) c.setup(b);
    bool inserted = false;
    const St_AlleleEditResult r = AlleleEdit::InsertAllelePeak(b.sample, c.dye, c.size, true, b.dialogs, inserted);
    EXPECT_EQ(inserted, c.inserted);
    EXPECT_EQ(b.asked, c.asked);
    // A refused, cancelled or out-of-range insertion must leave no peak behind in the table.
    EXPECT_EQ(b.sample.AlleleData.AllelePeaks.GetCount(), c.tableSize);
    std::vector<std::string> texts;
    for (const auto& m : r.Messages) {
      texts.push_back(m.Text);
      EXPECT_EQ(m.Caption, "");
      EXPECT_EQ(m.Flags, MsgBox::kOk | MsgBox::kIconWarning);
    }
    EXPECT_EQ(texts, c.messages);
    // Leaves out the case answered No, where the question ends the insertion before an editor
    // proposes a label.
    if (c.asked == 0 || c.inserted) {
      EXPECT_EQ(b.proposed, c.label);
    }
    if (!c.inserted) {
      EXPECT_FALSE(r.Changed);
      EXPECT_EQ(r.Action, AlleleEditNone);
      // The checks below need an inserted peak, as r.Peaks has nothing to offer otherwise.
      continue;
    }
    EXPECT_EQ(b.caption, "Insert Allele Peak");
    ASSERT_EQ(r.Peaks.size(), 1u);
    St_AllelePeak* t = r.Peaks.front();
    EXPECT_EQ(r.Selected, t);
    EXPECT_EQ(r.Action, AlleleEditInsert);
    EXPECT_TRUE(r.Changed && r.RefillTable);
    EXPECT_STREQ(t->AlleleName, c.label);
    EXPECT_STREQ(t->MarkerName, c.marker);
    // The half added before cutting gives the nearest tenth: 151.3 becomes 1513.5 and then 1513,
    // even if the product falls slightly short of 1513.
    EXPECT_EQ(t->SizeTenths, int(std::trunc(c.size * 10 + 0.5)));
    EXPECT_TRUE(t->Confirmed);
    EXPECT_FALSE(t->Deleted);
    EXPECT_TRUE(t->QualityReasons.empty());
    EXPECT_TRUE(HasFlag(t, "Inserted") && HasFlag(t, "Confirmed"));
    EXPECT_FALSE(HasFlag(t, "Deleted"));
    // The first and last positions agree when the flag stands there once. Both would also agree if
    // it were absent, which the check for Inserted above rules out.
    EXPECT_EQ(GetCommentFlags(t->Comment).find("Inserted"), GetCommentFlags(t->Comment).rfind("Inserted"))
        << "the flag once";
    // The new peak has to join the shown peaks too, not just the sample's table.
    EXPECT_NE(std::find(b.sample.AlleleData.ShownPeaks.begin(), b.sample.AlleleData.ShownPeaks.end(), t),
              b.sample.AlleleData.ShownPeaks.end());
  }
}

TEST(AlleleEditInsertion, MeasuredOnTheTraceAndSorted) {
  Bench b;
  // Added ahead of the others but expected second, so the order in the table cannot come from the
  // order of insertion.
  St_AllelePeak* later = b.Peak("B", 153.0f);
  St_AllelePeak* other = b.Peak("A", 100.0f);
  // On dye 1 it belongs behind both dye 0 peaks despite its smaller size: the dye is compared
  // before the size.
  other->Dye = 1;
  bool inserted = false;
  const St_AlleleEditResult r = AlleleEdit::InsertAllelePeak(b.sample, 0, AlleleEdit::InsertionSize(151.26), true,
                                                             b.dialogs, inserted);
  ASSERT_TRUE(inserted);
  St_AllelePeak* t = r.Selected;
  EXPECT_FLOAT_EQ(t->Size, 151.3f);
  EXPECT_EQ(t->SizeTenths, 1513);
  // Read from the trace at point 1513, where the baseline of 10 and the bump of 800 add up; the
  // baseline is not taken off.
  EXPECT_EQ(t->Height, 810);
  EXPECT_GT(t->Area, 0);
  // Start and End are trace points, not sizes, and must enclose the top of the bump.
  EXPECT_LT(t->Start, 1513);
  EXPECT_GT(t->End, 1513);
  const auto& v = b.sample.AlleleData.AllelePeaks.GetVector();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0], t);
  EXPECT_EQ(v[1], later);
  EXPECT_EQ(v[2], other);
}

TEST(AlleleEditInsertion, AsNonRealPeakDropsTheConfirmedFlag) {
  struct Case {
    const char* name;
    double size;
    bool nonReal;
  };
  // At 130 the peak has no marker, so SetNonReal passes over it and it keeps both its quality and
  // its confirmation.
  for (const Case& c : std::vector<Case>{{"in a marker", 151.3, true}, {"outside every marker", 130.0, false}}) {
    Bench b;
    bool inserted = false;
    St_AlleleEditResult r = AlleleEdit::InsertAllelePeak(b.sample, 0, c.size, true, b.dialogs, inserted);
    ASSERT_TRUE(inserted) << c.name;
    // SetNonReal works on the selection, so the inserted peak has to be selected first.
    b.selected = {r.Selected};
    AlleleEdit::SetNonReal(b.Target());
    St_AllelePeak* t = b.selected.front();
    EXPECT_EQ(t->Quality == PeakNonRealPeak, c.nonReal) << c.name;
    EXPECT_EQ(t->Confirmed, !c.nonReal) << c.name;
    // The state and the flag in the comment must change together; the Inserted flag survives in
    // both cases.
    EXPECT_EQ(HasFlag(t, "Confirmed"), !c.nonReal) << c.name;
    EXPECT_TRUE(HasFlag(t, "Inserted")) << c.name;
  }
}

TEST(AlleleEditInsertion, NotEditableDoesNothing) {
  Bench b;
  // Starts as true so that the check proves the function writes false itself on its early way out.
  bool inserted = true;
  const St_AlleleEditResult r = AlleleEdit::InsertAllelePeak(b.sample, 0, 151.3, false, b.dialogs, inserted);
  EXPECT_FALSE(inserted);
  // The editor is not even opened when editing is not allowed.
  EXPECT_EQ(b.edits, 0);
  EXPECT_FALSE(r.Changed);
}

}  // namespace
