// PanelEditMouseTest.cpp: key and mouse sequences of the panel editor on the fixture panel,
// 10 pixels per bp, each row checking what its sequence must leave behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "editors/headless/PanelEditMouse.h"
#include "editors/headless/PanelEditorFixture.h"

namespace {

using paneltest::Frame;

struct Driver {
  Frame f;
  PanelEditMouse mouse{f.editor};
  std::vector<St_PanelMouseEffects> effects;
  std::vector<std::vector<float>> inserted;  // size, left, right of each bin editor run
  explicit Driver(std::uint8_t kind, int mode = 0) : f(kind) {
    f.editor.DisplayMode = mode;
    mouse.Geometry = Frame::MouseGeometry();
    mouse.InsertBin = [this](ClPanel*, float size, float left, float right, int) -> St_Allele* {
      inserted.push_back({size, left, right});
      return nullptr;
    };
    f.PaintOnMouseGeometry();
  }
  void Key(int vk, bool down) {
    ui::AppMessage msg;
    msg.kind = down ? ui::MsgKind::KeyDown : ui::MsgKind::KeyUp;
    msg.vk = vk;
    effects.push_back(mouse.message(msg, true));
  }
  static ui::PointerInput In(ui::PointerKind kind, int x, int y, ui::MouseButton b, int mods, bool dbl = false) {
    ui::PointerInput in;
    in.kind = kind;
    in.x = x;
    in.y = y;
    in.button = b;
    in.modifiers = mods;
    in.doubleClick = dbl;
    return in;
  }
  void Press(int x, int y, ui::MouseButton b = ui::MouseButton::Left, int mods = ui::Mod::Shift, bool dbl = false) {
    effects.push_back(mouse.move(In(ui::PointerKind::Move, x, y, ui::MouseButton::None, mods)));
    effects.push_back(mouse.press(In(ui::PointerKind::Press, x, y, b, mods, dbl)));
  }
  void Move(int x, int y) {
    effects.push_back(mouse.move(In(ui::PointerKind::Move, x, y, ui::MouseButton::None, 0)));
    f.PaintOnMouseGeometry();
  }
  void Release(int x, int y) { effects.push_back(mouse.release(In(ui::PointerKind::Release, x, y, ui::MouseButton::Left, 0))); }
  int BarY() const { return (f.editor.MarkerBoxes[0].rect.top + f.editor.MarkerBoxes[0].rect.bottom) / 2; }
  bool Commanded(En_PanelCommand c) const {
    for (const auto& fx : effects)
      if (fx.command == c) return true;
    return false;
  }
  ClLocus& D1() { return *f.Marker(0); }
};

bool OnTenth(float v) { return std::fabs(v * 10 - std::nearbyint(v * 10)) < 1e-3; }

TEST(PanelEditMouse, Sequences) {
  constexpr int kPlotY = 200;
  struct Row {
    const char* name;
    std::uint8_t kind;
    int mode;
    std::function<void(Driver&)> prepare;
    std::function<void(Driver&)> run;
    std::function<void(Driver&)> check;
  };
  auto bins119 = [](Driver& d) {  // D1: 110, 119 (edge 119.5), 120.5 (edge 120.0)
    d.D1().GetAt(1)->Size = d.D1().GetAt(1)->DefSize = 119.0f;
    d.D1().GetAt(2)->Size = d.D1().GetAt(2)->DefSize = 120.5f;
    d.D1().UpperBoundary = 122;
  };
  auto dragBin = [](int dx) {
    return [dx](Driver& d) {
      d.Key(ui::Vk::Shift, true);
      d.Press(Frame::MX(119.0), kPlotY);
      d.Move(Frame::MX(119.0) + dx, kPlotY);
      d.Release(Frame::MX(119.0) + dx, kPlotY);
    };
  };
  auto dragMarkerBorder = [](bool right, double at, int dx) {
    return [=](Driver& d) {
      d.Key(ui::Vk::Shift, true);
      d.Press(Frame::MX(at), d.BarY(), right ? ui::MouseButton::Right : ui::MouseButton::Left);
      d.Move(Frame::MX(at) + dx, d.BarY());
      d.Release(Frame::MX(at) + dx, d.BarY());
    };
  };
  const Row rows[] = {
      {"bin +0.5 bp onto the neighbour's edge is refused", PanelKindCustomized, 0, bins119, dragBin(5),
       [](Driver& d) { EXPECT_FLOAT_EQ(d.D1().GetAt(1)->Size, 119.0f); }},
      {"bin +0.4 bp is accepted", PanelKindCustomized, 0, bins119, dragBin(4),
       [](Driver& d) {
         EXPECT_FLOAT_EQ(d.D1().GetAt(1)->Size, 119.4f);
         EXPECT_TRUE(d.f.editor.Modified);
       }},
      {"left border past the first bin is refused", PanelKindCustomized, 0, nullptr,
       dragMarkerBorder(false, 108, 20), [](Driver& d) { EXPECT_FLOAT_EQ(d.D1().LowerBoundary, 108); }},
      {"left border up to the first bin", PanelKindCustomized, 0, nullptr, dragMarkerBorder(false, 108, 10),
       [](Driver& d) { EXPECT_FLOAT_EQ(d.D1().LowerBoundary, 109); }},
      {"linear stretch below 1 bp per bin is refused", PanelKindCustomized, 0, nullptr,
       dragMarkerBorder(true, 120, -100), [](Driver& d) {
         EXPECT_FLOAT_EQ(d.D1().UpperBoundary, 120);
         EXPECT_FLOAT_EQ(d.D1().GetAt(2)->Size, 118);
       }},
      {"linear stretch about the lower boundary", PanelKindCustomized, 0, nullptr, dragMarkerBorder(true, 120, -24),
       [](Driver& d) {
         EXPECT_NEAR(d.D1().UpperBoundary, 117.6, 1e-4);
         EXPECT_NEAR(d.D1().GetAt(2)->Size, 116.0, 1e-4);  // 108 + 10 x 0.8
         EXPECT_NEAR(d.D1().GetAt(0)->Size, 109.6, 1e-4);
       }},
      {"a dropped marker lies on 0.1 bp", PanelKindProject, 0,
       [](Driver& d) {
         for (St_Allele* b : d.D1().GetVector()) b->Size = b->DefSize = b->Size + 0.03f;
         d.mouse.Geometry.plot.right = 750;  // 7 pixels per 0.6 bp: steps off the tenths
       },
       [](Driver& d) {
         d.f.PaintOnMouseGeometry();
         d.Key(ui::Vk::Shift, true);
         d.Press(Frame::MX(114), d.BarY());
         d.Move(Frame::MX(114) + 7, d.BarY());
         d.Release(Frame::MX(114) + 7, d.BarY());
       },
       [](Driver& d) {
         EXPECT_GT(d.D1().GetAt(0)->Size, 110.5f);
         for (St_Allele* b : d.D1().GetVector()) EXPECT_TRUE(OnTenth(b->Size) && OnTenth(b->DefSize)) << b->Size;
         EXPECT_TRUE(OnTenth(d.D1().LowerBoundary) && OnTenth(d.D1().UpperBoundary));
         ASSERT_EQ(d.f.editor.ChangedMarkers.GetCount(), 1);  // the project panel records it
         EXPECT_FLOAT_EQ(d.f.editor.ChangedMarkers.GetAt(0)->LowerBoundary, 108);  // old range kept
       }},
      {"a right drag over 2 pixels scrolls without the menu", PanelKindCustomized, 0, nullptr,
       [](Driver& d) {
         d.Press(Frame::MX(140), kPlotY, ui::MouseButton::Right, 0);
         d.Move(Frame::MX(140) + 3, kPlotY);
       },
       [](Driver& d) { EXPECT_FALSE(d.mouse.AutoPopup); }},
      {"a right click opens the menu", PanelKindCustomized, 0, nullptr,
       [](Driver& d) {
         d.Press(Frame::MX(140), kPlotY, ui::MouseButton::Right, 0);
         d.Move(Frame::MX(140) + 2, kPlotY + 2);
       },
       [](Driver& d) { EXPECT_TRUE(d.mouse.AutoPopup); }},
      {"gel creation over a bin does nothing", PanelKindCustomized, 2, nullptr,
       [](Driver& d) {
         d.Key(ui::Vk::Shift, true);
         d.Press(Frame::MX(111.5), kPlotY);
         d.Move(Frame::MX(113.7), kPlotY);  // into the 114 bin
         d.Release(Frame::MX(113.7), kPlotY);
       },
       [](Driver& d) {
         EXPECT_TRUE(d.inserted.empty());
         EXPECT_FALSE(d.f.editor.NewBin);
       }},
      {"gel creation over free space opens the bin editor", PanelKindCustomized, 2, nullptr,
       [](Driver& d) {
         d.Key(ui::Vk::Shift, true);
         d.Press(Frame::MX(141), kPlotY);
         d.Move(Frame::MX(143), kPlotY);
         d.Release(Frame::MX(143), kPlotY);
       },
       [](Driver& d) {
         ASSERT_EQ(d.inserted.size(), 1u);
         EXPECT_NEAR(d.inserted[0][0], 142, 1e-4);
         EXPECT_NEAR(d.inserted[0][1], 1, 1e-4);
         EXPECT_NEAR(d.inserted[0][2], 1, 1e-4);
         EXPECT_FALSE(d.f.editor.Modified);  // the runner inserted nothing
       }},
      {"Shift up ends a drag", PanelKindCustomized, 0, bins119,
       [](Driver& d) {
         d.Key(ui::Vk::Shift, true);
         d.Press(Frame::MX(119.0), kPlotY);
         d.Move(Frame::MX(119.0) + 2, kPlotY);
         d.Key(ui::Vk::Shift, false);
         d.Move(Frame::MX(119.0) + 4, kPlotY);
       },
       [](Driver& d) {
         EXPECT_FALSE(d.f.editor.Dragging);
         EXPECT_EQ(d.f.editor.EditMode, 0);
         EXPECT_FLOAT_EQ(d.D1().GetAt(1)->Size, 119.2f);
       }},
      {"template: a drag changes nothing", PanelKindTemplate, 0, nullptr, dragMarkerBorder(false, 108, 10),
       [](Driver& d) {
         EXPECT_FLOAT_EQ(d.D1().LowerBoundary, 108);
         EXPECT_FALSE(d.f.editor.Modified);
       }},
      {"template: a double click on a marker edits it", PanelKindTemplate, 0, nullptr,
       [](Driver& d) { d.Press(Frame::MX(114), d.BarY(), ui::MouseButton::Left, 0, true); },
       [](Driver& d) { EXPECT_TRUE(d.Commanded(En_PanelCommand::EditMarker)); }},
      {"template: a double click on a bin does nothing", PanelKindTemplate, 0, nullptr,
       [](Driver& d) { d.Press(Frame::MX(114), kPlotY, ui::MouseButton::Left, 0, true); },
       [](Driver& d) {
         EXPECT_FALSE(d.Commanded(En_PanelCommand::EditAllele) || d.Commanded(En_PanelCommand::EditMarker));
       }},
      {"customised: a double click on a bin edits it", PanelKindCustomized, 0, nullptr,
       [](Driver& d) { d.Press(Frame::MX(114), kPlotY, ui::MouseButton::Left, 0, true); },
       [](Driver& d) {
         EXPECT_TRUE(d.Commanded(En_PanelCommand::EditAllele));
         EXPECT_EQ(d.f.editor.SelectedBin, d.D1().GetAt(1));
       }},
      {"region mode: Ctrl, drag, a region with its bins", PanelKindCustomized, 0, nullptr,
       [](Driver& d) {
         d.Key(ui::Vk::Control, true);
         d.Press(Frame::MX(112), kPlotY, ui::MouseButton::Left, ui::Mod::Ctrl);
         d.Move(Frame::MX(131), kPlotY);
         d.Release(Frame::MX(131), kPlotY);
       },
       [](Driver& d) {
         EXPECT_TRUE(d.f.editor.HasRegion());
         EXPECT_NEAR(d.f.editor.RegionStart, 112, 1e-4);
         EXPECT_NEAR(d.f.editor.RegionEnd, 131, 1e-4);
         EXPECT_EQ(d.f.editor.RegionBins.size(), 3u);  // 114, 118, 130
         bool overlay = false;
         for (const auto& fx : d.effects) overlay |= fx.setOverlay && !fx.overlay.empty();
         EXPECT_TRUE(overlay);  // the band is an overlay, no XOR drawing
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Driver d(r.kind, r.mode);
    if (r.prepare) r.prepare(d);
    d.f.PaintOnMouseGeometry();
    r.run(d);
    r.check(d);
  }
}

TEST(PanelEditMouse, KeysOnlyWhileTheWindowIsActive) {
  Driver d(PanelKindCustomized);
  ui::AppMessage shift;
  shift.kind = ui::MsgKind::KeyDown;
  shift.vk = ui::Vk::Shift;
  EXPECT_FALSE(d.mouse.message(shift, false).titleColor);
  EXPECT_EQ(d.f.editor.EditMode, 0);
  const auto fx = d.mouse.message(shift, true);
  EXPECT_EQ(d.f.editor.EditMode, 1);
  EXPECT_EQ(fx.titleColor, 0xFFu);
  EXPECT_EQ(fx.cancelMouse, true);
}

}  // namespace
