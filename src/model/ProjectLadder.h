// ProjectLadder.h: which sample is the project's allelic ladder, chosen from the plate and kept
// with its sample through every re-sort.
#pragma once

class ClProject;
class ClSample;

// Whether the enhanced pull-up step flattened peaks of the sample's allele dyes.
bool TracesWereCut(const ClSample& sample);
// Whether the sample name or the file name holds "LADDER" in any case: a lab's ladder runs.
bool IsLadderRunName(const ClSample& sample);
// Without a ladder (index -1), the first enabled sample in project order whose name marks it as
// a ladder run becomes the project's ladder. A ladder already named stays. True when one was
// named now.
bool NameLadderFromSamples(ClProject& project);
// After the samples were re-sorted: the stored index follows the sample that is the ladder (the
// one whose ladder sample is itself). Without such a sample the index is left as it is.
void KeepLadderWithItsSample(ClProject& project);
