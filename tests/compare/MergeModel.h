// MergeModel.h: small project files for the merge tests, saved by the project writer.
#pragma once

#include <string>
#include <vector>

#include "compare/CompareModel.h"
#include "model/ClProject.h"
#include "testsupport/TestSupport.h"

namespace cmptest {

// A project of count samples of scans scans each, with a panel named panelName and a fixed
// valid-data start, saved by the project writer.
inline std::string SaveProject(const testsupport::TempDir& dir, const std::string& name, int count, int scans,
                        int validStart, const std::vector<std::string>& disabled = {}) {
  ClProject project;
  ClPanel panel;
  panel.PanelName = name + "_panel";
  AddMarker(panel, ("M_" + name).c_str(), 0, 100.0f, 110.0f);
  project.SetPanel(&panel);
  project.Options.AutoRawDataRange = 0;
  project.Options.ValidDataStart = validStart;
  project.StdColor = 3;
  for (int i = 0; i < count; ++i) {
    ClSample* s = AddSample(project, name + "_" + std::to_string(i) + ".fsa");
    s->RawData.Data.GetMatrix()->Resize(4, scans);
    for (const std::string& d : disabled)
      if (d == s->GetFileName()) Disable(*s);
  }
  const std::string path = dir / (name + ".kfp");
  project.SaveToFile(path, nullptr);
  return path;
}

}  // namespace cmptest
