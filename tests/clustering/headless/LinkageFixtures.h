// LinkageFixtures.h: reads the SciPy reference merges that tests/fixtures/clustering/make_fixtures.py
// writes, and lists the merges a clustered set holds.
#pragma once

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "clustering/headless/ClsAFLPClusterBasicUnit.h"
#include "clustering/headless/ClsAFLPClusterSet.h"

namespace linkagefixtures {

struct Merge {
  std::vector<int> members;  // sorted rows
  double value = 0;          // join value (similarity, or distance for the Euclidean measure)
};

struct Case {
  std::string name;
  int method = 0, linkage = 0, expected = 0, clear = 0;
  std::vector<std::vector<int32_t>> rows;
  std::vector<Merge> merges;  // SciPy's n - 1, in order
};

inline std::string FixturePath(const std::string& file) {
  return std::string(ALLOTRACE_TEST_SOURCE) + "/../fixtures/clustering/" + file;
}

inline std::vector<Case> ReadCases(const std::string& file) {
  std::ifstream in(FixturePath(file));
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("case ", 0) != 0) continue;
    std::istringstream head(line.substr(5));
    Case c;
    int n = 0, columns = 0;
    head >> c.name >> c.method >> c.linkage >> n >> columns >> c.expected >> c.clear;
    for (int r = 0; r < n && std::getline(in, line); ++r) {
      std::istringstream values(line);
      std::vector<int32_t> row(static_cast<size_t>(columns));
      for (int32_t& v : row) values >> v;
      c.rows.push_back(std::move(row));
    }
    std::map<int, std::vector<int>> members;
    for (int i = 0; i < n; ++i) members[i] = {i};
    for (int k = 0; k + 1 < n && std::getline(in, line); ++k) {
      std::istringstream values(line);
      int a = 0, b = 0;
      Merge m;
      values >> a >> b >> m.value;
      m.members = members[a];
      m.members.insert(m.members.end(), members[b].begin(), members[b].end());
      std::sort(m.members.begin(), m.members.end());
      members[n + k] = m.members;
      c.merges.push_back(std::move(m));
    }
    cases.push_back(std::move(c));
  }
  return cases;
}

// Every cluster the set's merges made (all but the set and the leaves), with its join value: the
// only pair of its two children.
inline std::vector<Merge> MergesOf(ClsAFLPClusterSet& set) {
  std::vector<ClsAFLPClusterUnit*> all;
  set.CollectPostOrder(all);
  std::vector<Merge> out;
  for (ClsAFLPClusterUnit* u : all) {
    if (u == &set || u->Children.empty()) continue;
    Merge m;
    for (const ClsAFLPClusterBasicUnit* b : u->Members) m.members.push_back(b->Index);
    std::sort(m.members.begin(), m.members.end());
    m.value = u->ChildMatrix.RowCount() >= 2 ? u->ChildMatrix.At(0, 1) : -1.0;
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace linkagefixtures
