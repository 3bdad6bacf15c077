// Planted includes for the layer check: a tool implements what the model owns.
#include "model/GroupingApi.h"
#include "ui/core/geometry.h"  // expect: reported
