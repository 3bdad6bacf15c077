// Planted includes for the layer check: the plain platform layer is below its Qt binding.
#pragma once

#include "core/Strings.h"
#include "ui/core/chart/ChartModel.h"
#include "ui/qt/painter.h"  // expect: reported
