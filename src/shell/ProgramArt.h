// ProgramArt.h: the program's own pictures, drawn at run time: the built-in cover, the window
// icon and the tool bar images.
#pragma once

#include <QIcon>
#include <QImage>

#include "shell/headless/MainActions.h"

// The cover shown on the splash, behind an empty view panel and in the about box: dye traces
// over a dark ground, the name in the lower part (the top left stays dark for the white status
// line).
QImage BuiltInCoverPicture(int width = 702, int height = 413);
QIcon ProgramIcon();
// A 16 x 16 picture for a tool button; an empty icon for commands that have none.
QIcon ToolImage(En_MainAction action);
