// Planted: a suffix in capitals is read too.
#include "shell/TFrmMain.h"  // expect: reported
