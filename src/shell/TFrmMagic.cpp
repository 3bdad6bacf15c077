// TFrmMagic.cpp: the start page and its links to the main window's commands.
#include "shell/TFrmMagic.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "alleles/TReportFrame.h"
#include "model/ClProjectNavigator.h"
#include "shell/RunRoadArt.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmSplash.h"
#include "shell/headless/MainActions.h"
#include "ui/core/app_message.h"
#include "ui/core/key_preview.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_key_codes.h"
#include "ui/qt/tick_timer.h"

TFrmMagic* FrmMagic = nullptr;

namespace {

constexpr int kTitleHeight = 22;
constexpr int kBottomHeight = 34;
const QColor kInfoBackground(255, 255, 225);

QPushButton* LinkButton(QWidget* parent, const char* name, const char* caption) {
  auto* link = new QPushButton(caption, parent);
  link->setObjectName(name);
  link->setFlat(true);
  link->setCursor(Qt::PointingHandCursor);
  link->setFocusPolicy(Qt::NoFocus);
  link->setStyleSheet("QPushButton { color: #0033cc; text-decoration: underline; text-align: left;"
                      " border: none; padding: 1px 2px; }"
                      "QPushButton:hover { color: #cc3300; }");
  return link;
}

}  // namespace

TFrmMagic::TFrmMagic(TFrmMain* main) : QWidget(nullptr), main_(main) {
  setObjectName("FrmMagic");
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kInfoBackground);
  setPalette(palette);
  setMinimumSize(0, 0);
  resize(kStartPageSize.w, kStartPageSize.h);

  pnlTitle = new QFrame(this);
  pnlTitle->setObjectName("pnlTitle");
  pnlTitle->setAutoFillBackground(true);
  QPalette title = pnlTitle->palette();
  title.setColor(QPalette::Window, QColor(40, 80, 150));
  title.setColor(QPalette::WindowText, Qt::white);
  pnlTitle->setPalette(title);
  auto* picture = new QLabel(pnlTitle);
  picture->setObjectName("imgTitle");
  picture->setPixmap(StartPageTitleIcon().pixmap(16, 16));
  picture->setGeometry(4, 3, 16, 16);
  lblTitle = new QLabel("Start Your Project", pnlTitle);
  lblTitle->setObjectName("lblTitle");
  QFont bold = lblTitle->font();
  bold.setBold(true);
  lblTitle->setFont(bold);
  btnClose = new QToolButton(pnlTitle);
  btnClose->setObjectName("btnClose");
  btnClose->setText("X");
  btnClose->setAutoRaise(true);
  btnClose->setStyleSheet("QToolButton { color: white; font-weight: bold; }");
  btnClose->setFocusPolicy(Qt::NoFocus);
  connect(btnClose, &QToolButton::clicked, this, &TFrmMagic::btnCloseClick);

  for (size_t i = 0; i < pnlStep.size(); ++i) {
    // Filling their area without a bevel, in the window's colour.
    auto* panel = new QFrame(this);
    panel->setObjectName(QString("pnlStep%1").arg(i + 1));
    panel->setFrameShape(QFrame::NoFrame);
    panel->hide();
    panel->installEventFilter(this);
    pnlStep[i] = panel;
  }
  using M = TFrmMagic;
  lnkOpenProject = AddLink(pnlStep[0], "lnkOpenProject", "Open Project", "Open an Existing Project ", 0, 0,
                           &M::lnkOpenProjectClick);
  lnkOpenData = AddLink(pnlStep[0], "lnkOpenData", "Open Data", "Load Data Files Into a New Project", 1, 1,
                        &M::lnkOpenDataClick);
  btnRecent = new QToolButton(pnlStep[0]);
  btnRecent->setObjectName("btnRecent");
  btnRecent->setToolTip("Open Recent Project");
  btnRecent->setArrowType(Qt::DownArrow);
  btnRecent->setAutoRaise(true);
  btnRecent->setFocusPolicy(Qt::NoFocus);
  // Right after the "Open Project" link, on its line.
  btnRecent->setGeometry(lnkOpenProject->geometry().right() + 3, lnkOpenProject->y(), 20, 20);
  connect(btnRecent, &QToolButton::clicked, this, &TFrmMagic::btnRecentClick);
  lnkMergeProjects =
      AddLink(pnlStep[0], "lnkMergeProjects", "Merge Projects", "", 2, 2, &M::lnkMergeProjectsClick, &imgMergeProjects);
  // Kept on the form but never shown: importing that kind of data does nothing.
  lnkImportSmd = LinkButton(pnlStep[0], "lnkImportSmd", "Import Smd Data");
  lnkImportSmd->hide();

  lnkRun = AddLink(pnlStep[1], "lnkRun", "Run", "Run Project", 0, 1, &M::lnkRunClick);
  lnkAutoRun = AddLink(pnlStep[1], "lnkAutoRun", "Auto Run", "Run Project With Current Settings", 1, 2,
                       &M::lnkAutoRunClick);
  auto* templateCaption = new QLabel("Current Template:", pnlStep[1]);
  templateCaption->setObjectName("lblTemplateCaption");
  templateCaption->setGeometry(12, 62, 110, 20);
  lblTemplate = new QLabel(pnlStep[1]);
  lblTemplate->setObjectName("lblTemplate");
  lblTemplate->setGeometry(122, 62, kStartPageSize.w - 130, 20);
  QFont templateFont = lblTemplate->font();
  templateFont.setBold(true);
  lblTemplate->setFont(templateFont);

  lnkChangeOption = AddLink(pnlStep[2], "lnkChangeOption", "Change Option", "", 0, 0, &M::lnkChangeOptionClick);
  lnkUseCurrentOption =
      AddLink(pnlStep[2], "lnkUseCurrentOption", "Use Current Option", "", 1, 1, &M::lnkUseCurrentOptionClick);

  lnkPrintReport = AddLink(pnlStep[3], "lnkPrintReport", "Print Report", "", 0, 3, &M::lnkPrintReportClick);
  lnkSaveProject = AddLink(pnlStep[3], "lnkSaveProject", "Save Project", "", 1, 0, &M::lnkSaveProjectClick);
  lnkApplication = AddLink(pnlStep[3], "lnkApplication", "", "", 2, 2, nullptr, &imgApplication);
  for (QWidget* w : {static_cast<QWidget*>(lnkApplication), static_cast<QWidget*>(imgApplication)}) {
    w->hide();
    connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this, [this] {
      if (application_) application_();
    });
  }

  btnPrev = new QPushButton("Previous", this);
  btnPrev->setObjectName("btnPrev");
  btnNext = new QPushButton("  Next   ", this);
  btnNext->setObjectName("btnNext");
  for (QPushButton* b : {btnPrev, btnNext}) b->setFocusPolicy(Qt::NoFocus);
  connect(btnPrev, &QPushButton::clicked, this, &TFrmMagic::btnPrevClick);
  connect(btnNext, &QPushButton::clicked, this, &TFrmMagic::btnNextClick);

  popRecent = new QMenu(this);
  popRecent->setObjectName("popRecent");
  for (int i = 0; i < 4; ++i) {
    QAction* item = popRecent->addAction(QString());
    item->setObjectName(QString("miRecent%1").arg(i + 1));
    connect(item, &QAction::triggered, this, [this, item] {
      if (main_) main_->OpenRecentProject(item->data().toInt());
    });
  }

  for (QWidget* w : std::initializer_list<QWidget*>{pnlTitle, lblTitle, picture})
    w->installEventFilter(this);

  const int stepTop = kTitleHeight;
  const int stepHeight = kStartPageSize.h - kTitleHeight - kBottomHeight;
  pnlTitle->setGeometry(0, 0, kStartPageSize.w, kTitleHeight);
  lblTitle->setGeometry(24, 2, kStartPageSize.w - 56, kTitleHeight - 4);
  btnClose->setGeometry(kStartPageSize.w - 22, 2, 18, 18);
  for (QFrame* panel : pnlStep) panel->setGeometry(0, stepTop, kStartPageSize.w, stepHeight);
  const int buttonTop = kStartPageSize.h - kBottomHeight + 5;
  btnPrev->setGeometry(kStartPageSize.w - 168, buttonTop, 78, 24);
  btnNext->setGeometry(kStartPageSize.w - 84, buttonTop, 78, 24);

  Timer1 = std::make_unique<ui::TickTimer>([this] { tick(); }, 100, false);
  ApplyState();
  FrmMagic = this;
  CloseSplash();
}

TFrmMagic::~TFrmMagic() {
  if (FrmMagic == this) FrmMagic = nullptr;
}

QPushButton* TFrmMagic::AddLink(QFrame* panel, const char* name, const char* caption, const char* hint, int row,
                                int kind, void (TFrmMagic::*onClick)(), QToolButton** image) {
  const int top = 6 + row * 26;
  auto* picture = new QToolButton(panel);
  picture->setObjectName(QString(name).replace("lnk", "img"));
  picture->setIcon(StartPageLinkIcon(kind));
  picture->setAutoRaise(true);
  picture->setFocusPolicy(Qt::NoFocus);
  picture->setGeometry(12, top, 20, 20);
  auto* link = LinkButton(panel, name, caption);
  link->setGeometry(36, top, std::max(40, link->sizeHint().width()), 20);
  if (*hint) {
    link->setToolTip(hint);
    picture->setToolTip(hint);
  }
  if (onClick) {
    connect(link, &QPushButton::clicked, this, onClick);
    connect(picture, &QToolButton::clicked, this, onClick);
  }
  if (image) *image = picture;
  return link;
}

void TFrmMagic::SetStep(int step, int reached) {
  std::string templateName;
  if (main_ && main_->CurrentNavigator()) templateName = main_->CurrentNavigator()->Project.GetTemplateName();
  const ClStartPageState::St_Effects effects = state_.SetStep(step, reached, templateName);
  ApplyState();
  if (effects.showMainWindow && main_) main_->show();
  if (effects.moveToCorner && main_) {
    const QRect frame = main_->frameGeometry();
    const ui::IPoint corner = StartPageCornerPosition(ui::fromQRect(frame), kStartPageSize);
    move(corner.x, corner.y);
  }
}

void TFrmMagic::ApplyState() {
  lblTitle->setText(ui::toQString(state_.Title()));
  const int front = static_cast<int>(state_.Panel()) - 1;
  for (int i = 0; i < static_cast<int>(pnlStep.size()); ++i) pnlStep[static_cast<size_t>(i)]->setVisible(i == front);
  btnPrev->setVisible(state_.PreviousVisible());
  btnPrev->setEnabled(state_.PreviousEnabled());
  btnNext->setVisible(state_.NextVisible());
  btnNext->setEnabled(state_.NextEnabled());
  lnkMergeProjects->setVisible(state_.MergeVisible());
  imgMergeProjects->setVisible(state_.MergeVisible());
  lblTemplate->setText(ui::toQString(state_.TemplateText()));
}

void TFrmMagic::SetBusy(bool busy) {
  busy_ = busy;
  const bool wanted = main_ && main_->Action(En_MainAction::MagicWizard)->isChecked();
  setVisible(!busy && wanted);
  if (busy)
    BeginReportUpdate();
  else
    EndReportUpdate();
}

void TFrmMagic::SetApplication(const std::string& caption, std::function<void()> onClick) {
  application_ = std::move(onClick);
  lnkApplication->setText(ui::toQString(caption));
  lnkApplication->setVisible(static_cast<bool>(application_));
  imgApplication->setVisible(static_cast<bool>(application_));
}

void TFrmMagic::ShowPage(bool show) { setVisible(show); }

void TFrmMagic::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Timer1->setEnabled(false);
  resize(kStartPageSize.w, kStartPageSize.h);
  if (rememberedLeft_ != 0 && rememberedTop_ != 0) move(rememberedLeft_, rememberedTop_);
}

void TFrmMagic::btnCloseClick() {
  if (!main_ || !main_->isVisible()) {
    close();
    return;
  }
  const QRect page = frameGeometry();
  const QPoint bar = main_->ToolbarRight ? main_->ToolbarRight->mapTo(main_, QPoint(0, 0)) : QPoint(0, 0);
  const QPoint mainTopLeft = main_->frameGeometry().topLeft();
  shrink_.Start(ui::fromQRect(page), ShrinkTarget({mainTopLeft.x(), mainTopLeft.y()}, {bar.x(), bar.y()}));
  rememberedLeft_ = page.left();
  rememberedTop_ = page.top();
  QAction* magic = main_->Action(En_MainAction::MagicWizard);
  magic->setChecked(false);
  Timer1->setEnabled(true);
}

void TFrmMagic::tick() {
  if (shrink_.Tick()) {
    setGeometry(ui::toQRect(shrink_.Rect()));
    return;
  }
  Timer1->setEnabled(false);
  hide();
}

void TFrmMagic::btnNextClick() { SetStep(state_.NextStep(), -1); }

void TFrmMagic::btnPrevClick() { SetStep(state_.PreviousStep(), -1); }

void TFrmMagic::RunCommand(int action) {
  if (main_) main_->Action(static_cast<En_MainAction>(action))->trigger();
}

void TFrmMagic::lnkOpenProjectClick() { RunCommand(static_cast<int>(En_MainAction::OpenProject)); }

void TFrmMagic::lnkOpenDataClick() {
  if (!main_) return;
  ClProjectNavigator* before = main_->CurrentNavigator();
  const int stateBefore = main_->ViewState();
  RunCommand(static_cast<int>(En_MainAction::OpenData));
  ClProjectNavigator* after = main_->CurrentNavigator();
  if (after && (after != before || stateBefore < 0)) SetStep(2, 2);
}

void TFrmMagic::lnkMergeProjectsClick() { RunCommand(static_cast<int>(En_MainAction::MergeProject)); }

void TFrmMagic::btnRecentClick() {
  if (!main_) return;
  const QList<QAction*> items = popRecent->actions();
  for (int i = 0; i < items.size() && i < 4; ++i) {
    const QAction* source = main_->RecentProjectItem(i);
    items[i]->setText(source->text());
    items[i]->setVisible(source->isVisible());
    items[i]->setData(source->data());
  }
  popRecent->popup(QCursor::pos());
}

void TFrmMagic::lnkRunClick() { RunCommand(static_cast<int>(En_MainAction::Run)); }

void TFrmMagic::lnkAutoRunClick() { RunCommand(static_cast<int>(En_MainAction::AutoRun)); }

void TFrmMagic::lnkChangeOptionClick() {
  ClProjectNavigator* navigator = main_ ? main_->CurrentNavigator() : nullptr;
  if (!navigator) return;
  if (navigator->ShowRunWizard(0) && navigator->RunProject()) SetStep(4, -1);
  SetViewStateFromProject();
}

void TFrmMagic::lnkUseCurrentOptionClick() {
  ClProjectNavigator* navigator = main_ ? main_->CurrentNavigator() : nullptr;
  if (!navigator) return;
  if (navigator->RunProject()) SetStep(4, -1);
  SetViewStateFromProject();
}

void TFrmMagic::SetViewStateFromProject() {
  if (main_ && main_->CurrentNavigator()) main_->SetViewState(main_->CurrentNavigator()->Project.GetCurrentStep());
}

void TFrmMagic::lnkPrintReportClick() { RunCommand(static_cast<int>(En_MainAction::PrintReport)); }

void TFrmMagic::lnkSaveProjectClick() { RunCommand(static_cast<int>(En_MainAction::SaveProject)); }

void TFrmMagic::keyPressEvent(QKeyEvent* event) {
  // The main window's key handler (its key preview) takes the keys pressed here.
  if (!main_) return QWidget::keyPressEvent(event);
  ui::AppMessage message;
  message.kind = ui::MsgKind::KeyDown;
  message.vk = ui::toVk(event->key(), event->modifiers());
  message.modifiers = ui::toMod(event->modifiers());
  message.autoRepeat = event->isAutoRepeat();
  message.target = main_;
  message.window = main_;
  bool handled = false;
  if (message.vk != 0) ui::KeyPreview::Dispatch(message, handled);
  if (!handled) QWidget::keyPressEvent(event);
}

bool TFrmMagic::DragPress(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  dragging_ = true;
  dragStart_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  return true;
}

bool TFrmMagic::DragMove(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return false;
  move(event->globalPosition().toPoint() - dragStart_);
  return true;
}

bool TFrmMagic::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return DragPress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
      return DragMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      dragging_ = false;
      return false;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void TFrmMagic::mousePressEvent(QMouseEvent* event) {
  if (!DragPress(event)) QWidget::mousePressEvent(event);
}

void TFrmMagic::mouseMoveEvent(QMouseEvent* event) {
  if (!DragMove(event)) QWidget::mouseMoveEvent(event);
}

void TFrmMagic::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}
