// MergeWindowRules.cpp: the merge window's tree, dye and rename rules.
#include "compare/headless/MergeWindowRules.h"

#include <cctype>

#include "model/ClSample.h"

// Gathers small decisions that keep no state of their own: sample state to picture number,
// file-name tests, and dye flags held by the caller. The button's picture and its click both go
// through the same search for a sole chosen dye, so they agree on what is selected. Sample
// pictures come in pairs, the shown one directly after the plain one: level 2 gives 11, or 12
// while shown.
int MergeTreeImage(const ClSample& sample, bool shown) {
  if (sample.IsDisabled()) return MergeImage::Disabled;
  int image = MergeImage::NoScore;
  switch (sample.GetSizingQualityLevel()) {
    case 2: image = MergeImage::Good; break;
    case 1: image = MergeImage::Middle; break;
    case 0: image = MergeImage::Poor; break;
    default: break;
  }
  return shown ? image + 1 : image;
}

bool IsMergeProjectNodeText(const std::string& text) {
  // A bare ".kfp" has four characters and is refused; "a.kfp" passes.
  if (text.size() <= 4) return false;
  std::string tail = text.substr(text.size() - 3);
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == "KVF" || tail == "KFP";
}

std::optional<int> CommonDyeCount(const std::vector<ClSample*>& samples) {
  if (samples.empty()) return std::nullopt;
  const int count = samples.front()->GetDyeCount();
  for (const ClSample* s : samples)
    if (s->GetDyeCount() != count) return std::nullopt;
  return count;
}

int SoleChosenDye(const bool* chosen, int count) {
  int found = -1;
  for (int d = 0; d < count; ++d)
    if (chosen[d]) {
      // A second chosen dye settles the answer, so several give the same -1 as none.
      if (found >= 0) return -1;
      found = d;
    }
  return found;
}

int DyeButtonImage(const bool* chosen, int count) {
  const int dye = SoleChosenDye(chosen, count);
  return dye >= 0 ? MergeImage::FirstDye + dye : MergeImage::AllDyes;
}

void CycleDyeChoice(bool* chosen, int count) {
  if (count <= 0) return;
  const int dye = SoleChosenDye(chosen, count);
  // With 4 dyes, 1 goes to 2 and 3 wraps to 0; none or several also start at 0.
  const int next = dye >= 0 && dye < count - 1 ? dye + 1 : 0;
  for (int d = 0; d < count; ++d) chosen[d] = d == next;
}

std::string RenamedSamplePath(const std::string& oldPath, const std::string& newName) {
  const size_t slash = oldPath.find_last_of("/\\:");
  const std::string file = slash == std::string::npos ? oldPath : oldPath.substr(slash + 1);
  // Searched in the file part only, so "/p.1/a" yields no extension.
  const size_t dot = file.find_last_of('.');
  return newName + (dot == std::string::npos ? std::string() : file.substr(dot));
}
