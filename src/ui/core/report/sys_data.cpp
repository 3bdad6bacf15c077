// sys_data.cpp: system-data texts.
#include "ui/core/report/sys_data.h"

namespace ui::report {

// Label::print measures and draws what this returns, so autoSize covers the prefix too: "Page " on
// page 3 gives "Page 3".
std::string SysData::textFor(const SysValues& sys) const {
  switch (data) {
    case SysDataKind::ReportTitle: return text + sys.title;
    case SysDataKind::DateTime: return text + sys.dateTime;
    case SysDataKind::PageNumber: return text + std::to_string(sys.pageNumber);
  }
  return text;
}

}  // namespace ui::report
