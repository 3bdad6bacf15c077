// PanelValues.cpp: the range check of panel sizes, and what a project's panel leaves out.
#include "panels/PanelValues.h"

#include <charconv>
#include <cmath>
#include <tuple>

#include "panels/ClPanel.h"

namespace {

// One range test decides which sizes, widths and boundaries may stand, and the rest applies it to
// a whole panel. DescribeValuesOutOfRange and PanelValuesFit share one walk over markers, bins and
// boundaries, and their callbacks decide whether it goes on after a finding.
// LeaveOutValuesOutOfRange changes the panel instead, restoring boundaries that BoundariesOf took
// earlier from the same marker objects.
const char* NameOf(En_PanelValue kind) {
  switch (kind) {
    case En_PanelValue::BinSize: return "bin size";
    case En_PanelValue::BinWidth: return "bin width";
    case En_PanelValue::Boundary: return "boundary";
    case En_PanelValue::StandardSize: return "size";
  }
  return "value";
}

}  // namespace

bool PanelValueInRange(En_PanelValue kind, double v) {
  // NaN is neither above the limit nor at least 0, so without isfinite it would reach the switch
  // and pass as a StandardSize, as would minus infinity.
  if (!std::isfinite(v) || v > kMaxPanelSizeBp) return false;
  if (v >= 0) return true;
  switch (kind) {
    case En_PanelValue::BinSize:
    // -1 is exact in float and double, so equality is reliable: -1 passes, -0.5 and -1.01 do not.
    case En_PanelValue::Boundary: return v == -1.0;
    case En_PanelValue::StandardSize: return true;
    case En_PanelValue::BinWidth: return false;
  }
  return false;
}

std::string PanelValueRefusal(En_PanelValue kind, const std::string& text) {
  return std::string(NameOf(kind)) + " '" + text + "' is out of range (0 to " +
         std::to_string(static_cast<int>(kMaxPanelSizeBp)) + " bp)";
}

std::string PanelValueText(float v) {
  char buffer[64];
  // Without a precision, to_chars gives the shortest text that reads back as the same float:
  // 212.1f shows as 212.1, not 212.100006.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

namespace {

// The first rule a bin breaks, empty when none.
std::string BinRefusal(const St_Allele& b) {
  // Size comes before DefSize, so a bin with both out of range is described by Size alone.
  for (const auto& [kind, v] : {std::pair{En_PanelValue::BinSize, b.Size}, std::pair{En_PanelValue::BinSize, b.DefSize},
                                std::pair{En_PanelValue::BinWidth, b.Left_Binning},
                                std::pair{En_PanelValue::BinWidth, b.Right_Binning}})
    if (!PanelValueInRange(kind, v)) return PanelValueRefusal(kind, PanelValueText(v));
  return {};
}

// Calls found(marker, what, why, isBin) for each value of panel out of range, until it returns false.
template <typename Found>
void VisitValuesOutOfRange(const ClPanel& panel, Found found) {
  for (const ClLocus* m : panel.Loci.GetVector()) {
    const std::string marker = "marker '" + std::string(m->MarkerTitle) + "'";
    // The bins first: a boundary out of range may come from them.
    for (const St_Allele* b : m->GetVector())
      if (const std::string why = BinRefusal(*b);
          !why.empty() && !found(marker, "bin '" + std::string(b->Label) + "'", why, true))
        return;
    for (const float boundary : {m->LowerBoundary, m->UpperBoundary})
      if (!PanelValueInRange(En_PanelValue::Boundary, boundary) &&
          !found(marker, std::string(), PanelValueRefusal(En_PanelValue::Boundary, PanelValueText(boundary)), false))
        return;
  }
}

}  // namespace

void DescribeValuesOutOfRange(const ClPanel& panel, std::vector<std::string>& leftOut) {
  VisitValuesOutOfRange(panel, [&](const std::string& marker, const std::string& bin, const std::string& why, bool isBin) {
    leftOut.push_back(isBin ? marker + ": " + bin + " left out: " + why
                            : marker + ": its " + why + ", recomputed from its bins");
    return true;
  });
}

bool PanelValuesFit(const ClPanel& panel, std::string& why) {
  bool fit = true;
  VisitValuesOutOfRange(panel, [&](const std::string& marker, const std::string& bin, const std::string& what, bool isBin) {
    why = marker + (isBin ? ", " + bin : std::string()) + ": " + what;
    fit = false;
    // Ends the walk, so why keeps the first finding; a panel that fits leaves why untouched.
    return false;
  });
  return fit;
}

St_GivenBoundaries BoundariesOf(const ClPanel& panel) {
  St_GivenBoundaries given;
  // Keyed by address, so markers of equal title stay apart, but the markers of a copied panel are
  // not found here.
  for (const ClLocus* m : panel.Loci.GetVector()) given[m] = {m->LowerBoundary, m->UpperBoundary};
  return given;
}

void LeaveOutValuesOutOfRange(ClPanel& panel, const St_GivenBoundaries& given) {
  for (ClLocus* m : panel.Loci.GetVector()) {
    // Collected first, so that no bin is removed while the marker's list is being walked.
    std::vector<St_Allele*> bad;
    for (St_Allele* b : m->GetVector())
      if (!BinRefusal(*b).empty()) bad.push_back(b);
    for (St_Allele* b : bad) m->Remove(b);
    const auto found = given.find(m);
    if (found != given.end()) std::tie(m->LowerBoundary, m->UpperBoundary) = found->second;
    // Restored boundaries may be out of range themselves, so they are tested after the restore:
    // nan becomes -1 before UpdateBoundaries runs.
    for (float* boundary : {&m->LowerBoundary, &m->UpperBoundary})
      if (!PanelValueInRange(En_PanelValue::Boundary, *boundary)) *boundary = -1.0f;
    m->UpdateBoundaries();
  }
}
