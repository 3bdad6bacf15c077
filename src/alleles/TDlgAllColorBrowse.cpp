// TDlgAllColorBrowse.cpp: the all-colour browser's form, layout, sample stepping, keys,
// buttons and the mouse cross.
#include "alleles/TDlgAllColorBrowse.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/headless/AllColorBrowseRules.h"
#include "charts/ClChartController.h"
#include "charts/ClTableChartController.h"
#include "charts/SampleToolBarImages.h"
#include "charts/TSampleChartFrame.h"
#include "core/ClFragConfig.h"
#include "core/RunCursorSetup.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/St_Peak.h"
#include "ui/core/app_message.h"
#include "ui/core/display_list.h"
#include "ui/core/key_preview.h"
#include "ui/core/reentry_guard.h"
#include "ui/core/services.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/qt_convert.h"

namespace {

constexpr const char* kSection = "AllColorView";
// The least number of flags LoadCurrentSample passes to a chart; samples with more dyes raise it.
constexpr int kShownDyeFlags = kDyeCount;
// Where the allele charts look for weak markers to magnify (data columns).
constexpr int kMarkerScanEnd = 10000;

// Keys arrive by two routes: the dispatcher calls OnAppMessage, the key preview calls FormKeyDown.
// Both constants are used again to unregister in the destructor.
auto* const kMessageHandler = &AppMsgManager::Method<TDlgAllColorBrowse, &TDlgAllColorBrowse::OnAppMessage>;
auto* const kPreviewHandler = &AppMsgManager::Method<TDlgAllColorBrowse, &TDlgAllColorBrowse::FormKeyDown>;

// The three toggles as the last browser of the run left them.
struct St_BrowseToggles {
  bool ShowBins = false;
  bool MouseCross = false;
  bool ScaleMarker = false;
};
// Kept in memory for the run only, while the dye entries are written to FragConfig.
St_BrowseToggles& RememberedToggles() {
  static St_BrowseToggles toggles;
  return toggles;
}

// Empty until SetPrintCommand is called. The constructor reads it to enable btnPrint, so a command
// set later does not enable the button of a browser already built.
TDlgAllColorBrowse::PrintCommand& printCommand() {
  static TDlgAllColorBrowse::PrintCommand command;
  return command;
}

// The setting is stored under the dye's name, not its number: a dye named Blue gives
// IsShowDye_Blue.
std::string DyeKey(int dye) { return std::string("IsShowDye_") + DyeColorName(dye); }

namespace img {
constexpr int ShowDye = 0;  // the dyes follow at 1 .. kDyeCount
constexpr int ZoomIn = SampleToolBarImage::ZoomIn;
constexpr int ZoomOut = SampleToolBarImage::ZoomOut;
// These four indexes follow the order in which AddBrowseImages adds the drawn glyphs. A glyph
// added or moved there needs the same change here.
constexpr int MouseCross = ZoomOut + 1;
constexpr int ShowBins = ZoomOut + 2;
constexpr int ScaleMarker = ZoomOut + 3;
constexpr int Print = ZoomOut + 4;
}  // namespace img

const ui::Color kInk = ui::Color::rgb(0x20, 0x20, 0x40);

ui::DisplayList CrossGlyph() {
  ui::DisplayList d;
  d.setPen(kInk, 1, ui::PenStyle::Dot);
  d.line(8, 1, 8, 16);
  d.line(1, 8, 16, 8);
  return d;
}

ui::DisplayList BinsGlyph() {
  ui::DisplayList d;
  d.setPen(ui::Color::rgb(0x80, 0x80, 0x80));
  d.setBrush(ui::Color::rgb(0xC0, 0xC0, 0xC0));
  // Three bars, at 2 to 5, 7 to 10 and 12 to 15.
  for (int x : {2, 7, 12}) d.rectangle({double(x), 3, double(x + 3), 15});
  return d;
}

ui::DisplayList ScaleGlyph() {
  ui::DisplayList d;
  d.setPen(kInk, 1);
  d.line(3, 2, 3, 15);
  d.line(1, 4, 3, 2);
  d.line(5, 4, 3, 2);
  d.setPen(ui::Color::rgb(0x00, 0x40, 0xC0), 1);
  d.polyline({{6, 14}, {9, 13}, {11, 4}, {13, 13}, {15, 14}});
  return d;
}

ui::DisplayList PrintGlyph() {
  ui::DisplayList d;
  d.setPen(kInk, 1);
  d.setBrush(ui::Color::rgb(0xFF, 0xFF, 0xFF));
  // Painted from back to front: each later rectangle covers part of the one before.
  d.rectangle({4, 1, 12, 7});
  d.setBrush(ui::Color::rgb(0xC0, 0xC0, 0xC0));
  d.rectangle({1, 6, 15, 12});
  d.setBrush(ui::Color::rgb(0xFF, 0xFF, 0xFF));
  d.rectangle({4, 10, 12, 15});
  return d;
}

void AddBrowseImages(ClImageList& list) {
  ClImageList sample;
  AddSampleToolBarImages(sample);
  // Copied from 0 through ZoomOut inclusive, so the shared images keep their indexes and the first
  // drawn glyph lands at ZoomOut + 1.
  for (int i = 0; i <= SampleToolBarImage::ZoomOut; ++i) list.Add(sample.Image(i));
  list.AddDrawn(CrossGlyph());
  list.AddDrawn(BinsGlyph());
  list.AddDrawn(ScaleGlyph());
  list.AddDrawn(PrintGlyph());
}

}  // namespace

void TDlgAllColorBrowse::SetPrintCommand(PrintCommand command) { printCommand() = std::move(command); }

// Builds the form without charts; those need the dye count of a sample and come with SetSamples.
// The toggles are restored before the signals are connected.
TDlgAllColorBrowse::TDlgAllColorBrowse(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgAllColorBrowse");
  setWindowTitle("All Color Browser");
  resize(857, 701);
  AddBrowseImages(ImageList1);

  Panel3 = new QFrame(this);
  Panel3->setObjectName("Panel3");
  Panel3->setFixedHeight(28);
  Panel3->setFrameShape(QFrame::Panel);
  Panel3->setFrameShadow(QFrame::Raised);
  Splitter1 = new QSplitter(Qt::Horizontal, Panel3);
  Splitter1->setObjectName("Splitter1");
  Panel4 = new QFrame(Splitter1);
  Panel4->setObjectName("Panel4");
  ToolBar1 = new QToolBar(Panel4);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setIconSize(QSize(16, 16));
  auto* toolRow = new QHBoxLayout(Panel4);
  toolRow->setContentsMargins(0, 0, 0, 0);
  toolRow->addWidget(ToolBar1);
  Panel5 = new QFrame(Splitter1);
  Panel5->setObjectName("Panel5");
  cbSamples = new QComboBox(Panel5);
  cbSamples->setObjectName("cbSamples");
  cbSamples->setMaxVisibleItems(15);
  auto* comboRow = new QHBoxLayout(Panel5);
  comboRow->setContentsMargins(2, 0, 2, 0);
  comboRow->addWidget(cbSamples);
  Splitter1->addWidget(Panel4);
  Splitter1->addWidget(Panel5);
  // The two parts add up to the form's initial width: 487 + 370 = 857.
  Splitter1->setSizes({487, 857 - 487});
  auto* topRow = new QHBoxLayout(Panel3);
  topRow->setContentsMargins(1, 1, 1, 1);
  topRow->addWidget(Splitter1);

  popShowColor = new QMenu(this);
  popShowColor->setObjectName("popShowColor");
  // Makes one tool button from an image index; the hint serves as text and tool tip. The action
  // belongs to the tool bar.
  auto button = [this](const char* name, const char* hint, int image) {
    QAction* a = ToolBar1->addAction(ImageList1.Icon(image), hint);
    a->setObjectName(name);
    a->setToolTip(hint);
    if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(a))) b->setFixedWidth(24);
    return a;
  };
  tbShowDye = button("tbShowDye", "Show Dye", img::ShowDye);
  tbShowDye->setMenu(popShowColor);
  if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(tbShowDye))) {
    // The menu opens on the press itself, and no handler is connected to this action. The width
    // set by the helper is raised from 24 to 36.
    b->setPopupMode(QToolButton::InstantPopup);
    b->setFixedWidth(36);
  }
  ToolBar1->addSeparator();
  btnZoomIn = button("btnZoomIn", "Zoom In", img::ZoomIn);
  btnZoomOut = button("btnZoomOut", "Zoom Out", img::ZoomOut);
  ToolBar1->addSeparator();
  btnMouseCross = button("btnMouseCross", "Show Mouse Cross Lines", img::MouseCross);
  btnShowBins = button("btnShowBins", "Show Bin Ranges", img::ShowBins);
  btnScaleMarker = button("btnScaleMarker", "Auto Scale Markers", img::ScaleMarker);
  for (QAction* a : {btnMouseCross, btnShowBins, btnScaleMarker}) a->setCheckable(true);
  ToolBar1->addSeparator();
  tbnShowPeakTable = button("tbnShowPeakTable", "", img::ShowDye);
  tbnShowPeakTable->setVisible(false);
  ToolBar1->addSeparator();
  btnPrint = button("btnPrint", "Print", img::Print);
  auto* Panel6 = new QWidget(ToolBar1);
  Panel6->setObjectName("Panel6");
  cbOnlyShowFlaggedSamples = new QCheckBox("Only Show Flagged Samples", Panel6);
  cbOnlyShowFlaggedSamples->setObjectName("cbOnlyShowFlaggedSamples");
  cbOnlyShowFlaggedSamples->setVisible(false);
  ToolBar1->addWidget(Panel6);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  pnlCharts = new QWidget(Panel1);
  pnlCharts->setObjectName("pnlCharts");
  // The charts in this panel are placed by Relayout and not by a Qt layout, so eventFilter has to
  // see each resize of the panel.
  pnlCharts->installEventFilter(this);
  ScrollBar2 = new QScrollBar(Qt::Horizontal, Panel1);
  ScrollBar2->setObjectName("ScrollBar2");
  ScrollBar2->setVisible(false);
  auto* chartColumn = new QVBoxLayout(Panel1);
  chartColumn->setContentsMargins(0, 0, 0, 0);
  chartColumn->setSpacing(0);
  chartColumn->addWidget(pnlCharts, 1);
  chartColumn->addWidget(ScrollBar2);
  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedWidth(16);
  ScrollBar1 = new QScrollBar(Qt::Vertical, Panel2);
  ScrollBar1->setObjectName("ScrollBar1");
  // One position only until SetCurrentSample sets the range to the list.
  ScrollBar1->setRange(0, 0);
  auto* scrollColumn = new QVBoxLayout(Panel2);
  scrollColumn->setContentsMargins(0, 0, 0, 0);
  scrollColumn->addWidget(ScrollBar1);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(Panel1, 1);
  body->addWidget(Panel2);
  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  form->addWidget(Panel3);
  form->addLayout(body, 1);

  const St_BrowseToggles& toggles = RememberedToggles();
  btnShowBins->setChecked(toggles.ShowBins);
  btnMouseCross->setChecked(toggles.MouseCross);
  btnScaleMarker->setChecked(toggles.ScaleMarker);
  // setChecked does not emit triggered, so these handlers are called by hand to set the hints.
  // btnScaleMarker needs no call: LoadCurrentSample reads its check mark when a sample is loaded.
  btnShowBinsClick();
  btnMouseCrossClick();
  btnPrint->setEnabled(bool(printCommand()));

  // currentIndexChanged and valueChanged also fire on changes made by code, which is why the
  // methods that set these two controls block their signals.
  connect(cbSamples, &QComboBox::currentIndexChanged, this, [this](int index) { cbSamplesChange(index); });
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
  connect(btnZoomIn, &QAction::triggered, this, [this] { btnZoomInClick(); });
  connect(btnZoomOut, &QAction::triggered, this, [this] { btnZoomOutClick(); });
  connect(btnMouseCross, &QAction::triggered, this, [this] { btnMouseCrossClick(); });
  connect(btnShowBins, &QAction::triggered, this, [this] { btnShowBinsClick(); });
  connect(btnScaleMarker, &QAction::triggered, this, [this] { btnScaleMarkerClick(); });
  connect(btnPrint, &QAction::triggered, this, [this] { btnPrintClick(); });

  AppMsgManager::Register(this, kMessageHandler, this);
  ui::KeyPreview::Register(static_cast<const QWidget*>(this), kPreviewHandler, this);
}

// The handlers go first, so no key reaches a dialog being torn down. The check marks are read
// here, while the actions still exist; Qt deletes the child objects only after this body.
TDlgAllColorBrowse::~TDlgAllColorBrowse() {
  ui::KeyPreview::Unregister(static_cast<const QWidget*>(this), kPreviewHandler, this);
  AppMsgManager::Unregister(this, kMessageHandler, this);
  St_BrowseToggles& toggles = RememberedToggles();
  toggles.ShowBins = btnShowBins->isChecked();
  toggles.MouseCross = btnMouseCross->isChecked();
  toggles.ScaleMarker = btnScaleMarker->isChecked();
  // Only entries that were created are written, so a dye the samples did not have keeps its stored
  // setting.
  for (int d = 0; d < kDyeEntries; ++d)
    if (m_DyeEntries[d]) FragConfig.WriteBool(kSection, DyeKey(d), m_DyeEntries[d]->isChecked());
  // The charts go before their controller, so none is left pointing at a deleted one.
  m_Charts.clear();
  m_Controller.reset();
}

// Builds one chart for each dye of the first sample; that count holds for the whole list. Returns
// false, with no charts, for an empty list, a null first sample or one without dyes. Only the
// pointers are copied, so the samples must stay alive while the browser uses them. The selectors
// are filled by SetCurrentSample, which has to follow.
bool TDlgAllColorBrowse::SetSamples(int dataKind, const std::vector<ClSample*>& samples) {
  m_Charts.clear();
  m_ChartRects.clear();
  // Without this reset ShowSampleInCharts could take the same sample for already shown and leave
  // the new charts empty.
  m_CurrentSample = nullptr;
  m_DataKind = dataKind;
  m_Samples = samples;
  if (samples.empty() || !samples.front() || samples.front()->GetDyeCount() < 1) return false;
  m_DyeCount = samples.front()->GetDyeCount();
  // Kind 0 gets the plain controller and sample charts, any other kind the table controller and
  // allele charts; CreateChartFrame makes the same choice.
  if (dataKind != 0)
    m_Controller = std::make_unique<ClTableChartController>();
  else
    m_Controller = std::make_unique<ClChartController>();
  // Each chart shows a dye of its own, set in LoadCurrentSample, so one set of dye flags for all
  // charts must not be applied.
  m_Controller->SetApplyDyeFlags(false);

  for (QAction*& entry : m_DyeEntries) {
    // Deleting an action also takes it out of the menu, so a second call does not leave old
    // entries beside the new ones.
    delete entry;
    entry = nullptr;
  }
  // A dye past the last entry still gets a chart below, but has no menu item to show it.
  const int entries = std::min(m_DyeCount, kDyeEntries);
  for (int d = 0; d < entries; ++d) {
    // Image 0 is the tool button's own, so dye 0 takes image 1, dye 1 image 2 and so on.
    auto* entry = new QAction(ImageList1.Icon(d + 1), ui::toQString(DyeColorName(d)), this);
    entry->setObjectName(QString("miDye%1").arg(d));
    entry->setCheckable(true);
    // A dye with no stored setting starts as shown.
    entry->setChecked(FragConfig.ReadBool(kSection, DyeKey(d), true));
    entry->setData(d);
    connect(entry, &QAction::triggered, this, [this, entry] {
      // The click already flipped the check mark; the handler flips it as from code.
      entry->setChecked(!entry->isChecked());
      ToggleMenuOption(entry);
    });
    popShowColor->addAction(entry);
    m_DyeEntries[d] = entry;
  }
  // The position in m_Charts is the dye number. Relayout and LoadCurrentSample rely on it, so
  // charts must be added in dye order with none left out.
  for (int d = 0; d < m_DyeCount; ++d) {
    TParentChartFrame* chart = CreateChartFrame();
    m_Charts.emplace_back(chart);
    chart->setObjectName(QString());
    if (auto* sampleChart = dynamic_cast<TSampleChartFrame*>(chart)) sampleChart->ShowTitle(false);
    // Lets eventFilter notice the pointer leaving this chart.
    if (ui::ChartHost* host = chart->ChartControl()) host->installEventFilter(this);
    m_Controller->AddChart(chart);
  }
  Relayout();
  return true;
}

// The panel is the Qt parent, but m_Charts decides when a chart goes: it is cleared before the
// dialog's children are deleted. The kind has to be set before this is called.
TParentChartFrame* TDlgAllColorBrowse::CreateChartFrame() {
  if (m_DataKind != 0) {
    auto* chart = new TAlleleChartFrame(pnlCharts);
    chart->SetViewMode(0);
    return chart;
  }
  return new TSampleChartFrame(pnlCharts, 0);
}

// Fills both selectors from the sample list and shows the given sample. A null or unlisted sample
// falls back to position 0. False only when there are no samples.
bool TDlgAllColorBrowse::SetCurrentSample(ClSample* sample) {
  if (m_Samples.empty()) return false;
  m_ListedSamples = m_Samples;
  int position = SamplePosition(sample);
  if (position < 0) position = 0;
  {
    // Clearing and filling the box changes its index, which would otherwise load samples while the
    // list is half built.
    const QSignalBlocker comboBlocker(cbSamples);
    const QSignalBlocker scrollBlocker(ScrollBar1);
    cbSamples->clear();
    for (ClSample* s : m_ListedSamples) cbSamples->addItem(ui::toQString(s->GetFileName()));
    cbSamples->setCurrentIndex(position);
    // The scroll value is an index into m_ListedSamples: 12 samples give 0 to 11.
    ScrollBar1->setRange(0, int(m_ListedSamples.size()) - 1);
    ScrollBar1->setValue(position);
  }
  // An unlisted sample would leave the selectors showing another one: the listed one is shown.
  ShowSampleInCharts(ListedSample(position), ScrollBar1);
  // Done when the browser is given its sample. The selectors and keys do not pass through here
  // when they step to another one.
  if (m_Controller) m_Controller->UndoZoomAll(nullptr);
  for (QAction* a : {btnPrint, btnShowBins, btnScaleMarker}) a->setVisible(m_DataKind > 0);
  // The constructor applied the remembered state when no charts existed; now it reaches them.
  btnShowBinsClick();
  return true;
}

// Flips the mark itself, so it works when called from code. For a click on a shown dye the mark
// goes off by Qt, on again in the connected lambda and off here.
void TDlgAllColorBrowse::ToggleMenuOption(QAction* entry) {
  if (!entry) return;
  entry->setChecked(!entry->isChecked());
  Relayout();
}

// Hides the charts whose dye is off or has no entry, then stacks the others from the top over the
// full width. It runs after a resize, a dye toggle and a new set of samples.
void TDlgAllColorBrowse::Relayout() {
  std::vector<TParentChartFrame*> visible;
  for (int d = 0; d < int(m_Charts.size()); ++d) {
    TParentChartFrame* chart = m_Charts[size_t(d)].get();
    if (d < kDyeEntries && m_DyeEntries[d] && m_DyeEntries[d]->isChecked())
      visible.push_back(chart);
    else
      chart->setVisible(false);
  }
  // One height is needed for each visible chart, as the loop below indexes both lists alike.
  // Heights of 200, 200 and 150 put the charts at 0, 200 and 400.
  const std::vector<int> heights = AllColorChartHeights(int(visible.size()), pnlCharts->height());
  m_ChartRects.clear();
  int top = 0;
  for (size_t i = 0; i < visible.size(); ++i) {
    TParentChartFrame* chart = visible[i];
    chart->setGeometry(0, top, pnlCharts->width(), heights[i]);
    // An unshown frame gets no resize event: its chart model takes the size here.
    chart->Chart.setSize(pnlCharts->width(), heights[i]);
    chart->setVisible(true);
    chart->SetCursorCross(btnMouseCross->isChecked());
    // Read after setSize, so it fits the new size. The plot is relative to its chart, and adding
    // top turns it into panel coordinates: 10 to 180 in a chart at 200 becomes 210 to 380.
    ui::IRect plot = chart->Chart.geometry().plot;
    m_ChartRects.push_back({plot.left, plot.top + top, plot.right, plot.bottom + top});
    top += heights[i];
  }
}

// The first match counts if a sample is listed twice; -1 stands for null or not listed.
int TDlgAllColorBrowse::SamplePosition(const ClSample* sample) const {
  if (!sample) return -1;
  const auto it = std::find(m_ListedSamples.begin(), m_ListedSamples.end(), sample);
  return it == m_ListedSamples.end() ? -1 : int(it - m_ListedSamples.begin());
}

// Null for an index outside the list, such as the -1 of a combo box without a selection; the
// change handlers then do nothing.
ClSample* TDlgAllColorBrowse::ListedSample(int index) const {
  return index >= 0 && index < int(m_ListedSamples.size()) ? m_ListedSamples[size_t(index)] : nullptr;
}

// The one way from a selector to the charts: loads the sample, then brings the other selector, the
// title and the hint into line. The source is the control that moved, and its position is copied
// rather than searched for.
void TDlgAllColorBrowse::ShowSampleInCharts(ClSample* sample, const QObject* source) {
  // Showing the same sample again costs nothing. Null is let through, so that the charts are
  // emptied; the selectors and the title then stay as they are.
  if (sample && sample == m_CurrentSample) return;
  m_CurrentSample = sample;
  LoadCurrentSample();
  if (!sample) return;
  {
    const QSignalBlocker comboBlocker(cbSamples);
    const QSignalBlocker scrollBlocker(ScrollBar1);
    // Copying the index keeps the selectors together even for a sample listed twice, where a
    // search would give the first place.
    if (source == ScrollBar1) {
      cbSamples->setCurrentIndex(ScrollBar1->value());
    } else if (source == cbSamples) {
      ScrollBar1->setValue(cbSamples->currentIndex());
    } else {
      const int position = SamplePosition(sample);
      // The combo box takes -1 as no selection, but the scroll bar starts at 0, so only its value
      // is raised.
      cbSamples->setCurrentIndex(position);
      ScrollBar1->setValue(std::max(position, 0));
    }
  }
  const std::string name = sample->GetFileName();
  setWindowTitle(ui::toQString("All Color Browser - " + name));
  // Comes after the selectors are matched, because the hint is made from the scroll bar's
  // position.
  ScrollBar1->setToolTip(ui::toQString(AllColorScrollHint(ScrollBar1->value(), ScrollBar1->maximum(), name)));
}

// Gives every chart, hidden ones included, the current sample, so a dye switched on later needs
// only Relayout. It has no test for a repeated sample and can be called to load the same one
// again.
void TDlgAllColorBrowse::LoadCurrentSample() {
  if (!m_Controller) return;
  __RunCursorSetup cursor;
  ++m_LoadCount;
  // Dyes past the dye table get flags of their own, so their charts are not left empty.
  const int flagCount = std::max(kShownDyeFlags, std::min(m_DyeCount, TParentChartFrame::kDyeSlots));
  for (int d = 0; d < int(m_Charts.size()); ++d) {
    TParentChartFrame* chart = m_Charts[size_t(d)].get();
    chart->SetDataItem(m_CurrentSample);
    m_Controller->InitChart(chart);
    // Fresh for each chart and true only at its own dye: chart 2 gets flag 2 and no other. A dye
    // past the last slot gets no flag, which keeps the write inside the array.
    bool flags[TParentChartFrame::kDyeSlots] = {};
    if (d < TParentChartFrame::kDyeSlots) flags[d] = true;
    chart->ApplyDyeVisibility(flags, flagCount, true);
    auto* allele = dynamic_cast<TAlleleChartFrame*>(chart);
    // Runs after the sample and the dye are set, since the scan is made for dye d of the loaded
    // data. The Y axis is scaled after the markers.
    if (allele && m_DataKind > 0 && btnScaleMarker->isChecked()) {
      allele->AutoScaleMarkers(0, kMarkerScanEnd, d);
      allele->AutoScaleY();
    }
  }
  // The first chart not hidden becomes the active one, where the arrow keys start. isHidden is
  // used because isVisible is false for every chart until the dialog itself is on screen.
  for (const auto& chart : m_Charts)
    if (!chart->isHidden()) {
      m_Controller->SetActiveChart(chart.get());
      break;
    }
}

void TDlgAllColorBrowse::cbSamplesChange(int index) {
  // The guard is shared with ScrollBar1Change: a change that arrives while another is being
  // handled is dropped, so the two selectors cannot drive each other in a circle.
  ui::ReentryGuard guard(m_Selecting);
  if (!guard) return;
  if (ClSample* sample = ListedSample(index)) ShowSampleInCharts(sample, cbSamples);
}

void TDlgAllColorBrowse::ScrollBar1Change() {
  ui::ReentryGuard guard(m_Selecting);
  if (!guard) return;
  if (ClSample* sample = ListedSample(ScrollBar1->value())) ShowSampleInCharts(sample, ScrollBar1);
}

// Moves the scroll bar silently and then calls its handler once, so a step loads one sample one
// time.
void TDlgAllColorBrowse::StepTo(int position) {
  {
    const QSignalBlocker blocker(ScrollBar1);
    ScrollBar1->setValue(position);
  }
  ScrollBar1Change();
}

// Sees the keys ahead of the focused control. It keeps m_CtrlHeld up to date for OnAppMessage and
// steps through the samples with the keys AllColorKeyPosition knows.
void TDlgAllColorBrowse::FormKeyDown(AppMessage& message, bool& handled) {
  if (message.kind == ui::MsgKind::KeyUp) {
    if (message.vk == ui::Vk::Control) m_CtrlHeld = false;
    return;
  }
  if (message.kind != ui::MsgKind::KeyDown || m_ListedSamples.empty()) return;
  if (message.vk == ui::Vk::Control) {
    m_CtrlHeld = true;
    // Applies the scroll bar's position again; if that sample is already shown, ShowSampleInCharts
    // returns at once.
    ScrollBar1Change();
    return;
  }
  const int position = AllColorKeyPosition(message.vk, ScrollBar1->value(), ScrollBar1->maximum());
  // A negative position means that the key is not one for stepping; it stays unhandled and goes on
  // to the other handlers.
  if (position < 0) return;
  StepTo(position);
  // Taken here: the focused combo box or scroll bar would step once more on the same key.
  handled = true;
}

// Handles the arrows for this dialog's window. Up and Down change the active chart, or the sample
// while Ctrl is held; Left and Right walk through the peaks. Other keys go to the active allele
// chart.
void TDlgAllColorBrowse::OnAppMessage(AppMessage& message, bool& handled) {
  if (message.kind != ui::MsgKind::KeyDown || message.window != static_cast<const QWidget*>(this)) return;
  if (!m_Controller) return;
  // Looked up anew at each call, because the active chart changes in between. The result is null
  // for the plain charts of kind 0.
  auto activeAllele = [this] { return dynamic_cast<TAlleleChartFrame*>(m_Controller->GetRelativeChart(0, true)); };
  TAlleleChartFrame* active = activeAllele();
  const int vk = message.vk;
  if (vk == ui::Vk::Up || vk == ui::Vk::Down) {
    const bool up = vk == ui::Vk::Up;
    // Stops at both ends: with a maximum of 11, Down goes from 10 to 11 and then does nothing. The
    // key counts as handled even there.
    if (m_CtrlHeld) {
      const int position = ScrollBar1->value();
      if (up && position > 0) StepTo(position - 1);
      if (!up && position < ScrollBar1->maximum()) StepTo(position + 1);
    } else if (up ? m_Controller->ActivatePreviousVisibleChart() : m_Controller->ActivateNextVisibleChart()) {
      // The variable still holds the chart that was active before the move, so the old selection
      // goes and the new chart starts from its own next peak.
      if (active) active->SelectPeak(nullptr);
      if (TAlleleChartFrame* now = activeAllele()) now->SelectNextPeak();
    }
    handled = true;
    return;
  }
  if (vk == ui::Vk::Left || vk == ui::Vk::Right) {
    const bool left = vk == ui::Vk::Left;
    // Right on the last peak of chart 0: SelectNextPeak fails, chart 1 is activated, chart 0 loses
    // its selection and the next turn selects in chart 1. Charts without a peak to select are
    // passed over. At the last visible chart the loop ends before the clearing, so the selection
    // there stays.
    for (TAlleleChartFrame* chart = active; chart; chart = activeAllele()) {
      if (left ? chart->SelectPreviousPeak() : chart->SelectNextPeak()) break;
      if (!(left ? m_Controller->ActivatePreviousVisibleChart() : m_Controller->ActivateNextVisibleChart())) break;
      chart->SelectPeak(nullptr);
    }
    handled = true;
    return;
  }
  if (active) active->HandleKeyMessage(message, handled);
}

void TDlgAllColorBrowse::btnZoomInClick() {
  if (m_Controller) m_Controller->ZoomIn();
}

void TDlgAllColorBrowse::btnZoomOutClick() {
  if (m_Controller) m_Controller->ZoomOut();
}

// Also called by the constructor, when there are no charts and only the hint is set. Relayout sets
// the cross again on the charts it shows.
void TDlgAllColorBrowse::btnMouseCrossClick() {
  const bool down = btnMouseCross->isChecked();
  btnMouseCross->setToolTip(down ? "Hide Mouse Cross Lines" : "Show Mouse Cross Lines");
  for (const auto& chart : m_Charts) {
    chart->SetCursorCross(down);
    chart->RepaintChart();
  }
  // Takes away lines already drawn, which would otherwise stay at the last pointer position.
  if (!down) ClearCrosses();
}

// Charts that are not allele charts are passed over, so with kind 0 only the hint changes.
void TDlgAllColorBrowse::btnShowBinsClick() {
  const bool down = btnShowBins->isChecked();
  btnShowBins->setToolTip(down ? "Hide Bin Ranges" : "Show Bin Ranges");
  for (const auto& chart : m_Charts)
    if (auto* allele = dynamic_cast<TAlleleChartFrame*>(chart.get())) allele->SetShowBins(down);
}

// Loads the sample afresh in both directions, so switching off starts again without the scaling.
// It bypasses ShowSampleInCharts, which would return at once for the same sample.
void TDlgAllColorBrowse::btnScaleMarkerClick() { LoadCurrentSample(); }

void TDlgAllColorBrowse::btnPrintClick() {
  PrintCommand command = printCommand();
  // Nothing is printed without a command, a project or a current sample, nor for kind 0.
  if (!command || !gCurrentProject || m_ListedSamples.empty() || !m_CurrentSample || m_DataKind == 0) return;
  // Only the sample on screen is passed on, not the whole list.
  std::vector<ClSample*> samples = {m_CurrentSample};
  command(gCurrentProject, samples, m_Controller.get());
}

// A point outside the chart stands for no cursor.
void TDlgAllColorBrowse::ClearCrosses() {
  for (const auto& chart : m_Charts) chart->DrawCursorAt({-1, -1});
}

bool TDlgAllColorBrowse::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlCharts && event->type() == QEvent::Resize) {
    Relayout();
  } else if (event->type() == QEvent::Leave && watched != pnlCharts) {
    // The pointer left a chart: its cross and the lines mirrored into the others go. Moving
    // into the next chart draws them afresh there.
    ClearCrosses();
  }
  // The events are only watched: the base decides the result, so the charts and the panel still
  // receive them.
  return QDialog::eventFilter(watched, event);
}

// The dialog lives on the stack, so its destructor stores the toggles and dye marks as soon as
// exec returns. SetSamples has to come first, because SetCurrentSample picks from the list it
// stores. Without a dialog runner nothing is built.
void ShowAllColorBrowse(int dataKind, std::vector<ClSample*>& samples, ClSample* sample) {
  ui::DialogRunner* dialogs = ui::services().dialogs;
  if (!dialogs) return;
  TDlgAllColorBrowse dialog;
  dialog.SetSamples(dataKind, samples);
  dialog.SetCurrentSample(sample);
  dialogs->exec(dialog);
}
