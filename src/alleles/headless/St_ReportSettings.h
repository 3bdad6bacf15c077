// St_ReportSettings.h: the settings record a report frame points at; the base only reads IsVertical.
#pragma once

#include <string>

// Each report kind derives its own record (the allele report's adds its options) and names it.
struct St_ReportSettings {
  virtual ~St_ReportSettings() = default;
  virtual std::string GetName() const { return "Base Report"; }

  bool IsVertical = false;  // the table is transposed: samples run along the columns
  int style = 0;            // the report style code of the report kind
};
