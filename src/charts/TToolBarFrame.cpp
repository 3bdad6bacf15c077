// TToolBarFrame.cpp: the flat tool bar with fixed-size buttons.
#include "charts/TToolBarFrame.h"

#include <QActionEvent>
#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>

namespace {

// Gives every button it makes for an action the tool bar's one button size.
class FlatToolBar : public QToolBar {
 public:
  explicit FlatToolBar(QWidget* parent) : QToolBar(parent) {}

 protected:
  void actionEvent(QActionEvent* event) override {
    QToolBar::actionEvent(event);
    if (event->type() != QEvent::ActionAdded) return;
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(event->action())))
      button->setFixedSize(TToolBarFrame::kButtonWidth, TToolBarFrame::kButtonHeight);
  }
};

}  // namespace

TToolBarFrame::TToolBarFrame(QWidget* owner, ClChartController* controller)
    : QFrame(owner), m_Controller(controller) {
  resize(594, 23);
  setFrameShape(QFrame::NoFrame);
  ToolBar = new FlatToolBar(this);
  m_Bar = ToolBar;
  ToolBar->setObjectName("ToolBar");
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setIconSize(QSize(ImageList1.Width(), ImageList1.Height()));
  ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // No edge borders: the bar is as high as its buttons.
  ToolBar->setStyleSheet("QToolBar { border: 0px; padding: 0px; spacing: 0px; }");
  ToolBar->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar);
  // AutoSize: the frame takes the bar's height.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TToolBarFrame::~TToolBarFrame() {
  if (m_Bar && m_Bar->parent() != this) delete m_Bar.data();
}

void TToolBarFrame::InitToolBar() {}

void TToolBarFrame::UpdateToolBar() {}
