// ClPanelEditorTest.cpp: the panel edit frame's view rules, texts, table, pop-up, painting and
// commands, on a small customised panel.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "editors/headless/ClPanelEditor.h"
#include "editors/headless/PanelEditorFixture.h"
#include "processing/data/ClAlleleData.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using paneltest::Frame;

struct ScopedPrecision {
  int saved = FragConfig.DecimalPrecision;
  explicit ScopedPrecision(int decimals) { FragConfig.DecimalPrecision = decimals; }
  ~ScopedPrecision() { FragConfig.DecimalPrecision = saved; }
};

struct Messages {
  ui::testing::FakeMessages fake;
  ui::Services services;
  std::unique_ptr<ui::ScopedServices> scope;
  Messages() {
    services.messages = &fake;
    scope = std::make_unique<ui::ScopedServices>(services);
  }
};

TEST(PanelEditor, ZoomToTheShownDyesMarkers) {
  Frame f;
  const auto range = f.editor.PanelZoomRange();
  ASSERT_TRUE(range);
  EXPECT_DOUBLE_EQ(range->first, 108 - 15);
  EXPECT_DOUBLE_EQ(range->second, 136 + 15);
  f.editor.ShownDye = 2;  // no marker there: the axis stays
  EXPECT_FALSE(f.editor.PanelZoomRange());
}

TEST(PanelEditor, SelectMarkerByName) {
  struct Row {
    const char* name;
    int dyeCount;
    const char* message;
    bool selected;
    bool dyeChanged;
  } rows[] = {
      {"D1", 4, "", true, false},
      {"D3", 4, "", true, true},
      {"d1", 4, "", false, false},  // exact names only
      {"D5", 4, "The marker cannot be view with 4 color samples!", false, false},
      {"D5", 5, "", true, true},
      {"", 4, "", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + " with " + std::to_string(r.dyeCount));
    Messages m;
    Frame f;
    auto* d5 = new ClLocus("D5", 4, 1);
    paneltest::Bin(*d5, 300, "1");
    f.panel.Loci.Add(d5);
    f.editor.DyeCount = r.dyeCount;
    const auto result = f.editor.SelectMarker(r.name);
    EXPECT_EQ(f.editor.CurrentMarker != nullptr, r.selected);
    EXPECT_EQ(result.dyeChanged, r.dyeChanged);
    EXPECT_EQ(m.fake.calls.empty() ? "" : m.fake.calls[0].text, r.message);
    if (r.selected) {
      EXPECT_EQ(f.editor.SelectedBin, f.editor.CurrentMarker->GetAt(0));
      EXPECT_DOUBLE_EQ(result.range->first, f.editor.CurrentMarker->LowerBoundary - 5);
    } else {
      EXPECT_EQ(f.editor.SelectedBin, nullptr);
    }
  }
}

TEST(PanelEditor, InformationText) {
  ScopedPrecision precision(2);
  Frame f;
  f.panel.n_Ploidy = 4;
  EXPECT_EQ(*f.editor.InfoLines(true), (std::vector<std::string>{"[Panel Name]: Test", "[Ploidy]: 4 - Tetraploid"}));
  EXPECT_FALSE(f.editor.InfoLines(false));  // no current marker: the text stays
  ClLocus* d1 = f.Marker(0);
  d1->PlusAMethod = 1;
  d1->PlusARightRatio = 0.65f;
  f.editor.SelectMarker("D1");
  const std::vector<std::string> expected = {
      "[Maker Title]: D1",
      "[NucleotideRepeats]: 2",
      "[Boundary]: 108.0 - 120.0",
      "[Do Peak Recover]: YES",
      "[Peak Recover Begin Size]: " + FormatFloatFixed(d1->AdjustBegin, 2),
      "[Peak Recover Percentage]: 0.87",
      "[Do PlusA]: YES",
      "[PlusA Method]: Call Right Peak",
      "[Call Right Peak Ratio]: 0.65",
      "[Min Intensity]: 100",
      "[Max Intensity]: 32760",
      "[Do 2bp Filter]: YES",
      "[2bp Left Ratio]: 0.50",
      "[2bp Right Ratio]: 0.70",
  };
  EXPECT_EQ(*f.editor.InfoLines(false), expected);
  d1->PlusAMethod = 5;  // no method line, no ratio line
  EXPECT_EQ(f.editor.InfoLines(false)->size(), expected.size() - 2);
}

TEST(PanelEditor, BinTableRows) {
  ScopedPrecision precision(0);
  Frame f;
  std::snprintf(f.Marker(0)->GetAt(1)->Comments, 32, "%s", "see [HL] here");
  const auto rows = f.editor.TableRows();
  ASSERT_EQ(rows.size(), 5u);  // the shown dye only
  EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"1", "Blue", "D1", "110", "0.5", "0.5", "10", "0", "0.00", "",
                                                     "-1.00", ""}));
  EXPECT_EQ(rows[0].dyeColor, 0xFF0000u);
  EXPECT_FALSE(rows[0].highlight);
  EXPECT_TRUE(rows[1].highlight);  // "[HL]" in the middle of the comment
  EXPECT_FALSE(rows[0].bold);
  f.editor.SelectMarker("D2");
  const auto current = f.editor.TableRows();
  ASSERT_EQ(current.size(), 2u);
  EXPECT_TRUE(current[0].bold);
  EXPECT_EQ(current[0].cells[0], "1");
  f.editor.SelectMarker("D3");
  EXPECT_EQ(f.editor.TableRows()[0].cells[1], "Green");
  EXPECT_EQ(f.editor.TableRows()[0].dyeColor, 0x8000u);
  EXPECT_EQ(PanelDyeTextColor(2), 0x0u);
  f.editor.SetPanel(nullptr);
  EXPECT_TRUE(f.editor.TableRows().empty());
}

TEST(PanelEditor, PopupByKindAndState) {
  struct Row {
    const char* name;
    std::uint8_t kind;
    int state;  // 0 nothing hot, 1 hot marker, 2 region
    bool samples;
    St_PanelPopup expected;
  } rows[] = {
      {"customised, bin selected", PanelKindCustomized, 0, false, {true, true, true, false, false, false, false, false}},
      {"customised, marker", PanelKindCustomized, 1, true, {false, false, false, true, true, false, false, true}},
      {"customised, marker, no samples", PanelKindCustomized, 1, false,
       {false, false, false, true, true, false, false, false}},
      {"customised, region", PanelKindCustomized, 2, true, {false, false, false, false, false, true, true, false}},
      {"project, bin selected", PanelKindProject, 0, true, {}},
      {"project, marker", PanelKindProject, 1, true, {false, false, false, true, false, false, false, true}},
      {"project, region", PanelKindProject, 2, true, {}},
      {"template, marker", PanelKindTemplate, 1, true, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Frame f(r.kind);
    f.editor.SelectedBin = f.Marker(0)->GetAt(0);
    if (r.state == 1) f.editor.HotMarker = f.Marker(0);
    if (r.state == 2) f.editor.RegionRect = {100, 41, 200, 300};
    const St_PanelPopup p = f.editor.Popup(true, r.samples);
    const St_PanelPopup& e = r.expected;
    EXPECT_EQ(p.editAllele, e.editAllele);
    EXPECT_EQ(p.insertAllele, e.insertAllele);
    EXPECT_EQ(p.deleteAllele, e.deleteAllele);
    EXPECT_EQ(p.editMarker, e.editMarker);
    EXPECT_EQ(p.deleteMarker, e.deleteMarker);
    EXPECT_EQ(p.createMarker, e.createMarker);
    EXPECT_EQ(p.deleteAlleles, e.deleteAlleles);
    EXPECT_EQ(p.adjustMarker, e.adjustMarker);
  }
  Frame noPoint;
  EXPECT_FALSE(noPoint.editor.Popup(false, false).insertAllele);
}

TEST(PanelEditDrawing, BinBoxWidths) {
  struct Row {
    const char* name;
    double xmax;  // axis 90..xmax over the mouse geometry's 600 pixels
    float left, right;
    bool extent;
    int width;
  } rows[] = {
      {"0.5 bp at 10 px/bp", 150, 0.5f, 0.5f, false, 5},
      {"0.5 bp under 2 px", 1090, 0.5f, 0.5f, false, 2},
      {"gel extent 1 bp", 150, 0.5f, 0.5f, true, 10},
      {"gel under 4 px", 1090, 0.5f, 0.5f, true, 4},
      {"gel without width", 150, 0.0f, 0.0f, true, 4},
      {"gel wider than the plot", 150, 50.0f, 50.0f, true, 600},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ui::PlotGeometry g = Frame::MouseGeometry();
    g.axes[size_t(ui::AxisId::Bottom)].max = r.xmax;
    const ui::IRect box = PanelBinBox(g, 120, r.left, r.right, r.extent);
    EXPECT_EQ(box.width(), r.width);
    EXPECT_EQ(box.top, 41);
    EXPECT_EQ(box.bottom, 340);
  }
}

TEST(PanelEditDrawing, BoxesLabelsAndMargin) {
  ScopedPrecision precision(1);
  Frame f;
  const ui::DisplayList& list = f.Paint();
  ASSERT_EQ(f.editor.BinBoxes.size(), 5u);
  ASSERT_EQ(f.editor.MarkerBoxes.size(), 2u);
  EXPECT_EQ(f.editor.MarkerBoxes[0].locus, f.Marker(0));
  std::vector<std::string> labels;
  for (const auto& t : list.texts())
    if (t.at.y > f.G().plot.bottom) labels.push_back(t.text);
  // The bin without a label shows its default size.
  EXPECT_EQ(labels, (std::vector<std::string>{"10", "11", "12", "130.0", "B"}));
  EXPECT_EQ(f.chart.margin(ui::Side::Bottom).value, 2000.0 / 400);
  // A current marker leaves the others' boxes inactive.
  f.editor.SelectMarker("D2");
  f.Paint();
  EXPECT_FALSE(f.editor.BinBoxes[0].active);
  EXPECT_TRUE(f.editor.BinBoxes[3].active);
  EXPECT_FALSE(f.editor.MarkerBoxes[0].active);
}

TEST(PanelEditDrawing, BinLabelsNeverOverlap) {
  // Zoomed out, the labels of neighbouring bins ran together ("1112131415"); a label that would
  // touch its neighbour stands beside its bin, or goes a row down, and the margin grows with the
  // rows. Every bin in view is labelled or marked.
  struct Row {
    const char* name;
    double xmax;  // axis 90..xmax on the 800-pixel chart
    int rows;
    bool atLeast;
  } rows[] = {
      {"bins 4 bp apart at 12 px/bp: one row", 150, 1, false},
      {"at 3 px/bp the neighbours stand aside in one row", 330, 1, false},
      {"at 1.2 px/bp the labels take more rows", 690, 2, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ScopedPrecision precision(1);
    Frame f;
    f.chart.bottomAxis().setRange(90, r.xmax);
    const ui::DisplayList& list = f.Paint();
    const int bottom = f.G().plot.bottom;
    std::vector<ui::DRect> boxes;
    for (const ui::DisplayItem& item : list.items())
      if (auto* rect = std::get_if<ui::dl::Rect>(&item))
        if (rect->r.top >= bottom) boxes.push_back(rect->r);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.size(), f.editor.LabelBoxes.size());
    double lowest = 0;
    std::set<double> tops;
    for (size_t i = 0; i < boxes.size(); ++i) {
      lowest = std::max(lowest, boxes[i].bottom);
      tops.insert(boxes[i].top);
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const ui::DRect& a = boxes[i];
        const ui::DRect& b = boxes[j];
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) << i << " over " << j;
      }
    }
    size_t inView = 0;
    for (ClLocus* marker : f.panel.Loci.GetVector())
      if (marker->DyeIndex == f.editor.ShownDye)
        for (St_Allele* bin : marker->GetVector())
          if (bin->Size >= 90 && bin->Size <= r.xmax) ++inView;
    EXPECT_EQ(f.editor.LabelBoxes.size() + f.editor.UnlabelledBins.size(), inView);
    if (r.atLeast)
      EXPECT_GE(int(tops.size()), r.rows);
    else
      EXPECT_EQ(int(tops.size()), r.rows);
    EXPECT_GE(f.chart.margin(ui::Side::Bottom).value * 400 / 100, lowest - bottom + 2) << "room for every row";
  }
}

TEST(PanelEditDrawing, RegionHatch) {
  ui::DisplayList list;
  DrawRegionHatch(list, {100, 40, 120, 60}, 0xFFFF00);
  int lines = 0;
  for (const auto& item : list.items())
    if (std::holds_alternative<ui::dl::Line>(item)) ++lines;
  EXPECT_EQ(lines, 10);  // 4 pixels apart over 20 + 20
  ASSERT_TRUE(std::holds_alternative<ui::dl::SetPen>(list.items()[0]));
  EXPECT_EQ(std::get<ui::dl::SetPen>(list.items()[0]).color, ui::Color::fromTColor(0xFFFF00));
}

TEST(PanelEditor, Deletions) {
  {
    SCOPED_TRACE("the current marker's last bin");
    Frame f;
    f.editor.SelectMarker("D3");
    f.editor.DeleteBin(f.Marker(2)->GetAt(0));
    EXPECT_EQ(f.editor.CurrentMarker, nullptr);
    EXPECT_EQ(f.panel.Loci.GetCount(), 2);
    EXPECT_TRUE(f.editor.Modified);
  }
  {
    SCOPED_TRACE("a marker");
    Frame f;
    f.editor.SelectMarker("D1");
    f.editor.DeleteMarker(f.Marker(0));
    EXPECT_EQ(f.editor.CurrentMarker, nullptr);
    EXPECT_EQ(f.editor.SelectedBin, nullptr);
    EXPECT_STREQ(f.Marker(0)->MarkerTitle, "D2");
  }
  {
    SCOPED_TRACE("the region's bins");
    Frame f;
    f.editor.RegionBins = f.editor.BinsInRange(113, 135);
    ASSERT_EQ(f.editor.RegionBins.size(), 4u);
    f.editor.DeleteRegionBins();
    EXPECT_EQ(f.Marker(0)->GetCount(), 1);
    EXPECT_STREQ(f.Marker(1)->MarkerTitle, "D3");  // D2 emptied and gone
  }
}

TEST(PanelEditor, TemplateMarkers) {
  Frame f;
  ClLocus overlapping("X1", 0, 1);
  paneltest::Bin(overlapping, 125, "1");
  overlapping.LowerBoundary = 123;
  overlapping.UpperBoundary = 128.5f;  // into D2 (128..136)
  EXPECT_FALSE(f.editor.InsertTemplateMarker(overlapping));
  ClLocus other = overlapping;
  other.DyeIndex = 2;  // another dye: no overlap
  std::snprintf(other.GetAt(0)->Comments, 32, "%s", "kept");
  ASSERT_TRUE(f.editor.InsertTemplateMarker(other));
  ClLocus* inserted = f.panel.FindLocus("X1", 2);
  ASSERT_TRUE(inserted);
  EXPECT_STREQ(inserted->GetAt(0)->Comments, "kept");
  EXPECT_FLOAT_EQ(inserted->LowerBoundary, 123);
  ClLocus byName("x1", 0, 1);
  EXPECT_TRUE(f.editor.RemoveMarkerByName(byName));
  EXPECT_FALSE(f.panel.FindLocus("X1", -1));
}

TEST(PanelEditor, MarkersInRange) {
  Frame f;
  f.Paint();
  struct Row {
    float start, end;
    int count;
  } rows[] = {{90, 108, 0}, {90, 108.1f, 1}, {120, 128, 0}, {119, 129, 2}, {137, 150, 0}};
  for (const Row& r : rows) {
    std::vector<ClLocus*> list;
    EXPECT_EQ(f.editor.FindMarkersInRange(list, r.start, r.end), r.count) << r.start << ".." << r.end;
  }
}

TEST(PanelEditor, CreateMarkerFromRegion) {
  ClAlleleData empty;
  ClMatrix<float> traces(4, 100);
  St_PanelOverlay overlay;
  overlay.mean = &traces;
  overlay.max = &traces;
  struct Row {
    const char* name;
    bool samples;
    float start, end;
    std::vector<std::string> names;  // the dialog's answers; empty: Cancel
    std::vector<std::string> messages;
    int dialogs;
  } rows[] = {
      {"no samples", false, 140, 150, {"M"}, {"No samples selected!"}, 0},
      {"inside a marker", true, 118, 125, {"M"}, {"Cannot create a maker in another one!"}, 0},
      {"cancelled", true, 140, 150, {}, {}, 1},
      {"name of another dye's marker", true, 140, 150, {"d3", "M"}, {"Marker 'd3' already exists!"}, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Messages m;
    Frame f;
    f.Paint();
    overlay.samples = r.samples ? BinSamples{&empty} : BinSamples{};
    f.editor.RegionRect = {100, 41, 200, 300};
    f.editor.RegionStart = r.start;
    f.editor.RegionEnd = r.end;
    St_MarkerCreateOptions options;
    int dialogs = 0;
    std::string proposed;
    const bool made = f.editor.CreateMarkerFromRegion(overlay, options, [&](std::string& name, St_MarkerCreateOptions& o, int) {
      if (dialogs == 0) proposed = name;
      EXPECT_FLOAT_EQ(o.LowerBoundary, r.start);
      if (dialogs >= int(r.names.size())) {
        ++dialogs;
        return false;
      }
      name = r.names[size_t(dialogs++)];
      return true;
    });
    EXPECT_FALSE(made);  // no peaks in the traces: the bins cannot be built
    EXPECT_EQ(dialogs, r.dialogs);
    if (dialogs) {
      EXPECT_EQ(proposed, "Blue_NEW");
    }
    std::vector<std::string> texts;
    for (const auto& call : m.fake.calls) texts.push_back(call.text);
    EXPECT_EQ(texts, r.messages);
    if (!m.fake.calls.empty() && r.messages[0].rfind("Cannot", 0) == 0) {
      EXPECT_EQ(m.fake.calls[0].caption, "Inform");
    }
    EXPECT_EQ(f.panel.Loci.GetCount(), 3);  // a failed bin building leaves no new marker
    EXPECT_FALSE(f.editor.HasRegion());
  }
}

}  // namespace

TEST(PanelTableColumns, EachColumnAsWideAsItsTitleAndCells) {
  // 6 pixels a character, as the fixed metrics of the other tests.
  const auto measure = [](const std::string& text) { return 6.0 * double(text.size()); };
  St_PanelBinRow row;
  row.cells.assign(kPanelTableColumns, "");
  row.cells[2] = "D19S433";
  row.cells[11] = std::string(80, 'x');  // a comment longer than any column may be
  const std::vector<int> widths = PanelTableColumnWidths({row}, measure);
  ASSERT_EQ(widths.size(), size_t(kPanelTableColumns));
  struct Row {
    int column;
    int expected;
    const char* why;
  };
  const Row rows[] = {
      {0, 30, "\"No.\" fits the designed width"},
      {2, 90, "a short marker keeps the designed width"},
      {9, 19 * 6 + 8, "\"Chromosome Position\" whole"},
      {10, 23 * 6 + 8, "\"Recombination Frequency\" whole"},
      {11, 320, "a long comment stops at the limit"},
  };
  for (const Row& r : rows) EXPECT_EQ(widths[size_t(r.column)], r.expected) << r.why;
}
