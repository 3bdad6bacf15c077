// Planted: a header the build reaches through an include path of its own (-I tools/kitpanels).
#pragma once

#include "KitExports.h"
#include "model/Project.h"
