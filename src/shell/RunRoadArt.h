// RunRoadArt.h: the pictures of the options pages, the prompts and the start page, drawn at run
// time.
#pragma once

#include <QIcon>
#include <QImage>

// Five coloured bars of different heights: the intensity coefficients button.
QIcon IntensityCoefficientsIcon();
// A panel of bins: the panel editor button.
QIcon PanelEditorIcon();
// A ladder of fragments: the size-standard editor button.
QIcon SizeStandardIcon();
// A square of the dye's display colour, for the dye choice lists.
QIcon DyeIcon(int dye);
// A ruler with a check mark: the header of the old-calibration prompt (48 x 48).
QImage CalibrationPicture();
// The start page's title picture (16 x 16) and the pictures beside its links.
QIcon StartPageTitleIcon();
QIcon StartPageLinkIcon(int kind);
