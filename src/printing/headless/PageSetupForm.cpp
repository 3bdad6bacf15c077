// PageSetupForm.cpp: loading, paper, orientation and the checks of the "Page Setup" dialog.
#include "printing/headless/PageSetupForm.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ui/core/number_text.h"

std::string MillimetreText(int hundredths) { return ui::formatFixed(hundredths * 0.01, 1); }

std::string BoundText(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

void ApplyPaperSize(PageSetupForm& form, int paperIndex) {
  const int index = ValidPaperIndex(paperIndex);
  form.Page.PaperIndex = index;
  form.Page.Width = PaperSizeTable[index].Width;
  form.Page.Height = PaperSizeTable[index].Height;
  form.Width = MillimetreText(form.Page.Width);
  form.Height = MillimetreText(form.Page.Height);
  form.SizeReadOnly = index != kCustomPaperIndex;
}

void ChooseOrientation(PageSetupForm& form, bool portrait) { form.Page.Portrait = portrait; }

void LoadPageSetup(PageSetupForm& form, const St_PageSetupOption& page) {
  form.Page = page;
  form.MarginLeft = MillimetreText(page.MarginLeft);
  form.MarginRight = MillimetreText(page.MarginRight);
  form.MarginTop = MillimetreText(page.MarginTop);
  form.MarginBottom = MillimetreText(page.MarginBottom);
  if (page.PaperIndex == kCustomPaperIndex) {
    PaperSizeTable[kCustomPaperIndex].Width = page.Width;
    PaperSizeTable[kCustomPaperIndex].Height = page.Height;
  }
  ApplyPaperSize(form, page.PaperIndex);
  form.PortraitEnabled = !page.LandscapeOnly();
  ChooseOrientation(form, page.LandscapeOnly() ? false : page.Portrait);
}

namespace {

struct Check {
  PageSetupField field;
  const std::string* text;
  int* value;
  double min, max;
  const char* rangeMessage;
};

// One box: a number within min..max. The range is always checked: a margin of 500 mm must not
// pass a 0.9 mm bound just because both bounds are below 1.
std::optional<std::string> checkBox(const std::string& text, double min, double max, const char* rangeMessage, double& value) {
  std::optional<double> v = ui::parseDouble(text);
  if (!v) return std::string("Invalid Input! Illegal charactors! ");
  if (*v > max || *v < min) {
    if (rangeMessage) return std::string("Invalid Input! ") + rangeMessage;
    return "Invalid Input! Input value should be within " + BoundText(min) + " ~ " + BoundText(max) + ". ";
  }
  value = *v;
  return std::nullopt;
}

}  // namespace

std::optional<PageSetupError> ValidatePageSetup(PageSetupForm& form, std::optional<PageSetupField> field) {
  St_PageSetupOption& p = form.Page;
  const char* margin = "Margin out of page!";
  // Bounds of the later boxes use the values the earlier ones have just stored.
  auto bound = [](int length, int other) { return std::max(length - other, 0) / 100.0; };
  const PageSetupField order[] = {PageSetupField::Width,     PageSetupField::Height,   PageSetupField::MarginLeft,
                                  PageSetupField::MarginRight, PageSetupField::MarginTop, PageSetupField::MarginBottom};
  for (PageSetupField f : order) {
    if (field && *field != f) continue;
    Check c{};
    switch (f) {
      case PageSetupField::Width: c = {f, &form.Width, &p.Width, 2.6, 558.7, nullptr}; break;
      case PageSetupField::Height: c = {f, &form.Height, &p.Height, 2.6, 558.7, nullptr}; break;
      case PageSetupField::MarginLeft: c = {f, &form.MarginLeft, &p.MarginLeft, 0, bound(p.Width, p.MarginRight), margin}; break;
      case PageSetupField::MarginRight: c = {f, &form.MarginRight, &p.MarginRight, 0, bound(p.Width, p.MarginLeft), margin}; break;
      case PageSetupField::MarginTop: c = {f, &form.MarginTop, &p.MarginTop, 0, bound(p.Height, p.MarginBottom), margin}; break;
      case PageSetupField::MarginBottom: c = {f, &form.MarginBottom, &p.MarginBottom, 0, bound(p.Height, p.MarginTop), margin}; break;
    }
    double value = 0;
    if (std::optional<std::string> error = checkBox(*c.text, c.min, c.max, c.rangeMessage, value)) return PageSetupError{*error, f};
    *c.value = int(std::lround(value * 100));
  }
  return std::nullopt;
}
