// GenotypeUpload.h: sending samples to the laboratory database: all genotypes in one call, then
// per sample one image per marker, each step reported on the progress window.
#pragma once

#include <string>
#include <vector>

class ClSample;
class ProgressBase;

// Marker blocks over the attached panel in panel order: "[name]" and "<label,size,height,area>"
// per peak that is not Non-RealPeak, a lone peak given twice; a marker without peaks adds
// nothing.
std::string BuildGenotypeText(const ClSample& sample);
// "{marker; AlleleLabel:..; Comments:..; score:..; Quality Reason:..}" per shown peak that
// lies in a marker.
std::string BuildPeakCommentText(const ClSample& sample);

// One submitGenotype call for all samples; codes gets one code per sample (-2 where none came
// back). Reports one line per sample and a summary; returns the number of samples whose code
// is 0. A failed call is logged under "TRACE" and counts every sample failed, each line saying
// why. The call's waits give the progress window its turns: Cancel ends it there ("User
// canceled" follows the summary), and a service silent past the time-out ends it too.
int SubmitGenotypes(const std::vector<ClSample*>& samples, std::vector<int>& codes, ProgressBase* progress);

// For each sample whose code is 0, one submitGenoImage call with its markers' images; a sample
// whose markers are not all accepted gets -2, its line saying why. Cancel in the progress window
// ends the call under way and sends no later sample; the samples not sent count as failed. After
// the first call that timed out the user is asked whether the remaining samples go ("No answer
// from <host> within N s. Try the remaining M samples?"); No leaves them unsent (-2), each line
// saying so. Returns the number of samples whose images were all accepted.
int SubmitGenoImages(const std::vector<ClSample*>& samples, std::vector<int>& codes, ProgressBase* progress);
