// SummaryTraces.h - the mean and maximum traces per dye of the samples overlaid in a chart.
#pragma once

#include "core/ClMatrix.h"
#include "processing/data/ClMatrixData.h"

#include <vector>

// Over the allele-called stages: mean and max get as many rows as the sample with the most dyes
// and as many columns as the longest trace; a shorter sample adds nothing beyond its end but
// still counts in the mean. Each mean row is then scaled so that its segment maxima (50
// segments, the first four left out) sum to those of the max row. No stages: both 0 x 0. A null
// stage counts as a sample without data.
void ComputeMeanAndMaxTracesOfStages(const std::vector<const ClMatrixData*>& stages, ClMatrix<float>& mean,
                                     ClMatrix<float>& max);

// The same over samples: any type whose GetData(2) gives the allele-called stage.
template <typename Sample>
void ComputeMeanAndMaxTraces(const std::vector<Sample*>& samples, ClMatrix<float>& mean, ClMatrix<float>& max)
{
  std::vector<const ClMatrixData*> stages;
  stages.reserve(samples.size());
  for (Sample* sample : samples)
    stages.push_back(sample != nullptr ? sample->GetData(2) : nullptr);
  ComputeMeanAndMaxTracesOfStages(stages, mean, max);
}
