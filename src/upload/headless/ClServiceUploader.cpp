// ClServiceUploader.cpp: the batch upload's two steps are the submit dialog's.
#include "upload/headless/ClServiceUploader.h"

#include "core/ClFragConfig.h"
#include "upload/headless/GenotypeUpload.h"
#include "upload/soap/ServiceNamespace.h"

void ClServiceUploader::SubmitGenotypes(const std::vector<ClSample*>& samples, std::vector<int>& results,
                                        ProgressBase* progress) {
  ::SubmitGenotypes(samples, results, progress);
}

void ClServiceUploader::SubmitGenoImages(const std::vector<ClSample*>& samples, const std::vector<int>& genotypeResults,
                                         std::vector<int>& results, ProgressBase* progress) {
  results = genotypeResults;
  ::SubmitGenoImages(samples, results, progress);
}

void InstallDatabaseClient() {
  SetServiceNamespace(FragConfig.ReadString("WebService", "Namespace", kDefaultServiceNamespace));
  static ClServiceUploader uploader;
  SetDatabaseUploader(&uploader);
}
