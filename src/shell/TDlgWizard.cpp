// TDlgWizard.cpp: the options dialog and the navigator's run wizard on it.
#include "shell/TDlgWizard.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>

#include "core/TextUtils.h"
#include "shell/TAlleleCallOptionsFrame.h"
#include "shell/TDataProcessOptionFrame.h"
#include "shell/TErrorProcessDlg.h"
#include "shell/TOptionsFrame.h"
#include "shell/TTemplateOptionsFrame.h"
#include "shell/headless/WizardRules.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// A page whose values do not convert (a score that is no number) stops the page change or the
// close; the error dialog says why, as it does for any escaped error.
void ReportPageError() {
  const St_ExceptionInfo info = DescribeCurrentException();
  if (ErrorProcessDlg)
    ErrorProcessDlg->ApplicationException(info);
  else
    ui::message(info.message, "Error", MsgBox::kOk | MsgBox::kIconError);
}

}  // namespace

TDlgWizard::TDlgWizard(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgWizard");
  setWindowTitle("Option Wizard");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  pnlTab = new QFrame(this);
  pnlTab->setObjectName("pnlTab");
  tabPages = new QTabBar(pnlTab);
  tabPages->setObjectName("tabPages");
  tabPages->setExpanding(false);
  tabPages->setDrawBase(true);
  connect(tabPages, &QTabBar::currentChanged, this, &TDlgWizard::tabPagesChange);

  pnlCaption = new QFrame(this);
  pnlCaption->setObjectName("pnlCaption");
  pnlCaption->setAutoFillBackground(true);
  QPalette white = pnlCaption->palette();
  white.setColor(QPalette::Window, Qt::white);
  pnlCaption->setPalette(white);
  pnlCaption->setFrameShape(QFrame::NoFrame);
  lbTitle = new QLabel(pnlCaption);
  lbTitle->setObjectName("lbTitle");
  QFont titleFont = lbTitle->font();
  titleFont.setBold(true);
  titleFont.setPixelSize(16);
  lbTitle->setFont(titleFont);
  memDescription = new QPlainTextEdit(pnlCaption);
  memDescription->setObjectName("memDescription");
  memDescription->setReadOnly(true);
  memDescription->setFrameShape(QFrame::NoFrame);
  memDescription->setFocusPolicy(Qt::NoFocus);
  memDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memDescription->setPalette(white);

  pnlOptions = new QFrame(this);
  pnlOptions->setObjectName("pnlOptions");
  pnlOptions->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlOptions->setLineWidth(kWizardPanelBorder);

  btnPrevious = new QPushButton("<< &Back", this);
  btnPrevious->setObjectName("btnPrevious");
  btnNext = new QPushButton("&Next >>", this);
  btnNext->setObjectName("btnNext");
  btnNext->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setAutoDefault(false);
  btnPrevious->setAutoDefault(false);
  connect(btnNext, &QPushButton::clicked, this, &TDlgWizard::btnNextClick);
  connect(btnPrevious, &QPushButton::clicked, this, &TDlgWizard::btnPreviousClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(kWizardClientWidth, kWizardClientHeight);
  SetMode(kWizardTabMode);
}

bool TDlgWizard::ExecuteRunWizard(QWidget* owner, const std::string& caption, int mode, St_ProjectSettings& settings,
                                  ClProject& project, const St_LibraryChoosers& choosers) {
  TDlgWizard dialog(owner);
  dialog.setWindowTitle(ui::toQString(caption));
  dialog.SetMode(mode);
  dialog.AddPage(new TTemplateOptionsFrame(&dialog, project, settings, choosers));
  dialog.AddPage(new TDataProcessOptionFrame(&dialog, project, settings));
  dialog.AddPage(new TAlleleCallOptionsFrame(&dialog, project, settings));
  dialog.GotoPage(0);
  return ui::runDialog(dialog) == QDialog::Accepted;
}

void TDlgWizard::SetMode(int mode) {
  mode_ = mode;
  if (mode == kWizardTabMode) {
    pnlTab->show();
    pnlCaption->hide();
    btnNext->setText("&Ok");
    btnPrevious->hide();
  } else if (mode == kWizardStepMode) {
    pnlCaption->show();
    pnlTab->hide();
    btnNext->setText("&Next >>");
    btnPrevious->show();
  }
  LayoutControls();
  FitToPages();
}

void TDlgWizard::AddPage(TOptionsFrame* page) {
  page->setParent(pnlOptions);
  page->hide();
  pages_.push_back(page);
  RebuildTabs();
  FitToPages();
}

void TDlgWizard::RebuildTabs() {
  const QSignalBlocker quiet(tabPages);
  while (tabPages->count() > 0) tabPages->removeTab(0);
  for (TOptionsFrame* page : pages_) tabPages->addTab(ui::toQString(page->PageCaption));
}

void TDlgWizard::FitToPages() {
  if (pages_.empty()) return;
  std::vector<ui::ISize> sizes;
  for (TOptionsFrame* page : pages_) {
    // A page is never placed smaller than its layout needs: a library box that grows with its
    // names ran past the dialog's edge.
    page->resize(page->size().expandedTo(page->minimumSizeHint()));
    sizes.push_back({page->width(), page->height()});
  }
  const ui::ISize form =
      FitFormToPages({width(), height()}, {pnlOptions->width(), pnlOptions->height()}, kWizardPanelBorder, sizes);
  setFixedHeight(form.h);
  setFixedWidth(form.w);
  LayoutControls();
  update();
}

void TDlgWizard::GotoPage(int index) {
  if (index < 0) return;
  if (index >= PageCount()) {
    reject();
    return;
  }
  if (current_ >= 0 && current_ < PageCount()) {
    TOptionsFrame* page = pages_[static_cast<size_t>(current_)];
    if (!page->CanChangePage()) return;
    try {
      page->LeavePage();
    } catch (const EConvertError&) {
      ReportPageError();
      return;
    }
    page->hide();
  }
  if (tabPages->currentIndex() != index && index < tabPages->count()) {
    const QSignalBlocker quiet(tabPages);
    tabPages->setCurrentIndex(index);
  }
  TOptionsFrame* page = pages_[static_cast<size_t>(index)];
  page->setGeometry(ui::toQRect(
      PlacePage({page->width(), page->height()}, {pnlOptions->width(), pnlOptions->height()}, kWizardPanelBorder)));
  page->show();
  current_ = index;
  page->EnterPage();
  ShowPageTitle();
  UpdateButtons();
}

void TDlgWizard::ShowPageTitle() {
  if (current_ < 0 || current_ >= PageCount()) return;
  const TOptionsFrame* page = pages_[static_cast<size_t>(current_)];
  lbTitle->setText(ui::toQString(page->PageTitle));
  memDescription->setPlainText(ui::toQString(page->PageDescription));
}

void TDlgWizard::UpdateButtons() {
  const St_WizardButtons buttons = WizardButtons(mode_, current_, PageCount());
  btnPrevious->setEnabled(buttons.backEnabled);
  btnNext->setText(buttons.nextCaption);
}

void TDlgWizard::btnNextClick() {
  // The button's result is taken before the page turns, as a button with a modal result does.
  const bool closes = WizardButtons(mode_, current_, PageCount()).nextCloses;
  // In tab mode the button is "&Ok" only: turning to the next tab first would ask the page
  // twice and show a refusal twice.
  if (mode_ != kWizardTabMode && current_ < PageCount() - 1) GotoPage(current_ + 1);
  if (closes) accept();
}

void TDlgWizard::btnPreviousClick() {
  if (current_ > 0) GotoPage(current_ - 1);
}

bool TDlgWizard::tabPagesChanging() {
  if (!TabChangeNeedsConsent(current_, PageCount())) return true;
  return pages_[static_cast<size_t>(current_)]->CanChangePage();
}

void TDlgWizard::tabPagesChange(int index) {
  if (index == current_) return;
  if (tabPagesChanging()) GotoPage(index);
  // A refused change, or a page that could not be left, keeps its tab.
  if (current_ != index && current_ >= 0) {
    const QSignalBlocker quiet(tabPages);
    tabPages->setCurrentIndex(current_);
  }
}

void TDlgWizard::done(int result) {
  if (result == QDialog::Accepted) {
    for (int i = 0; i < PageCount(); ++i) {
      if (pages_[static_cast<size_t>(i)]->CanClose()) continue;
      // The refusing page has shown why; it comes to the front unless it is there already.
      if (i != current_) GotoPage(i);
      return;
    }
    try {
      for (TOptionsFrame* page : pages_) page->FinishPage();
    } catch (const EConvertError&) {
      ReportPageError();
      return;
    }
  }
  QDialog::done(result);
}

void TDlgWizard::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutControls();
}

void TDlgWizard::LayoutControls() {
  const int w = width(), h = height();
  pnlTab->setGeometry(0, 0, w, kWizardTabPanelHeight);
  tabPages->setGeometry(4, kWizardTabPanelHeight - 22, w - 8, 22);
  pnlCaption->setGeometry(0, 0, w, kWizardCaptionPanelHeight);
  lbTitle->setGeometry(16, 8, w - 32, 22);
  memDescription->setGeometry(28, 32, w - 44, 34);
  topHeight_ = OptionsPanelRect(mode_, w, h, topHeight_).top;
  pnlOptions->setGeometry(ui::toQRect(OptionsPanelRect(mode_, w, h, topHeight_)));
  const int y = h - kWizardButtonBand + (kWizardButtonBand - kButtonHeight) / 2;
  btnCancel->setGeometry(w - 8 - kButtonWidth, y, kButtonWidth, kButtonHeight);
  btnNext->setGeometry(w - 16 - 2 * kButtonWidth, y, kButtonWidth, kButtonHeight);
  btnPrevious->setGeometry(w - 20 - 3 * kButtonWidth, y, kButtonWidth, kButtonHeight);
  if (current_ >= 0 && current_ < PageCount()) {
    TOptionsFrame* page = pages_[static_cast<size_t>(current_)];
    page->setGeometry(ui::toQRect(
        PlacePage({page->width(), page->height()}, {pnlOptions->width(), pnlOptions->height()}, kWizardPanelBorder)));
  }
}
