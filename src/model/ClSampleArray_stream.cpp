// ClSampleArray_stream.cpp: the sample-array section of the project file.
#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ProgressBase.h"
#include "model/ClSampleArray.h"

namespace {
constexpr size_t kSourcePathSize = 260;  // at most 259 characters and the terminator
}

// Writes state, fixed-width path, count and samples in that order. The three readers below expect
// the same header, so a change here must be made in each of them.
bool ClSampleArray::SaveToStream(ClByteWriter& out, ProgressBase* progress) {
  if (progress) progress->SetPosition(0);
  out.I32(ProcessingState);
  out.FixedString(SourcePath.substr(0, kSourcePathSize - 1), kSourcePathSize);
  const int n = GetCount();
  out.I32(n);
  if (progress) progress->SetPosition(10);
  for (int i = 0; i < n; ++i) {
    ClSample::WriteToStream(out, *GetAt(i));
    out.Spill();  // a saved file takes the image sample by sample
    if (progress) progress->SetPosition(i * 100 / n);
  }
  if (progress) progress->SetPosition(100);
  return true;
}

// Returns true even when the header cannot be read; ProcessingState, SourcePath and the samples
// then stay as they were, and the failure shows only in the reader.
bool ClSampleArray::LoadFromStream(ClByteReader& in, ProgressBase* progress) {
  DyeCount = 0;
  StandardDye = 0;
  const int32_t state = in.I32();
  std::string path = in.FixedString(kSourcePathSize);
  const int32_t n = in.I32();
  if (in.Failed()) return true;
  ProcessingState = state;
  for (int32_t i = 0; i < n && in.Ok(); ++i) {
    ClSample::ReadFromStream(in, *AddNew());
    // The 64-bit product keeps i * 100 from overflowing past 21,474,836 samples.
    if (progress) progress->SetPosition(static_cast<int>(int64_t(i) * 100 / n));
  }
  SourcePath = path;
  // Dye counts come from the first sample: 5 dyes give StandardDye 4, a single dye leaves it 0.
  if (GetCount() > 0) {
    DyeCount = GetAt(0)->GetDyeCount();
    if (DyeCount > 1) StandardDye = DyeCount - 1;
  }
  return true;
}

// Reads the header alone, leaving the reader at the first sample; a failed read or negative count
// gives 0.
int32_t ClSampleArray::ReadSampleCount(ClByteReader& in) {
  const int32_t state = in.I32();
  in.FixedString(kSourcePathSize);
  const int32_t n = in.I32();
  if (in.Failed() || n < 0) return 0;
  ProcessingState = state;
  return n;
}

bool ClSampleArray::ReadFromStream(ClByteReader& in, int32_t& counter, int32_t projectIndex) {
  DyeCount = 0;
  StandardDye = 0;
  const int32_t state = in.I32();
  std::string path = in.FixedString(kSourcePathSize);
  const int32_t n = in.I32();
  if (in.Failed() || n < 0) return true;
  ProcessingState = state;
  SourcePath = path;
  int32_t read = 0;
  for (; read < n && in.Ok(); ++read) {
    ClSample* sample = Add(new ClSample);
    ClSample::ReadFromStream(in, *sample);
    sample->ProjectIndex = projectIndex;
  }
  // A sample during which the stream fails is already in the array, so it is counted too.
  counter += read;
  return true;
}
