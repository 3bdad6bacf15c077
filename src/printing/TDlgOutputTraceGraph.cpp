// TDlgOutputTraceGraph.cpp: the electropherogram export dialog's controls, options and run.
#include "printing/TDlgOutputTraceGraph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include "alleles/TAlleleChartFrame.h"
#include "charts/ClChartController.h"
#include "charts/TSampleChartFrame.h"
#include "charts/headless/BrowseForFolder.h"
#include "core/ClFragConfig.h"
#include "model/ClProjectNavigator.h"
#include "model/ClSampleArray.h"
#include "printing/TCheckListBox.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace {

// Gathers an output folder, ticked samples and dyes, image size and naming options, and turns them
// into one export run. The constructor copies the viewer's chart ranges and loads the stored
// options; showing the dialog fills the folder and the two lists from the samples; the destructor
// stores the options again. The Export button leads through ExportImages, which packs the controls
// into a form with Form() and gives it to a ClTraceGraphExport, along with a chart frame and a
// page made for that run. CreateChartFrame and MarkerScaling are virtual, so a subclass can draw
// with another chart.
void AddLabel(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
}

QLineEdit* AddEdit(QWidget* parent, const char* name, const QRect& rect) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(rect);
  return edit;
}

QCheckBox* AddCheck(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* check = new QCheckBox(text, parent);
  check->setObjectName(name);
  check->move(x, y);
  check->adjustSize();
  return check;
}

// Step 1 of the allele-call step's viewer holds the charts the pictures copy.
constexpr int kAlleleCallStep = 1;

}  // namespace

// The result is a plain copy, so the dialog keeps no pointer to the controller, and zooming in the
// viewer afterwards does not change the pictures.
St_TraceGraphView CopyTraceGraphView(const ClChartController* controller) {
  St_TraceGraphView view;
  if (!controller) return view;
  view.autoY = controller->IsAutoY();
  controller->GetXRange(view.xMin, view.xMax);
  controller->GetChartYRange(1, view.yMin, view.yMax);
  return view;
}

// The controls are children of the dialog or of its group boxes, so Qt deletes them and the raw
// member pointers own nothing.
TDlgOutputTraceGraph::TDlgOutputTraceGraph(QWidget* owner, ClSampleArray* samples, ClChartController* controller)
    : QDialog(owner), m_Samples(samples), m_View(CopyTraceGraphView(controller)) {
  setObjectName("DlgOutputTraceGraph");
  setWindowTitle("Export Electropherograms");
  setFont(ui::toQFont(ui::FontSpec{}));
  setFixedSize(560, 420);

  AddLabel(this, "Output Folder:", 12, 12);
  edOutputFolder = AddEdit(this, "edOutputFolder", QRect(12, 30, 500, 22));
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setText("...");
  SpeedButton1->setGeometry(516, 29, 32, 24);
  connect(SpeedButton1, &QToolButton::clicked, this, &TDlgOutputTraceGraph::SpeedButton1Click);

  AddLabel(this, "Select Samples:", 12, 62);
  clbSampleFiles = new TCheckListBox(this, true);
  clbSampleFiles->setObjectName("clbSampleFiles");
  clbSampleFiles->setGeometry(12, 80, 250, 290);
  AddLabel(this, "Select Dyes", 274, 62);
  clbDyes = new TCheckListBox(this, false);
  clbDyes->setObjectName("clbDyes");
  clbDyes->setGeometry(274, 80, 110, 124);

  auto* size = new QGroupBox("Dye Image Size", this);
  size->setObjectName("grpImageSize");
  size->setGeometry(394, 74, 154, 80);
  AddLabel(size, "Width:", 10, 24);
  edWidth = AddEdit(size, "edWidth", QRect(60, 20, 60, 22));
  AddLabel(size, "pixels", 124, 24);
  AddLabel(size, "Height:", 10, 52);
  edHeight = AddEdit(size, "edHeight", QRect(60, 48, 60, 22));
  AddLabel(size, "pixels", 124, 52);

  chkOnefile = AddCheck(this, "chkOnefile", "One image per sample", 394, 162);
  chkAutoSize = AddCheck(this, "chkAutoSize", "Auto Scale Size Range", 394, 184);
  chkAutoScaleMarker = AddCheck(this, "chkAutoScaleMarker", "Auto Scale Marker Intensity", 394, 206);

  AddLabel(this, "Export Format:", 274, 232);
  cbFormat = new QComboBox(this);
  cbFormat->setObjectName("cbFormat");
  // Rows are added in table order, so the combo index is also the index into kImageFormats;
  // Settings() saves that index as the image type.
  for (const St_ImageFormatRow& row : kImageFormats) cbFormat->addItem(row.text);
  cbFormat->setGeometry(364, 228, 120, 22);

  auto* naming = new QGroupBox("Export File Naming", this);
  naming->setObjectName("grpFileNaming");
  naming->setGeometry(274, 262, 274, 80);
  AddLabel(naming, "Prefix:", 10, 24);
  edPrefix = AddEdit(naming, "edPrefix", QRect(60, 20, 200, 22));
  AddLabel(naming, "Suffix:", 10, 52);
  edSuffix = AddEdit(naming, "edSuffix", QRect(60, 48, 200, 22));

  BitBtn1 = new QPushButton("Export", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn1->setGeometry(376, 384, 82, 25);
  // The slot neither accepts nor rejects, so the dialog stays open after a run and another export
  // can follow.
  connect(BitBtn1, &QPushButton::clicked, this, &TDlgOutputTraceGraph::btnExportClick);
  Button2 = new QPushButton("Close", this);
  Button2->setObjectName("Button2");
  Button2->setGeometry(466, 384, 82, 25);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // Comes last because LoadSettings writes into the edits, check boxes and combo made above. The
  // sample and dye lists wait for FormShow.
  LoadSettings(ReadOutputTraceGraphSettings(FragConfig));
}

// Runs however the dialog was closed, so edits are kept after Close as well. The controls can
// still be read here, because Qt deletes child widgets only in the base class destructor, after
// this body.
TDlgOutputTraceGraph::~TDlgOutputTraceGraph() { WriteOutputTraceGraphSettings(FragConfig, Settings()); }

void TDlgOutputTraceGraph::LoadSettings(const St_OutputTraceGraphSettings& s) {
  edWidth->setText(ui::toQString(s.imageWidth));
  edHeight->setText(ui::toQString(s.imageHeight));
  edPrefix->setText(ui::toQString(s.prefix));
  edSuffix->setText(ui::toQString(s.suffix));
  chkOnefile->setChecked(s.oneFileMode);
  chkAutoScaleMarker->setChecked(s.autoScaleMarker);
  chkAutoSize->setChecked(s.autoSize);
  // The stored number passes through ValidImageType first, as a combo box given an index outside
  // its rows ends up with nothing selected.
  cbFormat->setCurrentIndex(ValidImageType(s.imageType));
}

// Width and height are handed on as typed, without a check here; the export run judges them and
// names a refused one through FailedField().
St_OutputTraceGraphSettings TDlgOutputTraceGraph::Settings() const {
  St_OutputTraceGraphSettings s;
  s.imageWidth = ui::fromQString(edWidth->text());
  s.imageHeight = ui::fromQString(edHeight->text());
  s.prefix = ui::fromQString(edPrefix->text());
  s.suffix = ui::fromQString(edSuffix->text());
  s.oneFileMode = chkOnefile->isChecked();
  s.autoScaleMarker = chkAutoScaleMarker->isChecked();
  s.autoSize = chkAutoSize->isChecked();
  // currentIndex() is -1 when no row is selected, so the index is checked on the way out too.
  s.imageType = ValidImageType(cbFormat->currentIndex());
  return s;
}

void TDlgOutputTraceGraph::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show event comes from the window system, for example when a minimized window is
  // restored. Filling the lists then would throw away the user's ticks and folder.
  if (!event->spontaneous()) FormShow();
}

// Rebuilds both lists from the samples, using the options as they now stand in the controls. With
// an empty sample array the folder edit keeps its text.
void TDlgOutputTraceGraph::FormShow() {
  if (!m_Samples) return;
  const St_OutputTraceGraphForm form = LoadOutputTraceGraphForm(*m_Samples, Settings());
  if (m_Samples->GetCount() > 0) edOutputFolder->setText(ui::toQString(form.outputFolder));
  // The item texts are kept beside the widgets because Form() returns them together with the
  // current ticks. Replace texts and list contents together, or the ticks would belong to other
  // items.
  m_SampleItems = form.sampleItems;
  m_DyeItems = form.dyeItems;
  clbSampleFiles->SetItems(form.sampleItems, form.sampleChecked);
  clbDyes->SetItems(form.dyeItems, form.dyeChecked);
}

// Before the first FormShow the item texts are empty, so a form taken then names no samples or
// dyes.
St_OutputTraceGraphForm TDlgOutputTraceGraph::Form() const {
  St_OutputTraceGraphForm form;
  form.settings = Settings();
  form.outputFolder = ui::fromQString(edOutputFolder->text());
  form.sampleItems = m_SampleItems;
  form.sampleChecked = clbSampleFiles->Checked();
  form.dyeItems = m_DyeItems;
  form.dyeChecked = clbDyes->Checked();
  return form;
}

void TDlgOutputTraceGraph::btnExportClick() {
  const std::string folder = ui::fromQString(edOutputFolder->text());
  // An empty folder ends the click without a message.
  if (folder.empty()) return;
  ExportImages(folder);
}

void TDlgOutputTraceGraph::SpeedButton1Click() {
  // The current text goes in with the call, and the edit is rewritten only when BrowseForFolder
  // answers true.
  std::string path = ui::fromQString(edOutputFolder->text());
  if (BrowseForFolder("Select a folder", path)) edOutputFolder->setText(ui::toQString(path));
}

std::unique_ptr<TSampleChartFrame> TDlgOutputTraceGraph::CreateChartFrame() {
  return std::make_unique<TAlleleChartFrame>();
}

// The lambda captures nothing, so it does not depend on the dialog's lifetime.
ClTraceGraphFrame::MarkerScaler TDlgOutputTraceGraph::MarkerScaling() {
  return [](TSampleChartFrame& frame, int start, int end, int dye) {
    // A subclass may hand in a plain sample chart, which has no markers to scale.
    if (auto* allele = dynamic_cast<TAlleleChartFrame*>(&frame)) allele->AutoScaleMarkers(start, end, dye);
  };
}

bool TDlgOutputTraceGraph::ExportImages(const std::string& folder) {
  if (!m_Samples) return false;
  St_OutputTraceGraphForm form = Form();
  // The argument replaces the edit's text, so a caller can export to another folder without
  // touching the control.
  form.outputFolder = folder;
  ClTraceGraphExport run(*m_Samples, m_View);
  // The frame is made anew for each run and handed over as a unique_ptr, so no chart state passes
  // from one run to the next.
  ClTraceGraphFrame chart(CreateChartFrame(), MarkerScaling());
  ClTraceGraphImage page;
  const bool ok = run.ExportImages(form, chart, page);
  // After a refused size the focus goes to the box that has to be corrected.
  if (run.FailedField() == En_TraceGraphField::Width) edWidth->setFocus();
  if (run.FailedField() == En_TraceGraphField::Height) edHeight->setFocus();
  return ok;
}

void ExportElectropherograms(ClProjectNavigator* navigator) {
  if (!navigator) return;
  ClSampleViewer* viewer = navigator->GetViewer(kAlleleCallStep);
  // Without a viewer the controller is null, and CopyTraceGraphView then supplies the default
  // view.
  auto* controller = viewer ? static_cast<ClChartController*>(viewer->GetChartController()) : nullptr;
  TDlgOutputTraceGraph dialog(nullptr, &navigator->Project.Samples, controller);
  // The dialog lives on the stack, so its options are stored when this function returns.
  ui::runDialog(dialog);
}
