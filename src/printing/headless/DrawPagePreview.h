// DrawPagePreview.h: the page setup dialog's small picture of the page with its margins.
#pragma once

#include "printing/headless/St_PageSetupOption.h"
#include "ui/core/display_list.h"

// Draws, inside area (pixels): the button-face background, the page centred in a square of 94 %
// of the area's width (turned for landscape), the printable area inset by the margins with a
// grey outline and black horizontal hatching, and a black drop shadow along the right and
// bottom edges. The margins are not turned for landscape.
ui::DisplayList DrawPagePreview(const St_PageSetupOption& page, const ui::IRect& area);
