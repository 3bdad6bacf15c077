// ClControlHolder.h: lends one control (a viewer's tool bar) to a host panel while the lender's
// page is shown, and gives it back to where it came from.
#pragma once

class QWidget;

// A plain record in its owner; it neither owns the control nor the host. The control fills the
// host while lent (the original's alClient); its place in the return parent's layout is its
// alignment and is restored on Release.
class ClControlHolder {
 public:
  ClControlHolder() = default;

  void SetHost(QWidget* host) { m_Host = host; }
  QWidget* GetHost() const { return m_Host; }
  // Gives back whatever is held first. A null control or a holder without a host holds nothing.
  void Hold(QWidget* returnParent, QWidget* control);
  void Release();
  QWidget* GetControl() const { return m_Control; }

 private:
  QWidget* m_Host = nullptr;
  QWidget* m_ReturnParent = nullptr;
  QWidget* m_Control = nullptr;
  // Index of the control in its return parent's box layout, -1 when it sat in none.
  int m_SavedAlign = -1;
};
