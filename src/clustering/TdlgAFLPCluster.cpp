// TdlgAFLPCluster.cpp: the clustering window's widgets, painting, mouse and commands over
// ClAFLPClusterAnalysis.
#include "clustering/TdlgAFLPCluster.h"

#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "charts/ImageExport.h"
#include "charts/headless/ImageFileFilter.h"
#include "clustering/ClusterPaintBox.h"
#include "clustering/TClusteringForm.h"
#include "clustering/TNameEditForm.h"
#include "clustering/TdlgAFLPClusterSettings.h"
#include "clustering/TdlgClusterReport.h"
#include "clustering/TdlgGroupReport.h"
#include "clustering/headless/ClusterGelImage.h"
#include "clustering/headless/ClusterWindowDrawing.h"
#include "core/ClFragConfig.h"
#include "core/RunCursorSetup.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "ui/core/services.h"
#include "ui/qt/painter.h"
#include "ui/qt/qt_convert.h"

namespace {
constexpr int kStripHeight = 30;
constexpr int kSplitterHandle = 2;
}  // namespace

TdlgAFLPCluster::TdlgAFLPCluster(QWidget* owner, ClSampleArray* samples)
    : QDialog(owner), font_(ui::FontSpec::points("MS Sans Serif", 8)), analysis_(samples, &FragConfig, metrics_, font_) {
  setObjectName("dlgAFLPCluster");
  setWindowTitle("Clustering Analysis");
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);

  toolBar = new QToolBar(this);
  toolBar->setObjectName("ToolBar1");
  toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto action = [this](const char* name, const char* text, const char* hint) {
    QAction* a = toolBar->addAction(text);
    a->setObjectName(name);
    a->setToolTip(hint);
    return a;
  };
  tbOption = action("tbOption", "Options", "Clustering Analysis Settings");
  tbReport = action("tbReport", "Report", "Clustering Report");
  tbSave = action("tbSave", "Save", "Save Dendrogram");
  tbManualFileName = action("tbManualFileName", "Names", "Group Name Edit");
  tbShowDye = action("tbShowDye", "Dye", "");
  tbShowDye->setVisible(false);
  toolBar->addSeparator();
  btnLoadFile = new QPushButton("Load File", toolBar);
  btnLoadFile->setObjectName("btnLoadFile");
  toolBar->addWidget(btnLoadFile);
  toolBar->addSeparator();
  trkGrayScale = new QSlider(Qt::Horizontal, toolBar);
  trkGrayScale->setObjectName("trkGrayScale");
  trkGrayScale->setRange(0, 99);
  trkGrayScale->setValue(89);
  trkGrayScale->setToolTip(ui::toQString(GrayScaleHint(89)));
  trkGrayScale->setFixedWidth(140);
  toolBar->addWidget(trkGrayScale);
  auto* spacer = new QWidget(toolBar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolBar->addWidget(spacer);
  lblValue = new QLabel(toolBar);
  lblValue->setObjectName("lblValue");
  lblValue->setFrameShape(QFrame::StyledPanel);
  lblValue->setMinimumWidth(60);
  lblValue->setAlignment(Qt::AlignCenter);
  toolBar->addWidget(lblValue);
  top->addWidget(toolBar);

  pbLabel = new ClusterPaintBox(this);
  pbLabel->setObjectName("pbLabel");
  pbLabel->setFixedHeight(kStripHeight);
  pbLabel->draw = [this](ui::DisplayList& list) { DrawStrip(list); };
  top->addWidget(pbLabel);

  sbResult = new QScrollArea(this);
  sbResult->setObjectName("sbResult");
  sbResult->setWidgetResizable(false);
  sbResult->setBackgroundRole(QPalette::Base);
  pnlResult = new QWidget;
  pnlResult->setObjectName("pnlResult");
  auto* resultLayout = new QHBoxLayout(pnlResult);
  resultLayout->setContentsMargins(0, 0, 0, 0);
  splitter = new QSplitter(Qt::Horizontal, pnlResult);
  splitter->setObjectName("Splitter1");
  splitter->setHandleWidth(kSplitterHandle);
  splitter->setChildrenCollapsible(false);
  resultLayout->addWidget(splitter);
  pbDendrogram = new ClusterPaintBox;
  pbDendrogram->setObjectName("pbDendrogram");
  pbDendrogram->draw = [this](ui::DisplayList& list) { DrawDendrogram(list); };
  pbDendrogram->mouse = [this](ClusterPaintBox::MouseKind kind, QMouseEvent* e) {
    DendrogramMouse(static_cast<int>(kind), e);
  };
  imgGel = new ClusterPaintBox;
  imgGel->setObjectName("imgGel");
  imgGel->draw = [this](ui::DisplayList& list) {
    if (gel_) list.image(ui::DRect{0, 0, double(imgGel->width()), double(imgGel->height())}, gel_);
  };
  imgNames = new ClusterPaintBox;
  imgNames->setObjectName("imgNames");
  imgNames->draw = [this](ui::DisplayList& list) {
    list.setPen(ui::Color{0, 0, 0});
    clusterdraw::DrawNames(list, analysis_.Tree, [this](int k) { return analysis_.LeafName(k); }, 0,
                           analysis_.Tree.OriginY, font_, metrics_);
  };
  for (ClusterPaintBox* box : {pbDendrogram, imgGel, imgNames}) splitter->addWidget(box);
  sbResult->setWidget(pnlResult);
  top->addWidget(sbResult, 1);

  pmCluster = new QMenu(this);
  pmCluster->setObjectName("pmCluster");
  miCluster = pmCluster->addAction("Cluster");
  miCluster->setObjectName("miCluster");
  miSnapshot = pmCluster->addAction("SubCluster Report");
  miSnapshot->setObjectName("miSnapshot");

  connect(tbOption, &QAction::triggered, this, &TdlgAFLPCluster::tbOptionClick);
  connect(tbReport, &QAction::triggered, this, &TdlgAFLPCluster::tbReportClick);
  connect(tbSave, &QAction::triggered, this, &TdlgAFLPCluster::tbSaveClick);
  connect(tbManualFileName, &QAction::triggered, this, &TdlgAFLPCluster::tbManualFileNameClick);
  connect(btnLoadFile, &QPushButton::clicked, this, &TdlgAFLPCluster::btnLoadFileClick);
  connect(miCluster, &QAction::triggered, this, &TdlgAFLPCluster::miClusterClick);
  connect(miSnapshot, &QAction::triggered, this, &TdlgAFLPCluster::miSnapshotClick);
  connect(trkGrayScale, &QSlider::valueChanged, this, &TdlgAFLPCluster::trkGrayScaleChange);
  // The strip follows the horizontal scroll; the cut line's value stays at the visible top.
  connect(sbResult->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Repaint(); });
  connect(sbResult->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { pbDendrogram->update(); });
  connect(splitter, &QSplitter::splitterMoved, this, [this] {
    if (layingOut_) return;
    const QList<int> sizes = splitter->sizes();
    analysis_.DendroBoxWidth = sizes.value(0);
    if (analysis_.GelShown()) analysis_.GelImageWidth = sizes.value(1);
    DoLayout();
    RedrawGel();
    Repaint();
  });

  resize(1000, 640);
  Run(true, true);
}

TdlgAFLPCluster::~TdlgAFLPCluster() = default;

void TdlgAFLPCluster::Run(bool rebuild, bool recluster) {
  __RunCursorSetup wait;
  analysis_.Run(rebuild, recluster);
  DoLayout();
  // Every run may reorder the rows, so the gel lanes are drawn again after a re-cut too.
  RedrawGel();
  Repaint();
}

void TdlgAFLPCluster::DoLayout() {
  layingOut_ = true;
  // Before the window is first shown its scroll box has no size of its own yet.
  const int box = isVisible() ? sbResult->viewport()->width() : width() - 2 * sbResult->frameWidth();
  analysis_.Layout(std::max(box, 400));
  const bool gel = analysis_.GelShown();
  imgGel->setVisible(gel);
  const int names = analysis_.NameWidth + 80;
  pbDendrogram->setMinimumWidth(60);
  imgNames->setMinimumWidth(40);
  const int width = analysis_.DendroBoxWidth + (gel ? analysis_.GelWidth + kSplitterHandle : 0) + names + kSplitterHandle;
  pnlResult->setFixedSize(width, std::max(analysis_.ResultHeight, 1));
  splitter->setSizes({analysis_.DendroBoxWidth, gel ? analysis_.GelWidth : 0, names});
  layingOut_ = false;
}

void TdlgAFLPCluster::RedrawGel() {
  if (!analysis_.GelShown() || analysis_.LeafCount() == 0) {
    gel_.reset();
    return;
  }
  St_ClusterGelInput in;
  in.leafOrder = analysis_.LeafOrder;
  in.traces = analysis_.Traces;
  in.gelStart = analysis_.GelStart;
  in.gelEnd = analysis_.GelEnd;
  in.minLevel = analysis_.MinLevel;
  in.maxLevel = analysis_.MaxLevel;
  in.grayScale = trkGrayScale->value();
  std::copy(std::begin(analysis_.Options.SelectDye), std::end(analysis_.Options.SelectDye), in.selectDye);
  in.width = analysis_.GelWidth;
  in.height = analysis_.ResultHeight;
  in.firstLeafY = analysis_.Tree.OriginY;
  in.stepY = static_cast<float>(analysis_.StepY);
  gel_ = std::make_shared<ui::RgbImage>(BuildClusterGelImage(in));
}

void TdlgAFLPCluster::Repaint() {
  pbLabel->update();
  pbDendrogram->update();
  imgGel->update();
  imgNames->update();
}

void TdlgAFLPCluster::DrawStrip(ui::DisplayList& list) const {
  const int baseline = pbLabel->height() - 5;
  const int scrollX = sbResult->horizontalScrollBar()->value();
  // The strip sits over the scroll area's frame: its x run from the panel's left edge.
  const int shift = sbResult->viewport()->x() + sbResult->x() - pbLabel->x();
  if (analysis_.Options.isDrawBySimilarity)
    clusterdraw::DrawSimilarityScale(list, analysis_.Tree, analysis_.Options.disMeasureMethod, baseline,
                                     scrollX - shift, font_, metrics_);
  if (analysis_.GelShown())
    clusterdraw::DrawGelAxis(list, imgGel->x() + splitter->x(), analysis_.GelWidth, analysis_.GelStart,
                             analysis_.GelEnd, baseline, scrollX - shift, font_, metrics_);
}

void TdlgAFLPCluster::DrawDendrogram(ui::DisplayList& list) const {
  analysis_.Tree.Draw(list, 0, 0);
  if (analysis_.Options.isDrawBySimilarity)
    clusterdraw::DrawCutLine(list, analysis_.Tree, mouse_.CutValue, pbDendrogram->height(),
                             sbResult->verticalScrollBar()->value(), font_, metrics_);
}

void TdlgAFLPCluster::DendrogramMouse(int kind, QMouseEvent* e) {
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  std::vector<ClusterCutLineMouse::Effect> effects;
  switch (static_cast<ClusterPaintBox::MouseKind>(kind)) {
    case ClusterPaintBox::MouseKind::Press: {
      const auto button = e->button() == Qt::RightButton  ? ClusterCutLineMouse::Button::Right
                          : e->button() == Qt::LeftButton ? ClusterCutLineMouse::Button::Left
                                                          : ClusterCutLineMouse::Button::Middle;
      effects = mouse_.Press(analysis_.Tree, analysis_.Options.isDrawBySimilarity, button, ctrl, x, y);
      break;
    }
    case ClusterPaintBox::MouseKind::Move: effects = mouse_.Move(analysis_.Tree, ctrl, x, y); break;
    case ClusterPaintBox::MouseKind::Release: effects = mouse_.Release(); break;
  }
  for (const ClusterCutLineMouse::Effect& effect : effects) switch (effect.kind) {
      case ClusterCutLineMouse::Effect::Repaint: pbDendrogram->update(); break;
      case ClusterCutLineMouse::Effect::ShowHover: lblValue->setText(ui::toQString(effect.text)); break;
      case ClusterCutLineMouse::Effect::PopupAt: pmCluster->popup(pbDendrogram->mapToGlobal(QPoint(effect.x, effect.y))); break;
    }
}

void TdlgAFLPCluster::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  DoLayout();
  RedrawGel();
  Repaint();
}

void TdlgAFLPCluster::tbOptionClick() {
  const ClAFLPClusterAnalysis::SettingsSnapshot before = analysis_.Snapshot();
  if (!TdlgAFLPClusterSettings::Execute(analysis_.Options, this)) return;
  const ClAFLPClusterAnalysis::RunRequest request = analysis_.AfterSettings(before);
  Run(request.rebuild, request.recluster);
}

void TdlgAFLPCluster::miClusterClick() {
  analysis_.Options.minSimilarity = mouse_.CutValue;
  analysis_.Options.isClusterByBlock = false;
  Run(false, false);
}

void TdlgAFLPCluster::miSnapshotClick() {
  analysis_.Options.minSimilarity = mouse_.CutValue;
  TdlgGroupReport report(this, analysis_.ClusterSet, analysis_.Options.minSimilarity, analysis_.BandRows,
                         analysis_.Bins, analysis_.LeafOrder, analysis_.UsedSamples);
  ui::services().dialogs->exec(report);
}

void TdlgAFLPCluster::tbReportClick() {
  TdlgClusterReport report(this, analysis_.Options, analysis_.ClusterSet, analysis_.LeafOrder, analysis_.UsedSamples);
  report.SetRowNames(analysis_.RowNames());
  ui::services().dialogs->exec(report);
}

QImage TdlgAFLPCluster::Picture() const {
  int w = 0, h = 0;
  const ui::DisplayList list = clusterdraw::ComposePicture(analysis_, gel_, font_, metrics_, w, h);
  QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  ui::paint(painter, list);
  return image;
}

void TdlgAFLPCluster::tbSaveClick() {
  ui::FileDialogSpec spec;
  spec.title = "Save Dendrogram";
  spec.filter = GetImageFileFilter();
  spec.filterIndex = 1;
  spec.defaultExt = "png";
  spec.overwritePrompt = true;
  const ui::FileDialogResult chosen = ui::services().files->save(spec);
  if (!chosen.ok) return;
  bool saved = false;
  std::string why = "no picture type for filter " + std::to_string(chosen.filterIndex);
  try {
    saved = SaveGraphicToFile(Picture(), chosen.file(), chosen.filterIndex - 1);
  } catch (const XGraphicSaveError& e) {
    saved = false;
    why = e.what();
  }
  if (!saved) ui::message("Failed to save file!\n" + why, "Error", MsgBox::kIconWarning);
}

void TdlgAFLPCluster::tbManualFileNameClick() {
  TNameEditForm editor(this, true, analysis_.NamesForEditor());
  if (ui::services().dialogs->exec(editor) != QDialog::Accepted) return;
  analysis_.ApplyEditedNames(editor.Names);
  DoLayout();
  Repaint();
}

void TdlgAFLPCluster::trkGrayScaleChange(int position) {
  trkGrayScale->setToolTip(ui::toQString(GrayScaleHint(position)));
  RedrawGel();
  imgGel->update();
}

void TdlgAFLPCluster::btnLoadFileClick() {
  TClusteringForm editor(this);
  if (ui::services().dialogs->exec(editor) != QDialog::Accepted) return;
  LoadFileGroups(editor.ClusterGroups());
}

bool TdlgAFLPCluster::LoadFileGroups(const std::vector<St_RawFileGroup>& groups) {
  std::string error;
  if (!analysis_.LoadFileGroups(groups, error)) {
    ui::message(error, "Error", MsgBox::kIconWarning);
    return false;
  }
  DoLayout();
  RedrawGel();
  Repaint();
  return true;
}

bool TdlgAFLPCluster::Execute(QWidget* owner, ClProject* project) {
  if (!project || !project->GetPanel()) {
    // A user of raw AFLP runs has no panel yet: the message names the road to one.
    ui::message("Clustering analysis cannot run without a panel!\nBuild a panel from the samples first: Tools > "
                "Panel Editor > File > Create New Panel, method \"Automatically Create\" with \"Use All Samples\"; "
                "then Project > Run with that panel.",
                "Error", MsgBox::kIconWarning);
    return false;
  }
  return ExecuteForMerge(owner, &project->Samples);
}

bool TdlgAFLPCluster::ExecuteForMerge(QWidget* owner, ClSampleArray* samples) {
  TdlgAFLPCluster window(owner, samples);
  ui::services().dialogs->exec(window);
  return true;
}

bool ShowClusteringWindow(ClProject* project, QWidget* owner) { return TdlgAFLPCluster::Execute(owner, project); }
