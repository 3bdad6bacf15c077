// KitDefinitions.h - what the shared kit definitions say a run must show: a kit's ladder alleles
// and the controls' genotypes, and the calls of an allele stage in the same form. Header only;
// needs processing.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "processing/data/ClAlleleData.h"
#include "testsupport/TestSupport.h"

namespace testsupport {

using Genotypes = std::map<std::string, std::set<std::string>>;  // marker -> allele labels

// The "<Locus><Name>..." blocks of a kit's ladder description with their "<Allele><Name>...";
// the amelogenin alleles 1 and 2 are the panels' X and Y.
inline Genotypes LadderAllelesOfKit(const std::string& relative) {
  const std::string text = ReadText(DataPath(relative));
  auto nameAfter = [&text](size_t at) {
    const size_t from = text.find("<Name>", at) + 6;
    return text.substr(from, text.find("</Name>", from) - from);
  };
  Genotypes out;
  for (size_t locus = text.find("<Locus>"); locus != std::string::npos;) {
    const size_t next = text.find("<Locus>", locus + 1);
    const std::string name = nameAfter(locus);
    for (size_t a = text.find("<Allele>", locus); a != std::string::npos && a < next; a = text.find("<Allele>", a + 1)) {
      const std::string allele = nameAfter(a);
      out[name].insert(name != "AMEL" ? allele : allele == "1" ? "X" : "Y");
    }
    locus = next;
  }
  return out;
}

// The called alleles per marker: labelled peaks that pass or need a check.
inline Genotypes CalledAlleles(const ClAlleleData& stage, int* calls = nullptr) {
  Genotypes out;
  if (calls) *calls = 0;
  for (const St_AllelePeak* peak : stage.ShownPeaks) {
    if (!peak->IsCalled() || peak->Deleted || peak->Quality > PeakCheck) continue;
    out[peak->MarkerName].insert(peak->AlleleName);
    if (calls) ++*calls;
  }
  return out;
}

// The controls named in the positive-control list's header, in order.
inline std::vector<std::string> ControlNames() {
  const std::string text = ReadText(DataPath("osiris/definitions/StandardPositiveControlList.txt"));
  const std::string header = text.substr(0, text.find('\n'));
  std::vector<std::string> out(1);
  for (char c : header) {
    if (c == '\t') out.emplace_back();
    else if (c != '"' && c != '\r') out.back() += c;
  }
  out.erase(out.begin());  // "Locus"
  return out;
}

// One control of the positive-control list (its column): "a,b" or "a" per locus.
inline Genotypes ControlGenotype(const std::string& control) {
  const std::string text = ReadText(DataPath("osiris/definitions/StandardPositiveControlList.txt"));
  auto cells = [](const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
      if (c == '\t') out.emplace_back();
      else if (c != '"' && c != '\r') out.back() += c;
    }
    return out;
  };
  Genotypes out;
  size_t column = 0;
  size_t at = 0;
  for (bool header = true; at < text.size(); header = false) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::vector<std::string> row = cells(text.substr(at, end - at));
    at = end + 1;
    if (header) {
      for (size_t k = 0; k < row.size(); ++k)
        if (row[k] == control) column = k;
      continue;
    }
    if (column == 0 || column >= row.size() || row[column].empty()) continue;
    std::set<std::string>& alleles = out[row[0]];
    for (size_t from = 0; from <= row[column].size();) {
      const size_t comma = std::min(row[column].find(',', from), row[column].size());
      const std::string allele = row[column].substr(from, comma - from);
      alleles.insert(row[0] != "AMEL" ? allele : allele == "1" ? "X" : "Y");
      from = comma + 1;
    }
  }
  return out;
}

}  // namespace testsupport
