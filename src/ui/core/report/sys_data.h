// sys_data.h: a label whose text the run supplies (report title, date and time, page number).
#pragma once

#include "ui/core/report/label.h"

namespace ui::report {

enum class SysDataKind { ReportTitle, DateTime, PageNumber };

// Prints text (a prefix such as "Page ") followed by the value of its kind.
class SysData : public Label {
 public:
  std::string textFor(const SysValues& sys) const override;

  SysDataKind data = SysDataKind::PageNumber;
};

}  // namespace ui::report
