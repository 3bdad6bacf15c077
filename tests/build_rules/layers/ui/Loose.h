// Planted: a source directly in ui/.  // expect: reported
#pragma once
