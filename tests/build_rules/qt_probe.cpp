// qt_probe.cpp: compiled against a non-GUI library; with PROBE_INCLUDE_QT it must not build.
#include "core/ClByteReader.h"

#if PROBE_INCLUDE_QT
#include <QString>
#endif

int qt_probe() { return static_cast<int>(ClByteReader().Size()); }
