// Planted: a source in a folder the layer order does not name.  // expect: reported
#include "core/Strings.h"
