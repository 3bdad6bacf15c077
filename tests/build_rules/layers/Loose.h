// Planted: a source directly in the root.  // expect: reported
#pragma once
