// test_gui_pch.h: the test headers and the Qt headers of the GUI libraries, precompiled once for
// all widget, screenshot and X test programs.
#pragma once

#ifdef __cplusplus
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#endif

#include "ui/qt/pch/gui_pch.h"
