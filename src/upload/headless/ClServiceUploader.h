// ClServiceUploader.h: the project's batch upload ("Upload Projects to Database") on the
// database client, and the client's set-up at program start.
#pragma once

#include <vector>

#include "model/DatabaseUpload.h"

class ClServiceUploader : public ClDatabaseUploader {
 public:
  void SubmitGenotypes(const std::vector<ClSample*>& samples, std::vector<int>& results,
                       ProgressBase* progress) override;
  void SubmitGenoImages(const std::vector<ClSample*>& samples, const std::vector<int>& genotypeResults,
                        std::vector<int>& results, ProgressBase* progress) override;
};

// At start, before any proxy: the service namespace from the setting "WebService"/"Namespace"
// (a placeholder URN by default) goes into the namespace table, and the project's upload gets
// this client.
void InstallDatabaseClient();
