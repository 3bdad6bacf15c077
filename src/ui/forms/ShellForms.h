// ShellForms.h: what the main window needs of the long-lived forms that other parts of the
// program build (start page, panel and size-standard managers, print preview) and of the
// navigator tree beside it. The entry function creates them through St_ShellFormFactories; a
// form without a factory is simply absent.
#pragma once

#include <functional>
#include <memory>
#include <string>

class ClProjectNavigator;

// The floating start page: its step follows the main window's view state.
class ClStartPage {
 public:
  virtual ~ClStartPage() = default;
  // A reached value >= 0 is stored first; step 0 means no project.
  virtual void SetStep(int step, int reached) = 0;
  // Busy hides the page while the main window works.
  virtual void SetBusy(bool busy) = 0;
  // The application link; visible exactly when onClick is set.
  virtual void SetApplication(const std::string& caption, std::function<void()> onClick) = 0;
  virtual void ShowPage(bool show) = 0;
};

// The panel manager and the size-standard manager, kept for the whole run.
class ClProjectEditorForm {
 public:
  virtual ~ClProjectEditorForm() = default;
  // Forgets the samples and settings of the project being closed.
  virtual void DetachProject() = 0;
};

// The print preview; the main window only keeps it alive.
class ClPrintPreviewForm {
 public:
  virtual ~ClPrintPreviewForm() = default;
};

// The project tree on the main window's left.
class ClNavigatorPane {
 public:
  virtual ~ClNavigatorPane() = default;
  // Null detaches the tree.
  virtual void SetNavigator(ClProjectNavigator* navigator) = 0;
  virtual void RebuildTree() = 0;
};

struct St_ShellFormFactories {
  std::function<std::unique_ptr<ClProjectEditorForm>()> panelManager;
  std::function<std::unique_ptr<ClProjectEditorForm>()> sizeManager;
  std::function<std::unique_ptr<ClPrintPreviewForm>()> printPreview;
  std::function<std::unique_ptr<ClStartPage>()> startPage;
};
