// tick_label_reuse.h: axes that measure a tick label once per font and text, and on a recorded
// drawing lay it out once: a report draws hundreds of charts with the same labels.
#pragma once

class QCPAxis;

namespace ui {

// Gives the axis a painter that draws and measures exactly as its own; call before it is drawn.
void reuseTickLabels(QCPAxis& axis);

}  // namespace ui
