// Planted: a core source of this suffix is read too.
#include "shell/TFrmMain.h"  // expect: reported
