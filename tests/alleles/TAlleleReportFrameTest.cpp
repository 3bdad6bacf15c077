// TAlleleReportFrameTest.cpp: the allele report frame offscreen: its form and help menu, the
// binding and reload, the settings button through the settings dialog, the marker choice and
// the saved report.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "AlleleReportWidgets.h"
#include "alleles/TAlleleInfoDlg.h"
#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/TReportBinSiteDialog.h"
#include "alleles/headless/AlleleReportHelp.h"
#include "core/UserMessages.h"
#include "ui/forms/HelpPages.h"

namespace {

using reportwidgets::FramePlate;
using Cells = std::vector<std::string>;

// Takes the place of the real help presenter and keeps each caption and page in call order.
// SetHelpPresenter is given a plain pointer to it and returns the previous one, so a test must put
// that back before its local recorder goes out of scope.
struct RecordedPages : ClHelpPresenter {
  void ShowPage(const std::string& caption, const std::string& page) override { pages.push_back({caption, page}); }
  std::vector<std::pair<std::string, std::string>> pages;
};

// Bind is not called here, so these values are what the frame holds before a project reaches it.
// The reload tests further down start from this state.
TEST(AlleleReportFrame, TheFormsAdditions) {
  FramePlate f;
  EXPECT_EQ(f.frame.lblCaption->text(), "  Report");
  EXPECT_EQ(f.frame.grdReport->grid().font, ui::FontSpec::pixels("Courier New", 11));
  EXPECT_EQ(f.frame.pnlHelp->width(), 64);
  EXPECT_TRUE(f.frame.pnlHelp->isVisible());
  EXPECT_EQ(f.frame.btnHelp->text(), "Help");
  const QFont font = f.frame.btnHelp->font();
  EXPECT_TRUE(font.bold() && font.italic() && font.underline());
  EXPECT_EQ(font.pixelSize(), 13);
  // QFontInfo reports the font that was really matched, not the one asked for, so this check also
  // needs Liberation Serif to be installed where the test runs.
  EXPECT_EQ(QFontInfo(font).family(), "Liberation Serif");
  EXPECT_EQ(f.frame.btnHelp->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
  EXPECT_FALSE(f.frame.btnHelp->icon().isNull());
  // The frame reads its settings through a pointer, which starts out at its own reportSettings
  // member.
  EXPECT_EQ(f.frame.settings, &f.frame.reportSettings);
  EXPECT_EQ(f.frame.cellWidthUnit, 50);
  EXPECT_TRUE(f.frame.editable);
  EXPECT_EQ(f.frame.reportSettings.style, StyleAlleleList);  // no project yet
}

TEST(AlleleReportFrame, TheHelpMenuTopToBottom) {
  FramePlate f;
  Cells items;
  std::vector<int> tags;
  for (QAction* a : f.frame.PopActionHelp->actions()) {
    items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    // An action without a helpTag property is recorded as -9, a number no real tag uses, so
    // headings and separators stay apart from the entry with tag 0.
    tags.push_back(a->property("helpTag").isValid() ? a->property("helpTag").toInt() : -9);
  }
  const Cells expected = {"Report Table Actions:", "-", "Insert an Allele", "Delete an Allele", "Delete Alleles",
                          "Edit an Allele", "Confirm an Allele", "Confirm Alleles", "Sort Alleles", "-",
                          "Peak Quality Reasons:", "-", "LS = Low Score", "OL = Off Ladder", "OB = Out of Bin",
                          "BC = Bin Conflict", "SR = Saturated (Repaired)", "SP = Saturated (Pull- up)",
                          "PL = Beyond Ploidy", "LO = Low Intensity", "HI = High Intensity"};
  EXPECT_EQ(items, expected);
  // The tags start again at 0 below the second heading because each is an index into its own help
  // table. Menu position 8 carries tag 6, matching ReportActionHelp[6], and position 20 carries
  // tag 8, matching PeakQualityHelp[8]. A new menu entry therefore has to go into the matching
  // table at the same place.
  EXPECT_EQ(tags, (std::vector<int>{-9, -9, 0, 1, 2, 3, 4, 5, 6, -9, -9, -9, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(f.frame.PopActionHelp->actions()[1], f.frame.N7);
  EXPECT_EQ(f.frame.PopActionHelp->actions()[9], f.frame.miSeparator);
}

TEST(AlleleReportFrame, TheHelpItemsShowTheirPages) {
  struct Case {
    const char* name;
    int item;  // position in the menu
    std::string caption, page;
  };
  std::vector<std::string> actionTitles, actionTexts;
  // The expected page of the heading is built from the same table as the help texts, so rewording
  // an entry does not break the test, while leaving one out of the page does.
  for (const St_HelpEntry& e : ReportActionHelp) {
    actionTitles.push_back(e.title);
    actionTexts.push_back(e.text);
  }
  const Case cases[] = {
      {"the action heading: all seven", 0, "Report Table Action Help", HelpPage(HelpListBody(actionTitles, actionTexts))},
      {"Sort Alleles alone", 8, "Report Table Action Help",
       HelpPage(HelpTextBody("Sort Alleles", ReportActionHelp[6].text))},
      {"HI alone", 20, "Peak Quality Help", HelpPage(HelpTextBody("HI = High Intensity", PeakQualityHelp[8].text))},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FramePlate f;
    RecordedPages shown;
    // The old presenter is put back straight after the trigger, ahead of the ASSERT that may leave
    // the test, so that no pointer to the local recorder survives it.
    ClHelpPresenter* old = SetHelpPresenter(&shown);
    f.frame.PopActionHelp->actions()[k.item]->trigger();
    SetHelpPresenter(old);
    ASSERT_EQ(shown.pages.size(), 1u);
    EXPECT_EQ(shown.pages[0].first, k.caption);
    EXPECT_EQ(shown.pages[0].second, k.page);
  }
  // The quality heading lists the nine reasons.
  FramePlate f;
  RecordedPages shown;
  ClHelpPresenter* old = SetHelpPresenter(&shown);
  // Triggered through its member and not by its position, this heading stands at index 10 of the
  // menu, after the second separator.
  f.frame.miQualityReasonsHelp->trigger();
  SetHelpPresenter(old);
  ASSERT_EQ(shown.pages.size(), 1u);
  EXPECT_EQ(shown.pages[0].first, "Peak Quality Help");
  // The colon after the title is part of the searched text: it is how the list page joins a title
  // to its explanation. The bare menu text has no colon.
  EXPECT_NE(shown.pages[0].second.find("LO = Low Intensity:"), std::string::npos);
}

TEST(AlleleReportFrame, TheHelpButtonDropsItsMenuBelowItsLeftEdge) {
  FramePlate f;
  f.frame.btnHelp->click();
  ASSERT_TRUE(f.frame.PopActionHelp->isVisible());
  // A point one pixel in from the left edge on the button's last pixel row, in screen coordinates
  // so that it can be compared with the position of the popup.
  const QPoint under = f.frame.btnHelp->mapToGlobal(QPoint(1, f.frame.btnHelp->height() - 1));
  // Near the screen's right edge the menu moves left to fit.
  EXPECT_LE(f.frame.PopActionHelp->pos().x(), under.x() + 2);
  // The height is checked in both directions with two pixels of play, whereas the check of x is
  // only an upper limit.
  EXPECT_LE(std::abs(f.frame.PopActionHelp->pos().y() - under.y()), 2);
  f.frame.PopActionHelp->hide();
}

TEST(AlleleReportFrame, AReloadChecksTheStyleAgainstTheProject) {
  struct Case {
    const char* name;
    int analysisType;
    std::string firstHeader;
  };
  const Case cases[] = {{"fragment: the Marker Table", 0, "D1"}, {"SNaPshot: the Allele List", 1, "AL #1"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The analysis type has to be given when the plate is built, since Bind is what compares the
    // report style with the project. A frame starts in the Allele List, so the fragment case
    // proves a switch and the SNaPshot case proves that the list stays.
    FramePlate f(k.analysisType);
    f.Bind();
    // Columns 0 and 1 and row 0 are fixed, so column 2 of row 0 is the first header that depends
    // on the style.
    EXPECT_EQ(f.m().cell(2, 0), k.firstHeader);
    EXPECT_EQ(f.m().fixedRows(), 1);
    EXPECT_EQ(f.m().fixedCols(), 2);
  }
}

TEST(AlleleReportFrame, BoundToAnAllelePageItFollowsItsMarker) {
  FramePlate f;
  // The page's marker is set before Bind because the frame takes it over while binding; no
  // SetCurrentMarker call is made for D2.
  f.viewer.currentMarker = f.Marker("D2");
  f.Bind(&f.viewer);
  EXPECT_EQ(f.frame.alleleViewer, &f.viewer);
  EXPECT_EQ(f.frame.viewer, &f.viewer);
  EXPECT_EQ(f.frame.markerFilter, f.Marker("D2"));
  // The whole header row is compared: two blank fixed cells, then the two columns of D2. Any other
  // marker left in the table would make the row longer.
  EXPECT_EQ(f.Row(0), (Cells{"", "", "D2", ""}));

  // The tool bar's choice: the page shows the marker's dye alone, the table that marker.
  f.frame.SetCurrentMarker(f.Marker("G1"));
  EXPECT_EQ(f.frame.sortMarker, f.Marker("G1"));
  ASSERT_EQ(f.viewer.shownMarkers.size(), 1u);
  EXPECT_EQ(f.viewer.shownMarkers[0], f.Marker("G1"));
  EXPECT_TRUE(f.viewer.onlyDye);
  EXPECT_EQ(f.Row(0), (Cells{"", "", "G1", ""}));
  // A change of the dye flags shows every marker again.
  f.frame.ApplySettings();
  // With the filter gone the table starts at D1 again, although G1 was the last marker chosen.
  EXPECT_EQ(f.frame.markerFilter, nullptr);
  EXPECT_EQ(f.m().cell(2, 0), "D1");
  f.frame.SetCurrentMarker(nullptr);
  // shownMarkers is a log of the requests made to the page, so its last entry shows that a null
  // marker is passed on to the page and not swallowed by the frame.
  EXPECT_EQ(f.viewer.shownMarkers.back(), nullptr);
  EXPECT_EQ(f.m().cell(2, 0), "D1");
}

TEST(AlleleReportFrame, TheSettingsButtonRebuildsInTheChosenStyle) {
  struct Case {
    const char* name;
    int item;  // the style item chosen, -1 none
    bool vertical, ok;
    int result;
    std::string header;  // of column 2 afterwards
  };
  // Column 2 of the header is enough to tell the results apart. The vertical Allele Count has a
  // sample's file name there because the samples run across the columns, and the last two cases
  // keep D1 because the Marker Table stays.
  const Case cases[] = {
      {"Peak Table chosen", StylePeakTable, false, true, 1, "Allele"},
      {"Allele Count, vertical", StyleAlleleCount, true, true, 1, "A01.fsa"},
      {"the same style again", StyleMarkerTable, false, true, 0, "D1"},
      {"cancelled", StyleAlleleList, false, false, -1, "D1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FramePlate f;
    f.Bind();
    // The script plays the user once the frame runs its dialog, so it has to be set before
    // EditSettings. Its cast is unchecked and relies on the settings dialog being the one that
    // opens.
    f.runner.script([&k](QDialog& d) {
      auto& dialog = static_cast<TAlleleReportSettingDlg&>(d);
      dialog.rgReportStyleItems[k.item]->click();
      (k.vertical ? dialog.rdVertical : dialog.rdHorizontal)->click();
      (k.ok ? dialog.Button1 : dialog.Button2)->click();
      return dialog.result();
    });
    const int before = f.m().rowCount();
    // The result is 1 for a changed style, 0 for OK with the style unchanged and -1 for Cancel.
    EXPECT_EQ(f.frame.EditSettings(), k.result);
    // The test does the rebuild itself from that result: 1 leads to RefreshTable(false, false), 0
    // to RefreshTable(false, true), and -1 skips it, so a cancelled dialog must leave the old
    // table standing.
    if (k.result >= 0) f.frame.RefreshTable(false, k.result == 0);
    EXPECT_EQ(f.m().cell(2, 0), k.header);
    if (k.result < 0) {
      EXPECT_EQ(f.m().rowCount(), before);
    }
    ASSERT_EQ(f.runner.calls.size(), 1u);
    EXPECT_EQ(f.runner.calls[0].title, "Allele Report Settings");
    // The orientation is kept in the shared FragConfig and not in the frame. Of the four cases
    // only the vertical Allele Count expects true.
    EXPECT_EQ(FragConfig.IsVertical, k.ok && k.vertical);
  }
  // The button itself runs the same road.
  FramePlate f;
  f.Bind();
  f.runner.script([](QDialog& d) {
    auto& dialog = static_cast<TAlleleReportSettingDlg&>(d);
    dialog.rgReportStyleItems[StyleAlleleList]->click();
    dialog.Button1->click();
    return dialog.result();
  });
  // Unlike EditSettings in the loop above, the click also brings the rebuild with it, so column 2
  // reads AL #1 with no RefreshTable call from the test.
  f.frame.spbReportSetting->click();
  EXPECT_EQ(f.m().cell(2, 0), "AL #1");
  EXPECT_EQ(f.frame.reportSettings.GetName(), "Allele List");
}

TEST(AlleleReportFrame, TheSaveButtonWritesTheAlleleReport) {
  FramePlate f;
  f.Bind();
  testsupport::TempDir dir;
  // The save dialog's answer is prepared before the click and points into a temporary directory.
  // The name the frame suggests is a separate matter, checked below through the recorded call.
  f.fakes.files.answerSave(dir / "plate7_AlleleReport.xls");
  f.frame.sbSaveReport->click();
  ASSERT_EQ(f.fakes.files.saveCalls.size(), 1u);
  EXPECT_EQ(f.fakes.files.saveCalls[0].fileName, "/runs/plate7_AlleleReport");
  const std::string saved = testsupport::ReadText(dir / "plate7_AlleleReport.xls");
  // A result of 0 from rfind with start position 0 means that the file begins with this text. The
  // search text stops after the V, so the version number may change freely.
  EXPECT_EQ(saved.rfind("Allele Report\r\nSoftware Package: Allotrace V", 0), 0u);
  // The two tabs before D1 are the blank headers of the two fixed columns. Each cell is followed
  // by a tab, the last one of a row included.
  EXPECT_NE(saved.find("\r\nReport Style: Marker Table\r\n\r\n\t\tD1\t"), std::string::npos);
  // Columns 0 to 8 of the first sample: the row number, the file name, 10, 12 and a blank under
  // D1, 20 twice under D2, then 7 and the star under G1.
  EXPECT_NE(saved.find("\r\n1\tA01.fsa\t10\t12\t\t20\t20\t7\t*\t\r\n"), std::string::npos);
}

TEST(AlleleReportFrame, TheNavigatorsReportInterface) {
  FramePlate f;
  // The calls go through the base class reference, which keeps the test to what a caller knowing
  // only ClReportView can use. SetProject must come first, as the reload needs the samples it
  // brings.
  ClReportView& view = f.frame;
  view.SetProject(&f.project, &f.viewer);
  view.ReloadReport();
  // One header row and four samples make five rows.
  EXPECT_EQ(f.m().rowCount(), 5);
  // The flag is set behind the frame's back, straight on the sample, so the table can show it only
  // after the reload and the refresh that follow.
  f.d01->SizingState.Disabled = 1;
  view.ReloadSamples();
  EXPECT_EQ(f.frame.samples.size(), 4u);  // disabled samples are shown here
  view.RefreshTable(false, true);
  // Row 4 is the fourth sample, since row 0 is the header. The disabled sample keeps its row and
  // gets this text in its first report column.
  EXPECT_EQ(f.m().cell(2, 4), "Disabled: ");
  view.DetachFromParent();
  EXPECT_FALSE(f.frame.isVisible());
}

}  // namespace

namespace {

// Gives one string for each action of the menu: a dash for a separator, otherwise the text with
// its ampersand kept and the shortcut in brackets, as in "&Copy [Ctrl+C]". Hidden actions are
// listed as well, and a submenu counts as one entry with its title, so its own items need a second
// call.
std::vector<std::string> MenuTexts(const QMenu* menu) {
  std::vector<std::string> out;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) out.push_back("-");
    else out.push_back(a->text().toStdString() + (a->shortcut().isEmpty() ? "" : " [" + a->shortcut().toString().toStdString() + "]"));
  }
  return out;
}

TEST(AlleleReportFrameEditing, TheEditingButtonsAndPopupItems) {
  FramePlate f;
  EXPECT_EQ(f.frame.sqbDeleteUndeterminedAlleles->toolTip(), "Delete Undetermined Alleles");
  EXPECT_EQ(f.frame.spbConfirmAllPeaks->toolTip(), "Confirm All Checked Alleles");
  EXPECT_EQ(f.frame.spbBinColumn->text(), "Bin");
  EXPECT_EQ(f.frame.spbBinColumn->toolTip(), "Customize Bin Columns");
  EXPECT_TRUE(f.frame.spbBinColumn->isEnabled());
  // The list holds insert, delete and confirm items together because visibility plays no part in
  // it; which of them the user sees is checked separately below.
  EXPECT_EQ(MenuTexts(f.frame.pmnGrid),
            (std::vector<std::string>{"&Copy [Ctrl+C]", "-", "Sort", "Sort by Marker", "-",
                                      "Insert a Peak at this Bin Site [Ins]", "Delete Peaks [Del]",
                                      "Delete Undetermined Peaks", "Delete Checked Peaks", "Confirm Peaks [Ctrl+M]", "-",
                                      "Delete Bin Columns"}));
  EXPECT_EQ(MenuTexts(f.frame.miSortbyMarker), (std::vector<std::string>{"&Ascend", "&Descend"}));
  EXPECT_TRUE(f.frame.miMarkerAscend->isChecked());
  EXPECT_FALSE(f.frame.miDeletePeak->isVisible());
  EXPECT_FALSE(f.frame.miConfirmPeak->isVisible());
  EXPECT_TRUE(f.frame.miInsertPeak->isVisible());
  // A build with samples: the delete and confirm items shown, insert hidden, the bin button off.
  f.Bind();
  EXPECT_TRUE(f.frame.miDeletePeak->isVisible());
  EXPECT_TRUE(f.frame.miConfirmPeak->isVisible());
  EXPECT_FALSE(f.frame.miInsertPeak->isVisible());
  EXPECT_FALSE(f.frame.spbBinColumn->isEnabled());
  // One quality icon per quality code.
  for (int code = PeakPass; code <= PeakNonRealPeak; ++code) EXPECT_FALSE(f.frame.grdReport->icons(code).isNull()) << code;
  EXPECT_TRUE(f.frame.grdReport->grid().drawCell);
}

TEST(AlleleReportFrameEditing, ThePopupFollowsTheCellUnderThePointer) {
  FramePlate f;
  f.Bind();
  ASSERT_EQ(f.frame.reportSettings.style, StyleMarkerTable);
  ui::GridView& view = *f.frame.grdReport;
  struct Case {
    int col, row;
    std::string caption;
    bool binColumns;
  } cases[] = {{5, 0, "Sort by Marker D2", true}, {0, 1, "Sort by Marker", false}};
  for (const Case& c : cases) {
    // cellRect takes the column before the row and gives pixels in the view. Three pixels in from
    // the corner is inside the cell and off the grid lines.
    const ui::IRect r = view.grid().layout.cellRect(c.col, c.row);
    view.onContextMenu(r.left + 3, r.top + 3);
    EXPECT_EQ(f.frame.miSortbyMarker->menuAction()->text().toStdString(), c.caption);
    // The submenu can be used only when a marker was found under the pointer, which shows in the
    // caption: column 5 of the header belongs to D2, while column 0 of row 1 is a row number and
    // has no marker.
    EXPECT_EQ(f.frame.miSortbyMarker->menuAction()->isEnabled(), c.caption != "Sort by Marker");
    EXPECT_FALSE(f.frame.miInsertPeak->isVisible());
    EXPECT_FALSE(f.frame.miInsertPeak->isEnabled());
    EXPECT_EQ(f.frame.miDeleteBinSite->isVisible(), c.binColumns);
    EXPECT_EQ(f.frame.N3->isVisible(), c.binColumns);
    // The popup is closed so that it does not stay open over the next case.
    f.frame.pmnGrid->close();
  }
  // "Sort by Marker" > "Descend" on D2: the samples with most failures of D2 last.
  const ui::IRect d2 = view.grid().layout.cellRect(5, 0);
  // The right click has to come first, because it gives the sort its marker. The loop ended on a
  // cell without one, and the choice made here must outlive the closing of the menu.
  view.onContextMenu(d2.left + 3, d2.top + 3);
  f.frame.pmnGrid->close();
  f.frame.miMarkerDescend->trigger();
  EXPECT_TRUE(f.frame.miMarkerDescend->isChecked());
  EXPECT_EQ(f.frame.sortMode, 2);
  EXPECT_EQ(f.m().cell(1, 4), "B01.fsa");  // disabled, no D2 peak
}

TEST(AlleleReportFrameEditing, TheButtonsAskAndChangeOnlyAnEditableReport) {
  struct Case {
    const char* name;
    bool editable;
    size_t questions;
    bool changed;
  } cases[] = {{"editable", true, 1, true}, {"read-only", false, 0, false}};
  for (const Case& c : cases) {
    FramePlate f;
    f.Bind();
    f.frame.editable = c.editable;
    // The peak is found by its marker: A01's peak at G1 is the undetermined one in this plate. The
    // ASSERT below guards the later reads through the pointer.
    St_AllelePeak* undetermined = nullptr;
    for (St_AllelePeak* p : f.a01->AlleleData.AllelePeaks.GetVector())
      if (std::string(p->MarkerName) == "G1") undetermined = p;
    ASSERT_NE(undetermined, nullptr);
    // A Yes is laid ready in the read-only case too, so an unchanged peak there comes from the
    // frame not asking, not from a refused question.
    f.fakes.messages.answer(MsgBox::kIdYes);
    f.frame.sqbDeleteUndeterminedAlleles->click();
    EXPECT_EQ(f.fakes.messages.calls.size(), c.questions) << c.name;
    // Deleting sets a flag and leaves the peak object in its list, which is why the pointer can
    // still be read after the click.
    EXPECT_EQ(undetermined->Deleted, c.changed) << c.name;

    for (St_AllelePeak* p : f.a01->AlleleData.AllelePeaks.GetVector())
      if (std::string(p->MarkerName) == "D1") p->Score = 5;  // Check peaks
    // Emptying the log lets the same expected number serve both buttons: one question each when
    // editable, none when read-only.
    f.fakes.messages.calls.clear();
    f.fakes.messages.answer(MsgBox::kIdYes);
    f.frame.spbConfirmAllPeaks->click();
    EXPECT_EQ(f.fakes.messages.calls.size(), c.questions) << c.name;
    for (St_AllelePeak* p : f.a01->AlleleData.AllelePeaks.GetVector()) {
      if (std::string(p->MarkerName) == "D1") {
        EXPECT_EQ(p->Confirmed, c.changed) << c.name;
      }
    }
  }
}

TEST(AlleleReportFrameEditing, DeleteKeyAndDoubleClickOnTheGrid) {
  FramePlate f;
  f.Bind(&f.viewer);
  // The page gets a look at the frame's guard, so each request it records can also note whether
  // the guard was held at that moment.
  f.viewer.guard = &f.frame.selectionSyncGuard;
  ui::GridView& view = *f.frame.grdReport;
  // A double click on A01's first D1 allele asks the page for that peak.
  const ui::IRect cell = view.grid().layout.cellRect(2, 1);
  // A real double click is press, release, double click, release.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left + 5, cell.top + 5));
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left + 5, cell.top + 5));
  // Exactly one request: the single click before the double click must not ask the page as well.
  ASSERT_EQ(f.viewer.asks.size(), 1u);
  EXPECT_EQ(f.viewer.asks[0].what, "peak");
  EXPECT_EQ(f.viewer.asks[0].sample, f.a01);
  EXPECT_TRUE(f.viewer.asks[0].guarded);
  // Del on the current cell deletes its peak after the question.
  St_AllelePeak* peak = f.viewer.asks[0].peak;
  // The peak comes from the recorded request, so the key is tested on the very peak the double
  // click located. The focus and the current cell are set explicitly and do not depend on the
  // clicks before.
  view.setFocus();
  f.m().setCurrent(2, 1);
  f.fakes.messages.answer(MsgBox::kIdYes);
  QTest::keyClick(view.viewport(), Qt::Key_Delete);
  EXPECT_EQ(f.fakes.messages.calls.size(), 1u);
  EXPECT_TRUE(peak->Deleted);
  EXPECT_EQ(f.viewer.chartReloads, 1);
}

TEST(AlleleReportFrameEditing, AltClickOnAPeakCellShowsThePeakInfo) {
  FramePlate f;
  f.Bind();
  ui::GridView& view = *f.frame.grdReport;
  std::vector<std::string> shown;
  f.runner.script([&shown](QDialog& d) {
    // With a checked cast any other dialog leaves the list empty, and the comparison below fails
    // instead of reading fields that are not there.
    auto* info = dynamic_cast<TAlleleInfoDlg*>(&d);
    if (info) shown = {info->edSample->text().toStdString(), info->edMarker->text().toStdString(),
                       info->edAllele->text().toStdString()};
    return int(QDialog::Accepted);
  });
  const ui::IRect peak = view.grid().layout.cellRect(2, 1);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(peak.left + 5, peak.top + 5));
  EXPECT_EQ(shown, (std::vector<std::string>{"A01.fsa", "D1", "10"}));
  // A plain click, or Alt on a cell without a peak, opens nothing.
  const size_t dialogs = f.runner.calls.size();
  // The number of dialogs is compared with the count taken after the first click, since the
  // runner's log already holds that one.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(peak.left + 5, peak.top + 5));
  const ui::IRect name = view.grid().layout.cellRect(1, 1);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(name.left + 5, name.top + 5));
  EXPECT_EQ(f.runner.calls.size(), dialogs);
}

TEST(AlleleReportFrameEditing, TheBinColumnsCommandRunsTheBinColumnsDialog) {
  FramePlate f;
  f.Bind();
  bool asked = false;
  f.runner.script([&asked](QDialog& d) {
    // The script only notes the kind of dialog and then cancels, so no bin columns may appear in
    // the frame afterwards.
    asked = dynamic_cast<TReportBinSiteDialog*>(&d) != nullptr;
    return int(QDialog::Rejected);
  });
  f.frame.EditBinColumns();
  EXPECT_TRUE(asked);
  EXPECT_EQ(f.frame.binSites.GetCount(), 0);
}

}  // namespace
