// Planted: a source in a part of ui/ the layer order does not name.  // expect: reported
#pragma once
