// Planted includes for the layer check: model is below tools and every window.
#include <vector>

#include "core/Strings.h"
#include "model/Project.h"
#include "tools/grouping/GroupingApi.h"  // expect: reported
#include "charts/TChartFrame.h"  // expect: reported
#include "generated/soapStub.h"
#include <processing/Signal.h>
#include <shell/TFrmMain.h>  // expect: reported
#include "../core/Strings.h"
#include "../shell/TFrmMain.h"  // expect: reported
#include "./../editors/TPanelManagerDlg.h"  // expect: reported
#include "../../layers/shell/TFrmMain.h"  // expect: reported
#include "KitExports.h"  // expect: reported
#include <KitExports.h>  // expect: reported
  #  include   "shell/TFrmMain.h"  // expect: reported
#/* a comment */include "shell/TFrmMain.h"  // expect: reported
%:include "shell/TFrmMain.h"  // expect: reported
#include_next <shell/TFrmMain.h>  // expect: reported
#import "shell/TFrmMain.h"  // expect: reported
#include <shell//headless/../TFrmMain.h>  // expect: reported
#include \
    "shell/TFrmMain.h"  // expect: reported
// #include "shell/TFrmMain.h"
/* Not compiled:
#include "shell/TFrmMain.h"
*/
const char* text = "#include \"shell/TFrmMain.h\"";
