// band.h: a horizontal strip of a report (page header or footer, detail, child, sub-detail)
// with its controls.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/core/report/control.h"
#include "ui/core/report/report_run.h"

namespace ui::report {

enum class BandKind { PageHeader, PageFooter, Detail, Child, SubDetail };

// Bands belong to their report, which creates them. A child prints right after its parent when
// it is enabled and taller than 0. A sub-detail's records follow each record of its master (the
// detail or another sub-detail), asked for through its own onNeedData.
class Band {
 public:
  using NeedData = std::function<void(ReportRun&, bool& more)>;

  Band(BandKind kind, Band* parent) : kind_(kind), parent_(parent) {}
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  BandKind kind() const { return kind_; }
  // The band a child follows or a sub-detail's master; null for the others.
  Band* parent() const { return parent_; }
  Band* child() const { return child_; }

  template <class T>
  T& add() {
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    controls_.push_back(std::move(owned));
    return ref;
  }
  Control& add(std::unique_ptr<Control> control) {
    controls_.push_back(std::move(control));
    return *controls_.back();
  }
  void clearControls() { controls_.clear(); }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // The height the band takes when printed: its height, grown by its stretching memos.
  double printedHeight(const TextMetrics& metrics) const;

  double height = 0;
  bool enabled = true;
  bool forceNewPage = false;
  NeedData onNeedData;

 private:
  friend class Report;
  BandKind kind_;
  Band* parent_;
  Band* child_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
};

}  // namespace ui::report
