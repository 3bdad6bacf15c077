// DatabaseUpload.h: what the project's upload needs of the laboratory-database client.
#pragma once

#include <vector>

class ClSample;
class ProgressBase;

// Implemented by the database client; the project only drives it.
class ClDatabaseUploader {
 public:
  virtual ~ClDatabaseUploader() = default;
  // One result per sample, 0 when the database accepted its genotypes.
  virtual void SubmitGenotypes(const std::vector<ClSample*>& samples, std::vector<int>& results,
                               ProgressBase* progress) = 0;
  // Marker images of the samples whose genotype result is 0; the others are reported failed.
  // May throw; the caller handles it.
  virtual void SubmitGenoImages(const std::vector<ClSample*>& samples, const std::vector<int>& genotypeResults,
                                std::vector<int>& results, ProgressBase* progress) = 0;
};

// Null until the client is built in; an upload without one fails with a progress line.
void SetDatabaseUploader(ClDatabaseUploader* uploader);
ClDatabaseUploader* DatabaseUploader();
