// TFrmMain_navigator.cpp: the navigator tree on the main window's left, the entries the window
// adds to its popup, and the window's key preview.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>

#include "alleles/TReportFrame.h"
#include "charts/TDlgSampleInfo.h"
#include "charts/TDlgSortSample.h"
#include "charts/TNavigatorFrame.h"
#include "model/ClSample.h"
#include "model/CurrentProject.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainCommandTargets.h"
#include "shell/headless/MainKeyPreview.h"
#include "ui/core/app_message.h"

namespace {

// The tree frame as the window's navigator pane.
class NavigatorFramePane : public ClNavigatorPane {
 public:
  // Forwards the pane calls to the frame without owning it; the frame belongs to its Qt parent,
  // pnlNavigator.
  explicit NavigatorFramePane(TNavigatorFrame* frame) : frame_(frame) {}
  void SetNavigator(ClProjectNavigator* navigator) override { frame_->SetNavigator(navigator); }
  void RebuildTree() override { frame_->RebuildTree(); }

 private:
  TNavigatorFrame* frame_;
};

// qobject_cast also accepts derived classes, so a QSpinBox counts through QAbstractSpinBox. A null
// widget gives false.
bool IsTextEntry(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
         qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
         qobject_cast<const QPlainTextEdit*>(widget);
}

}  // namespace

void TFrmMain::BuildNavigatorFrame() {
  NavigatorFrame1 = new TNavigatorFrame(pnlNavigator);
  NavigatorFrame1->setObjectName("NavigatorFrame1");
  // DockNavigatorFrame receives a plain pointer, so the window keeps the pane alive through
  // ownPane_.
  ownPane_ = std::make_unique<NavigatorFramePane>(NavigatorFrame1);
  DockNavigatorFrame(NavigatorFrame1, ownPane_.get());

  QMenu* popup = NavigatorFrame1->PopupMenu1;
  popup->addSeparator();
  auto entry = [this, popup](const char* name, const char* caption, QKeySequence key, void (TFrmMain::*handler)()) {
    QAction* action = popup->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(key);
    // The keys work while the tree has the focus, as the popup's own do.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut with this context works for the widgets its action was added to. In the popup
    // alone, the key would not reach the tree.
    NavigatorFrame1->addAction(action);
    // The handler is captured by value, because the parameters of entry are gone when the action
    // fires.
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  miSampleInfo = entry("miSampleInfo", "Sample Info", QKeySequence(Qt::Key_F2), &TFrmMain::miSampleInfoClick);
  miSortSamples = entry("miSortSamples", "Sort Samples", QKeySequence(Qt::Key_F3), &TFrmMain::miSortSamplesClick);
  miDisable = entry("miDisable", "Disable", QKeySequence(Qt::CTRL | Qt::Key_Delete), &TFrmMain::miDisableClick);
  miEditComments = entry("miEditComments", "Edit Comments", QKeySequence(Qt::Key_F4), &TFrmMain::miEditCommentsClick);
  // Connected after the frame's own handler, so it runs second.
  connect(popup, &QMenu::aboutToShow, this, [this] { NavigatorPopup(); });
}

// Runs each time the popup is about to show, so the texts and enabled states fit the sample
// selected at that moment.
void TFrmMain::NavigatorPopup() {
  const ClSample* sample = NavigatorFrame1->GetSelectedData();
  miSampleInfo->setEnabled(sample != nullptr);
  const bool disabled = sample && sample->IsDisabled();
  miDisable->setText(disabled ? "Enable" : "Disable");
  // Disabling asks for the reason, so it needs the dialog that asks; enabling does not.
  miDisable->setEnabled(sample && (disabled || MainCommandTargets().inputDisableReason));
  miEditComments->setEnabled(static_cast<bool>(MainCommandTargets().editSampleComments));
}

void TFrmMain::miSampleInfoClick() {
  // Tests the selection itself, since F2 can run this without the popup having been opened to
  // update the entries.
  if (const ClSample* sample = NavigatorFrame1->GetSelectedData()) TDlgSampleInfo::Execute(sample);
}

void TFrmMain::miSortSamplesClick() {
  if (!current_ || !TDlgSortSample::Execute()) return;
  current_->SortSamples();
  // Passes the current state again after sorting, as ApplySampleGroupingClick does.
  SetViewState(viewState_);
}

void TFrmMain::miDisableClick() {
  ClSample* sample = NavigatorFrame1->GetSelectedData();
  if (!sample || !current_) return;
  // The tree stays frozen during the toggle and the refresh. The early return stands before this
  // call, so each path that switches updates off also reaches the call that switches them on.
  NavigatorFrame1->EnableTreeUpdate(false);
  if (current_->ToggleSampleDisabled(sample, sample->IsDisabled())) {
    // A toggle that moved the project to another step changes what the window offers.
    if (current_->Project.GetCurrentStep() != viewState_) SetViewState(current_->Project.GetCurrentStep());
    current_->RefreshViews(true);
  }
  NavigatorFrame1->EnableTreeUpdate(true);
}

void TFrmMain::miEditCommentsClick() {
  ClSample* sample = NavigatorFrame1->GetSelectedData();
  const auto& edit = MainCommandTargets().editSampleComments;
  if (!sample || !current_ || !edit) return;
  // When the editor returns false, neither EditComment nor the modified mark follows.
  if (!edit(sample->StatusMessage)) return;
  current_->EditComment(sample);
  SetCurrentProjectModified(pcSampleStatusChanged);
}

void TFrmMain::FormKeyDown(AppMessage& message, bool& handled) {
  if (message.kind != ui::MsgKind::KeyDown) return;
  // Null when there is no project or the current report is of another type; DecideMainKey is told
  // which case holds.
  TReportFrame* report = current_ ? dynamic_cast<TReportFrame*>(current_->GetCurrentReport()) : nullptr;
  const St_MainKeyDecision decision = DecideMainKey(
      message.vk, message.modifiers, IsTextEntry(static_cast<const QWidget*>(message.target)), report != nullptr);
  switch (decision.action) {
    case En_MainKeyAction::NavigatorTree: {
      // A local copy, because TreeViewKeyDown reports a key it has used by setting it to 0. Any
      // other value leaves handled false, and message.vk keeps the original key.
      int key = message.vk;
      NavigatorFrame1->TreeViewKeyDown(NavigatorFrame1->TreeView, key, message.modifiers);
      handled = key == 0;
      break;
    }
    case En_MainKeyAction::MoveReport:
      // The pointer is not tested here: this case relies on DecideMainKey choosing MoveReport only
      // when told that a report exists.
      report->MoveSelection(decision.direction);
      handled = true;
      break;
    // Leaves handled as the caller set it.
    case En_MainKeyAction::None:
      break;
  }
}
