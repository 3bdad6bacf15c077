// AlleleChartMouseTest.cpp: the allele chart's selection, hit tests, navigation and the press,
// move and release rules on a hand-made geometry.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "AlleleSceneFixture.h"
#include "alleles/headless/AlleleChartMouse.h"
#include "panels/St_PeakSite.h"
#include "ui/core/app_message.h"

using alleletest::AddMarker;

namespace {

// Plot 100..500 x 50..250; X 100..120 bp (20 pixels per bp) unless a test widens it; dyes 0
// to 3 shown, dye 3 the standard dye.
struct MouseScene {
  // A deque, because growing it at the end leaves the addresses of its elements unchanged; the
  // peak list, the label rectangles and the tests hold raw pointers to these peaks.
  std::deque<St_AllelePeak> store;
  std::vector<St_AllelePeak*> peaks;
  std::vector<St_AllelePeakRect> labels;
  ClPanel panel;
  // Points at this scene's own peak and label lists, so peaks added after construction are seen at
  // once. A copied scene would still point at the lists of the first one, so the tests build each
  // scene in place.
  St_AlleleMouseView view;
  AlleleChartMouse mouse;

  MouseScene() {
    view.Plot = {100, 50, 500, 250};
    view.XMin = 100;
    view.XMax = 120;
    for (int d = 0; d < 4; ++d) view.DyeShown[d] = true;
    // ShowStandardDye is left at its default, so a test that wants dye 3 peaks in a drag has to
    // switch it on itself.
    view.StandardDye = 3;
    view.Peaks = &peaks;
    view.LabelRects = &labels;
    view.TextHeight = 13;
  }
  // Adds to the end of the list. The order of the calls is the list order, which decides ties in
  // the hit test and the steps of next and previous.
  St_AllelePeak* Peak(int dye, float size, bool deleted = false) {
    St_AllelePeak& p = store.emplace_back();
    p.Dye = dye;
    p.Size = size;
    p.Deleted = deleted;
    peaks.push_back(&p);
    return &p;
  }
  // Goes through the view, so the pixel follows a changed range: with the default view 105 bp is
  // 100 + 5 * 20 = 200.
  int X(double size) const { return view.SizeToPixel(size); }
  // Static, so that tests which need a fresh mouse for each case can build an input without a
  // second scene.
  static ui::PointerInput In(ui::PointerKind kind, ui::MouseButton b, int mods, int x, int y, bool dbl = false) {
    ui::PointerInput in;
    in.kind = kind;
    in.button = b;
    in.modifiers = mods;
    in.x = x;
    in.y = y;
    in.doubleClick = dbl;
    return in;
  }
  St_AlleleMouseEffects Press(ui::MouseButton b, int mods, int x, int y, bool dbl = false) {
    return mouse.Press(In(ui::PointerKind::Press, b, mods, x, y, dbl), view);
  }
  // Carries no button and no keys, so what a move does depends on the state the mouse kept from
  // the last press.
  St_AlleleMouseEffects Move(int x, int y) { return mouse.Move(In(ui::PointerKind::Move, ui::MouseButton::None, 0, x, y), view); }
  // Passes no modifiers: a Ctrl drag has to finish by what the press started, not by the keys held
  // at release.
  St_AlleleMouseEffects Release(ui::MouseButton b, int x, int y) {
    return mouse.Release(In(ui::PointerKind::Release, b, 0, x, y), view);
  }
  // A left click (press and release at one point).
  St_AlleleMouseEffects Click(int mods, int x, int y, bool dbl = false) {
    St_AlleleMouseEffects fx = Press(ui::MouseButton::Left, mods, x, y, dbl);
    fx += Release(ui::MouseButton::Left, x, y);
    return fx;
  }
};

constexpr int L = 0;  // no keys
constexpr int C = ui::Mod::Ctrl;
constexpr int S = ui::Mod::Shift;

}  // namespace

// The three tolerances fit 0.3 bp turned into pixels with a floor of 4: 0.3 * 20 = 6 and 0.3 * 40
// = 12, while 0.3 * 2 = 0.6 is raised to 4.
TEST(AlleleChartMouse, ToleranceFollowsTheScale) {
  struct Case {
    const char* name;
    double xMax;  // X from 100
    int tolerance;
  } cases[] = {
      {"20 pixels per bp: 6", 120, 6},
      {"2 pixels per bp: 4 at least", 300, 4},
      {"40 pixels per bp: 12", 110, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseScene s;
    s.view.XMax = c.xMax;
    EXPECT_EQ(AlleleChartMouse::PeakTolerance(s.view.Scale()), c.tolerance);
    St_AllelePeak* p = s.Peak(0, 105.0f);
    const int at = s.X(105.0);
    // The tolerance is exclusive. At 20 pixels per bp the peak stands at pixel 200, so 205 and 195
    // hit it and 206 does not.
    EXPECT_EQ(AlleleChartMouse::FindPeakAt(at + c.tolerance - 1, 100, s.view), p);
    EXPECT_EQ(AlleleChartMouse::FindPeakAt(at - c.tolerance + 1, 100, s.view), p);
    EXPECT_EQ(AlleleChartMouse::FindPeakAt(at + c.tolerance, 100, s.view), nullptr);
  }
}

// Below the plot the hit test goes by label rectangles instead of distance to the peak, so both
// kinds of place are in one table. With the default view the peaks stand at pixels 200, 300, 340
// and 520.
TEST(AlleleChartMouse, FindPeakAtPlaces) {
  MouseScene s;
  St_AllelePeak* blue = s.Peak(0, 105.0f);
  s.Peak(1, 105.0f);  // green at the same size
  St_AllelePeak* hidden = s.Peak(2, 110.0f);
  St_AllelePeak* deleted = s.Peak(0, 112.0f, true);
  // Pixel 520, which is 20 away from the plot's right edge at 500 and so beyond the tolerance of
  // 6.
  St_AllelePeak* outside = s.Peak(1, 121.0f);  // beyond the view: still hit-tested
  s.view.DyeShown[2] = false;
  // Two text lines of one label, sharing the edge y = 273. The probes at x = 210 are 10 pixels
  // from the peak, outside its tolerance, so a hit there can come only from a rectangle. The null
  // results at y = 273 and x = 200 show that edges do not count as inside.
  s.labels.push_back({blue, {{200, 260, 230, 273}, {200, 273, 230, 286}}});
  struct Case {
    const char* name;
    int x, y;
    St_AllelePeak* expected;
  } cases[] = {
      {"tie between dyes: the earlier dye", s.X(105), 100, blue},
      {"a hidden dye is skipped", s.X(110), 100, nullptr},
      {"deleted peaks are hit", s.X(112), 100, deleted},
      {"outside the view, inside the plot tolerance", 500, 100, nullptr},
      {"left of the plot", 99, 100, nullptr},
      {"above the plot", s.X(105), 49, nullptr},
      {"plot top edge", s.X(105), 50, blue},
      {"label band, first line", 210, 265, blue},
      {"label band, second line", 210, 280, blue},
      {"label band, on the shared edge of the lines", 210, 273, nullptr},
      {"label band, on a rectangle's left edge", 200, 265, nullptr},
      {"label band, beside the labels", 300, 265, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AlleleChartMouse::FindPeakAt(c.x, c.y, s.view), c.expected);
  }
  (void)hidden;
  (void)outside;
  // Changed after the table because the cases share this view. A range of 0.0005 bp has to give no
  // hit at all, even though a peak of that size is in the list.
  s.view.XMax = s.view.XMin + 0.0005;
  EXPECT_EQ(AlleleChartMouse::FindPeakAt(s.X(105), 100, s.view), nullptr) << "degenerate X range";
}

TEST(AlleleChartMouse, NearestPeakWins) {
  MouseScene s;
  s.Peak(0, 105.0f);
  St_AllelePeak* b = s.Peak(0, 105.5f);  // 10 pixels right of a
  // Pixel 206 is 4 from the second peak and 6 from the first, which is already out of tolerance.
  // Pixel 205 is 5 from both, so only the list order can decide.
  EXPECT_EQ(AlleleChartMouse::FindPeakAt(s.X(105.0) + 6, 100, s.view), b);
  EXPECT_EQ(AlleleChartMouse::FindPeakAt(s.X(105.0) + 5, 100, s.view), s.peaks[0]) << "equal distance: the earlier";
}

// Each row starts from a new scene and sends one press without a release, so the table shows what
// the press alone does. The peaks stand at pixels 200 and 400 and the empty place at 300, far
// outside both tolerances.
TEST(AlleleChartMouse, LeftPressTable) {
  struct Case {
    const char* name;
    int mods;
    bool onPeak, dbl, preselectOther;
    // Order matters: the selection is compared as a list in the order the peaks were picked. Ctrl
    // on the hit peak gives {1, 0}, the earlier selection first and the new peak behind it.
    std::vector<int> selectedAfter;  // indexes of s.peaks (0 hit, 1 other)
    bool insert, edit, cancel, dragging;
  } cases[] = {
      {"plain click on a peak selects it alone", L, true, false, true, {0}, false, false, false, false},
      {"double click on a peak edits it", L, true, true, false, {0}, false, true, true, false},
      {"double click on empty plot empties the selection", L, false, true, true, {}, false, false, false, false},
      {"single click on empty plot keeps the selection", L, false, false, true, {1}, false, false, false, false},
      {"Ctrl on a peak adds it and drags", C, true, false, true, {1, 0}, false, false, true, true},
      {"Ctrl on empty plot only drags", C, false, false, true, {1}, false, false, true, true},
      {"Shift on empty plot inserts", S, false, false, true, {1}, true, false, true, false},
      {"Shift on a peak does nothing", S, true, false, true, {1}, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseScene s;
    St_AllelePeak* hit = s.Peak(0, 105.0f);
    St_AllelePeak* other = s.Peak(0, 115.0f);
    if (c.preselectOther) s.mouse.SelectPeak(other);
    const int x = c.onPeak ? s.X(105) : s.X(110);
    const St_AlleleMouseEffects fx = s.Press(ui::MouseButton::Left, c.mods, x, 100, c.dbl);
    std::vector<St_AllelePeak*> expected;
    for (int i : c.selectedAfter) expected.push_back(i == 0 ? hit : other);
    EXPECT_EQ(s.mouse.Selected(), expected);
    EXPECT_EQ(fx.InsertAllele, c.insert);
    EXPECT_EQ(fx.EditAllele, c.edit);
    // Expected in all rows, also where CancelMouse is false: the press reports a value each time,
    // and a false one is a result too, not a missing answer.
    EXPECT_TRUE(fx.SetCancelMouse);
    EXPECT_EQ(fx.CancelMouse, c.cancel);
    EXPECT_EQ(s.mouse.Dragging(), c.dragging);
    EXPECT_TRUE(s.mouse.ClickedInPlot());
    // Tells where the press landed, not whether it changed anything. Shift on a peak leaves the
    // selection alone and still reports the hit.
    EXPECT_EQ(s.mouse.PeakHit(), c.onPeak);
    EXPECT_EQ(fx.Popup, En_AllelePopup::None);
  }
}

// The toggle happens on the press, and the same press opens a drag. The release must not toggle
// the peak a second time, or a plain Ctrl click would end where it began.
TEST(AlleleChartMouse, CtrlClickOnASelectedPeakUnselectsItAndStartsADrag) {
  MouseScene s;
  St_AllelePeak* a = s.Peak(0, 105.0f);
  St_AllelePeak* b = s.Peak(0, 106.0f);
  s.mouse.SelectPeak(a);
  // Adds b beside a; SelectPeak here would replace the selection and leave only b.
  s.mouse.SetPeakSelected(b, true, false);
  const St_AlleleMouseEffects fx = s.Press(ui::MouseButton::Left, C, s.X(105), 100);
  EXPECT_EQ(s.mouse.Selected(), std::vector<St_AllelePeak*>{b});
  EXPECT_TRUE(s.mouse.Dragging());
  EXPECT_TRUE(fx.NotifySelection);
  EXPECT_TRUE(fx.SyncList);
  EXPECT_TRUE(fx.Repaint);
  // Released on the pressed pixel, so the drag box has no width and the peak under it is not
  // toggled back on.
  s.Release(ui::MouseButton::Left, s.X(105), 100);
  EXPECT_FALSE(s.mouse.Dragging());
  EXPECT_EQ(s.mouse.Selected(), std::vector<St_AllelePeak*>{b}) << "a drag without width changes nothing";
}

// The drag runs from pixel 160 to 240. Peaks a, b and c at 180, 200 and 220 lie inside, in two
// different dyes; the standard dye's peak at 210 is inside as well but left out, and the one at
// 300 is outside.
TEST(AlleleChartMouse, DragTogglesThePeaksInside) {
  MouseScene s;
  St_AllelePeak* a = s.Peak(0, 104.0f);
  St_AllelePeak* b = s.Peak(1, 105.0f);
  St_AllelePeak* c = s.Peak(0, 106.0f);
  St_AllelePeak* outside = s.Peak(0, 110.0f);
  St_AllelePeak* standard = s.Peak(3, 105.5f);
  s.mouse.SelectPeak(b);
  // Pixel 160 is 20 from the nearest peak, so the press itself toggles nothing and the result
  // comes from the drag alone.
  s.Press(ui::MouseButton::Left, C, s.X(103), 100);  // empty plot
  ASSERT_TRUE(s.mouse.Dragging());
  const St_AlleleMouseEffects moved = s.Move(s.X(107), 120);
  EXPECT_TRUE(moved.OverlayChanged);
  EXPECT_FALSE(s.mouse.DragOverlay().empty());
  EXPECT_EQ(s.mouse.DragRect().left, s.X(103));
  EXPECT_EQ(s.mouse.DragRect().right, s.X(107));
  // The height ignores the pointer's y of 100 and 120: the box spans the plot less one pixel at
  // each end, 50 + 1 and 250 - 1.
  EXPECT_EQ(s.mouse.DragRect().top, 51);
  EXPECT_EQ(s.mouse.DragRect().bottom, 249);
  const St_AlleleMouseEffects up = s.Release(ui::MouseButton::Left, s.X(107), 120);
  EXPECT_EQ(s.mouse.Selected(), (std::vector<St_AllelePeak*>{a, c})) << "b was selected and is toggled off";
  // The range in bp is still readable after the release, while the overlay and the box in pixels
  // are already emptied.
  EXPECT_FLOAT_EQ(s.mouse.DragSizeFrom(), 103.0f);
  EXPECT_FLOAT_EQ(s.mouse.DragSizeTo(), 107.0f);
  EXPECT_TRUE(up.SyncList);
  EXPECT_TRUE(up.Repaint);
  EXPECT_TRUE(up.OverlayChanged);
  EXPECT_TRUE(s.mouse.DragOverlay().empty());
  EXPECT_TRUE(s.mouse.DragRect().isEmpty());
  EXPECT_FALSE(s.mouse.IsPeakSelected(outside));
  EXPECT_FALSE(s.mouse.IsPeakSelected(standard)) << "the standard dye only with ShowStandardDye";
}

// Counts only, since the boxes differ in what they cover. The presses at 360, 100 and 150 are all
// clear of a peak, so no peak is toggled by the press and then again by the drag.
TEST(AlleleChartMouse, DragRulesTable) {
  struct Case {
    const char* name;
    // Leftward, 360 to 150 covers the peaks at 200 and 300. From 100 to 700 the box stops at 500
    // and adds the one at 498. With the standard dye shown, 260 joins 200 and 300. A box from 150
    // to 200 ends on the first peak and holds none.
    int fromX, toX;  // pixels
    bool showStandard;
    int expectedCount;
  } cases[] = {
      {"leftward drag works as well", 360, 150, false, 2},
      {"the box is cut to the plot", 100, 700, false, 3},
      {"with the standard dye shown its peaks join", 150, 360, true, 3},
      {"the right edge exactly on a peak leaves it out", 150, 200, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseScene s;
    s.view.ShowStandardDye = c.showStandard;
    s.Peak(0, 105.0f);     // pixel 200
    s.Peak(3, 108.0f);     // standard dye, pixel 260
    s.Peak(1, 110.0f);     // pixel 300
    s.Peak(2, 119.9f);     // pixel 498
    s.Press(ui::MouseButton::Left, C, c.fromX, 100);
    // The move comes before the release, as in real use; the release is sent at the same x, so
    // both agree on the box's end.
    s.Move(c.toX, 100);
    s.Release(ui::MouseButton::Left, c.toX, 100);
    EXPECT_EQ(int(s.mouse.Selected().size()), c.expectedCount);
  }
}

// An offset k starts k pixels along the top edge and turns down the right edge once k passes the
// width; its other end runs down the left edge and then along the bottom. For k = 4 that is
// (14,20) to (10,24); for k = 16 it is 16 - 12 = 4 down the right side and 16 - 8 = 8 along the
// bottom, so (22,24) to (18,28).
TEST(AlleleChartMouse, DragHatchLines) {
  const ui::DisplayList hatch = AlleleChartMouse::DragHatch({10, 20, 22, 28});  // 12 x 8
  // Offsets 4, 8, ... below 20: 4 lines, red.
  const std::string text = ui::describe(hatch);
  EXPECT_NE(text.find("line (14,20)-(10,24)"), std::string::npos) << text;
  EXPECT_NE(text.find("line (22,24)-(18,28)"), std::string::npos) << text;
  // A box without width gives an empty list, not a line of zero length.
  EXPECT_EQ(AlleleChartMouse::DragHatch({10, 20, 10, 28}).empty(), true);
}

// The selection and the pop-up are separate results: merge mode suppresses the menu but the peak
// under the pointer is still selected.
TEST(AlleleChartMouse, RightPressAndPopups) {
  struct Case {
    const char* name;
    bool merge, onPeak;
    En_AllelePopup popup;
    bool selectsPeak;
  } cases[] = {
      {"right on a peak selects it and asks for the edit pop-up", false, true, En_AllelePopup::EditMenu, true},
      {"right on empty plot asks for the edit pop-up", false, false, En_AllelePopup::EditMenu, false},
      {"merge mode: no edit pop-up", true, true, En_AllelePopup::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseScene s;
    s.view.MergeMode = c.merge;
    St_AllelePeak* p = s.Peak(0, 105.0f);
    const St_AlleleMouseEffects fx = s.Press(ui::MouseButton::Right, L, c.onPeak ? s.X(105) : s.X(110), 100);
    // Set in merge mode too, where the pop-up is None, so the answer "no pop-up" is passed on
    // instead of being left out.
    EXPECT_TRUE(fx.SetPopup);
    EXPECT_EQ(fx.Popup, c.popup);
    EXPECT_EQ(s.mouse.IsPeakSelected(p), c.selectsPeak);
  }
}

TEST(AlleleChartMouse, RightPressOnAMarkerTitleBar) {
  MouseScene s;
  s.view.Panel = &s.panel;
  // Same sizes as D2 and earlier in the panel, so a search that ignored the shown dyes would stop
  // here and return the wrong marker.
  ClLocus* hidden = AddMarker(s.panel, "D0", 2, {112.0f, 114.0f});  // in front, same place
  ClLocus* m1 = AddMarker(s.panel, "D1", 0, {104.0f, 106.0f});
  ClLocus* m2 = AddMarker(s.panel, "D2", 1, {112.0f, 114.0f});
  s.view.DyeShown[2] = false;
  // No drawn rectangles are given in this test, so the bar is worked out from the view: with axis
  // labels it ends 17 above the plot top, at 33, and starts at 18.
  const ui::IRect bar = AlleleChartMouse::MarkerBarRect(m2, s.view);
  EXPECT_EQ(bar.bottom, 50 - 17);
  EXPECT_EQ(bar.top, bar.bottom - 15);
  // Unlike the label rectangles, a bar's edges belong to it: both the top left and the bottom
  // right corner hit, and one pixel below the bottom misses.
  struct Case {
    const char* name;
    int x, y;
    En_AllelePopup popup;
    ClLocus* marker;
  } cases[] = {
      {"on the second marker's bar", (bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2, En_AllelePopup::MarkerComments, m2},
      {"on the bar's top left corner", bar.left, bar.top, En_AllelePopup::MarkerComments, m2},
      {"between bar and plot", (bar.left + bar.right) / 2, bar.bottom + 1, En_AllelePopup::None, nullptr},
      {"above the plot beside every bar", 480, (bar.top + bar.bottom) / 2, En_AllelePopup::None, nullptr},
      {"on the bar's bottom right corner", bar.right, bar.bottom, En_AllelePopup::MarkerComments, m2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh mouse for each case, so that a marker found by one row cannot be left over as the
    // result of the next.
    AlleleChartMouse mouse;
    const St_AlleleMouseEffects fx = mouse.Press(MouseScene::In(ui::PointerKind::Press, ui::MouseButton::Right, L, c.x, c.y), s.view);
    EXPECT_EQ(fx.Popup, c.popup);
    EXPECT_EQ(mouse.CommentMarker(), c.marker) << "a hidden dye's marker in front is passed over";
  }
  (void)m1;
  (void)hidden;
  s.view.AxisLabels = false;
  EXPECT_EQ(AlleleChartMouse::MarkerBarRect(m2, s.view).bottom, 48) << "a gap of 2 without axis labels";
}

TEST(AlleleChartMouse, RightPressFindsTheBarsWhereTheyWereDrawn) {
  // Bars in dye rows stand higher than the one-row bar; the mouse reads the drawn rectangles.
  MouseScene s;
  s.view.Panel = &s.panel;
  ClLocus* low = AddMarker(s.panel, "AMEL", 0, {104.0f, 106.0f});
  ClLocus* high = AddMarker(s.panel, "D19S433", 1, {104.0f, 106.0f});
  // The rows cover y 10 to 27 and -9 to 8, which leaves only y = 9 between them. The upper row
  // starts above zero, so negative coordinates have to work.
  const std::vector<St_MarkerBarRect> bars{{low, {100, 10, 200, 27}}, {high, {100, -9, 200, 8}}};
  // Holds only a pointer to the local list, which must live as long as the presses below use the
  // view.
  s.view.MarkerBars = &bars;
  struct Case {
    const char* name;
    int y;
    ClLocus* marker;
  } cases[] = {
      {"the lower row", 20, low},
      {"the upper row", 0, high},
      {"between the rows", 9, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlleleChartMouse mouse;
    mouse.Press(MouseScene::In(ui::PointerKind::Press, ui::MouseButton::Right, L, 150, c.y), s.view);
    EXPECT_EQ(mouse.CommentMarker(), c.marker);
  }
}

TEST(AlleleChartMouse, MoveKeepsTheEditPopupOnlyNearThePress) {
  MouseScene s;
  s.Press(ui::MouseButton::Right, L, 200, 100);
  // Two pixels off in both directions still keep the pop-up; three in x alone drop it. The
  // distance counts from the press at (200,100), not from the last move.
  EXPECT_FALSE(s.Move(202, 98).DropEditAutoPopup);
  EXPECT_TRUE(s.Move(203, 100).DropEditAutoPopup);
  s.Release(ui::MouseButton::Right, 203, 100);
  // Back on the pressed point, yet dropped: after the release the old press no longer protects the
  // pop-up.
  EXPECT_TRUE(s.Move(200, 100).DropEditAutoPopup) << "no button held";
}

// A scroll keeps the width of 20 bp and leaves 10 percent, 2 bp, beyond the size: 120.01 + 2 =
// 122.01 and 20 less is 102.01; on the left 90 - 2 = 88 and 88 + 20 = 108. Both ends of the view
// count as visible.
TEST(AlleleChartMouse, ScrollToSizeTable) {
  struct Case {
    const char* name;
    double size;
    bool scrolls;
    double min, max;
  } cases[] = {
      {"exactly on the maximum", 120.0, false, 0, 0},
      {"exactly on the minimum", 100.0, false, 0, 0},
      {"0.01 beyond the maximum: 10 percent inside the right edge", 120.01, true, 102.01, 122.01},
      {"left of the minimum: 10 percent inside the left edge", 90.0, true, 88.0, 108.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseScene s;
    St_AlleleMouseEffects fx;
    EXPECT_EQ(AlleleChartMouse::ScrollToSize(c.size, s.view, fx), c.scrolls);
    EXPECT_EQ(fx.ScrollX, c.scrolls);
    if (c.scrolls) {
      EXPECT_NEAR(fx.NewXMin, c.min, 1e-9);
      EXPECT_NEAR(fx.NewXMax, c.max, 1e-9);
    }
  }
}

// Here the view is widened, not shifted: an end that is already wide enough stays put. The margin
// is 10 percent of the old width, so 95 gives 95 - 2 = 93 with the maximum still 120, and 125
// gives 127 with the minimum still 100.
TEST(AlleleChartMouse, EnsureSizeRangeVisibleTable) {
  struct Case {
    const char* name;
    double from, to;
    bool changes;
    double min, max;
  } cases[] = {
      {"inside", 101, 119, false, 0, 0},
      {"left end out", 95, 110, true, 93, 120},
      {"right end out", 105, 125, true, 100, 127},
      {"both out: the view grows", 90, 130, true, 88, 132},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseScene s;
    St_AlleleMouseEffects fx;
    EXPECT_EQ(AlleleChartMouse::EnsureSizeRangeVisible(c.from, c.to, s.view, fx), c.changes);
    if (c.changes) {
      EXPECT_NEAR(fx.NewXMin, c.min, 1e-9);
      EXPECT_NEAR(fx.NewXMax, c.max, 1e-9);
    }
  }
}

TEST(AlleleChartMouse, SelectionExtentAndScrollToSelection) {
  MouseScene s;
  double min = 0, max = 0;
  // Both outputs are overwritten even when the result is false, leaving a minimum above the
  // maximum, so a caller has to test the result before using them.
  EXPECT_FALSE(s.mouse.GetSelectionExtent(min, max));
  EXPECT_EQ(min, 99999.0);
  EXPECT_EQ(max, 0.0);
  St_AlleleMouseEffects fx;
  EXPECT_FALSE(s.mouse.ScrollToSelection(s.view, fx));
  // Selected from high to low on purpose: the extent has to sort by size, not by the order of
  // selection.
  s.mouse.SelectPeak(s.Peak(0, 125.0f));
  s.mouse.SetPeakSelected(s.Peak(0, 110.0f), true, true);
  EXPECT_TRUE(s.mouse.GetSelectionExtent(min, max));
  EXPECT_EQ(min, 110.0);
  EXPECT_EQ(max, 125.0);
  // The extent 110 to 125 sticks out on the right only, so the view grows from 100..120 to
  // 100..127 and its left end stays.
  EXPECT_TRUE(s.mouse.ScrollToSelection(s.view, fx));
  EXPECT_NEAR(fx.NewXMax, 127.0, 1e-6);
  EXPECT_NEAR(fx.NewXMin, 100.0, 1e-6);
}

// The walk follows the list and lands only on peaks that are neither deleted nor of a hidden dye,
// here a and b. When no such peak is left in that direction the call returns false and leaves the
// selection as it was.
TEST(AlleleChartMouse, NextAndPreviousPeak) {
  MouseScene s;
  St_AllelePeak* a = s.Peak(0, 101.0f);
  St_AllelePeak* deleted = s.Peak(0, 102.0f, true);
  St_AllelePeak* hidden = s.Peak(2, 103.0f);
  St_AllelePeak* b = s.Peak(1, 104.0f);
  s.view.DyeShown[2] = false;
  (void)deleted;
  (void)hidden;
  struct Case {
    const char* name;
    bool next;
    // First and last selected mean the order of picking, not of size. With {b, a}, next starts
    // from a and reaches b, while previous starts from b and reaches a; going by size, both would
    // be false.
    std::vector<St_AllelePeak*> before;
    // A given peak takes precedence over the selection: with b selected, next from a gives b,
    // though next from b alone finds nothing.
    St_AllelePeak* from;
    bool result;
    std::vector<St_AllelePeak*> after;
  } cases[] = {
      {"next from nothing takes the first shown", true, {}, nullptr, true, {a}},
      {"next skips deleted and hidden peaks", true, {a}, nullptr, true, {b}},
      {"next from the last shown is false and keeps the selection", true, {b}, nullptr, false, {b}},
      {"next starts after the last selected", true, {b, a}, nullptr, true, {b}},
      {"next from a given peak", true, {b}, a, true, {b}},
      {"previous with none selected takes the last", false, {}, nullptr, true, {b}},
      {"previous skips back to a", false, {b}, nullptr, true, {a}},
      {"previous from the first is false", false, {a}, nullptr, false, {a}},
      {"previous starts before the first selected", false, {b, a}, nullptr, true, {a}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mouse is shared by all rows, so the selection of the row before has to go first.
    s.mouse.ClearSelection();
    for (St_AllelePeak* p : c.before) s.mouse.SetPeakSelected(p, true, false);
    St_AlleleMouseEffects fx;
    const bool r = c.next ? s.mouse.SelectNextPeak(c.from, s.view, fx) : s.mouse.SelectPreviousPeak(c.from, s.view, fx);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(s.mouse.Selected(), c.after);
    // Listeners are told only when the step succeeded.
    EXPECT_EQ(fx.NotifySelection, c.result);
  }
  std::vector<St_AllelePeak*> none;
  s.view.Peaks = &none;
  St_AlleleMouseEffects fx;
  EXPECT_FALSE(s.mouse.SelectNextPeak(nullptr, s.view, fx)) << "an empty list";
}

TEST(AlleleChartMouse, SelectionOperations) {
  MouseScene s;
  St_AllelePeak* a = s.Peak(0, 101.0f);
  St_AllelePeak* b = s.Peak(0, 102.0f);
  St_PeakSite site;
  // Set first so that the next call has something to drop: a peak selection and a current site do
  // not stand side by side.
  s.mouse.SetCurrentSite(&site);
  St_AlleleMouseEffects fx = s.mouse.SelectPeak(a);
  EXPECT_EQ(s.mouse.CurrentSite(), nullptr) << "SelectPeak drops the site";
  EXPECT_TRUE(fx.NotifySelection && fx.SyncList && fx.Repaint);
  fx = s.mouse.SetPeakSelected(a, true, false);
  EXPECT_TRUE(fx.NotifySelection) << "told also when nothing changed";
  EXPECT_FALSE(fx.SyncList);
  fx = s.mouse.SetPeakSelected(b, true, true);
  EXPECT_TRUE(fx.SyncList);
  EXPECT_EQ(s.mouse.Selected(), (std::vector<St_AllelePeak*>{a, b}));
  // Without a peak the call has no effect; the selection still holds a and b, as the unselect that
  // follows shows.
  fx = s.mouse.SetPeakSelected(nullptr, true, true);
  EXPECT_FALSE(fx.NotifySelection) << "nothing without a peak";
  s.mouse.SetPeakSelected(a, false, false);
  EXPECT_EQ(s.mouse.Selected(), std::vector<St_AllelePeak*>{b});
  // A null peak empties the selection, in contrast to SetPeakSelected, which ignores one.
  fx = s.mouse.SelectPeak(nullptr);
  EXPECT_TRUE(s.mouse.Selected().empty());
}

// Exactly one of scroll and repaint is expected in each row.
TEST(AlleleChartMouse, SelectSiteScrollsOrRepaints) {
  struct Case {
    const char* name;
    // 1100 is 110.0 bp, inside the view of 100 to 120; 1300 is 130.0 bp, outside it.
    int position;  // tenths
    bool scrolls;
  } cases[] = {
      {"a site in view repaints", 1100, false},
      {"a site beyond the view scrolls", 1300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseScene s;
    // A peak is selected beforehand so that the empty selection afterwards proves that the site
    // replaced it.
    s.mouse.SelectPeak(s.Peak(0, 101.0f));
    St_PeakSite site;
    site.Position = c.position;
    const St_AlleleMouseEffects fx = s.mouse.SelectSite(&site, s.view);
    EXPECT_TRUE(s.mouse.Selected().empty());
    EXPECT_EQ(s.mouse.CurrentSite(), &site);
    EXPECT_TRUE(fx.ClearListFocus);
    EXPECT_TRUE(fx.SelectSiteCell);
    EXPECT_EQ(fx.ScrollX, c.scrolls);
    EXPECT_EQ(fx.Repaint, !c.scrolls);
  }
}

TEST(AlleleChartMouse, PressBesideThePlotOrWithoutWidth) {
  MouseScene s;
  St_AllelePeak* p = s.Peak(0, 105.0f);
  s.mouse.SelectPeak(p);
  // x = 50 is left of the plot while y = 100 is within its height, so only the horizontal bound is
  // at work.
  St_AlleleMouseEffects fx = s.Press(ui::MouseButton::Left, L, 50, 100);
  EXPECT_EQ(s.mouse.Selected(), std::vector<St_AllelePeak*>{p}) << "beside the plot nothing is selected";
  EXPECT_EQ(fx.Popup, En_AllelePopup::None);
  // Left and right edge both at 100: the press lies exactly on the plot's x and still must not ask
  // for a menu.
  s.view.Plot = {100, 50, 100, 250};
  fx = s.Press(ui::MouseButton::Right, L, 100, 100);
  EXPECT_EQ(fx.Popup, En_AllelePopup::None) << "no plot width";
}
