// TAlleleOptionDlg.cpp: the recall options dialog bound to its form.
#include "alleles/TAlleleOptionDlg.h"

#include "model/ClProject.h"
#include "ui/core/services.h"

namespace {
TRecallPanelChooser gChooser = nullptr;
TRecallPanelImporter gImporter = nullptr;
}  // namespace

TAlleleOptionDlg::TAlleleOptionDlg(St_ProjectSettings& settings, ClSampleArray* samples, St_RecallOption& option,
                                   QWidget* owner)
    : QDialog(owner), form_(settings, option, samples ? samples->DyeCount : 0) {
  setObjectName("AlleleOptionDlg");
  form_.Init();
  setWindowTitle(QString::fromStdString(form_.caption));
}

TAlleleOptionDlg::~TAlleleOptionDlg() = default;

bool TAlleleOptionDlg::Execute(QWidget* owner, int scope, St_RecallOption& option, ClProject* project,
                               St_ProjectSettings& settings) {
  if (!ui::services().dialogs) return false;
  option.scope = uint8_t(scope);
  TAlleleOptionDlg dialog(settings, project ? &project->Samples : nullptr, option, owner);
  return ui::services().dialogs->exec(dialog) == QDialog::Accepted;
}

void TAlleleOptionDlg::SetPanelManagerHooks(TRecallPanelChooser chooser, TRecallPanelImporter importer) {
  gChooser = chooser;
  gImporter = importer;
}

void TAlleleOptionDlg::done(int result) { QDialog::done(result); }
