// main.cpp: entry point of Allotrace.
#include <memory>

#include "shell/AllotraceMain.h"
#include "shell/PanelManagerWiring.h"
#include "shell/SizeManagerWiring.h"
#include "shell/TFrmMagic.h"
#include "shell/TFrmMain.h"

// Hands the start-up code factories instead of finished objects: nothing is built here, and
// FrmMain is read only when the start page is made.
int main(int argc, char** argv) {
  StartOptions options;
  options.forms.panelManager = [] { return MakePanelManager(); };
  options.forms.sizeManager = [] { return MakeSizeManager(); };
  options.forms.startPage = [] { return std::make_unique<TFrmMagic>(FrmMain); };
  return AllotraceMain(argc, argv, options);
}
