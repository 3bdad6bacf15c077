// ClControlHolder.cpp: moving a control into the host's layout and back into its own place.
#include "charts/ClControlHolder.h"

#include <QBoxLayout>
#include <algorithm>
#include <QWidget>

namespace {
// Moves one borrowed control between two box layouts: Hold notes its index and puts it into the
// host, Release puts it back at that index and clears the record.
QBoxLayout* boxOf(QWidget* w) { return w ? qobject_cast<QBoxLayout*>(w->layout()) : nullptr; }
}  // namespace

void ClControlHolder::Hold(QWidget* returnParent, QWidget* control) {
  if (m_Control) Release();
  if (!control || !m_Host) return;
  m_ReturnParent = returnParent;
  m_Control = control;
  QBoxLayout* from = boxOf(returnParent);
  // Must be read before removeWidget, after which the layout no longer knows the control.
  m_SavedAlign = from ? from->indexOf(control) : -1;
  if (from && m_SavedAlign >= 0) from->removeWidget(control);
  QBoxLayout* to = boxOf(m_Host);
  if (!to) {
    to = new QVBoxLayout(m_Host);
    to->setContentsMargins(0, 0, 0, 0);
    to->setSpacing(0);
  }
  control->setParent(m_Host);
  to->addWidget(control);
  control->show();
}

void ClControlHolder::Release() {
  if (!m_Control) return;
  if (QBoxLayout* host = boxOf(m_Host)) host->removeWidget(m_Control);
  m_Control->setParent(m_ReturnParent);
  if (QBoxLayout* back = boxOf(m_ReturnParent); back && m_SavedAlign >= 0)
    back->insertWidget(std::min(m_SavedAlign, back->count()), m_Control);
  if (m_ReturnParent) m_Control->show();
  m_Control = nullptr;
  m_ReturnParent = nullptr;
  m_SavedAlign = -1;
}
