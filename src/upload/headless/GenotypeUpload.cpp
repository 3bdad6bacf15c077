// GenotypeUpload.cpp: building the requests from the samples and reading the codes back.
#include "upload/headless/GenotypeUpload.h"

#include <cstring>
#include <exception>
#include <memory>

#include "core/ClLogManager.h"
#include "core/ProgressBase.h"
#include "core/SecretMask.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "core/Utf8Text.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "soapGeneWsSOAPProxy.h"
#include "ui/core/services.h"
#include "upload/headless/GenoImageHook.h"
#include "upload/headless/ResultCodes.h"
#include "upload/headless/ServiceCall.h"
#include "upload/headless/ServiceProxy.h"
#include "upload/headless/UploadValues.h"

namespace {

void LogTrace(const char* prefix, const std::exception& e) {
  ClLogManager::Instance()->Log("TRACE", WithoutCredential(std::string(prefix) + e.what()).c_str());
}

std::string PeakItem(const St_AllelePeak& peak) {
  return '<' + peak.GetLabel() + "," + peak.GetSizeText() + "," + std::to_string(peak.Height) + "," +
         std::to_string(peak.Area) + ">";
}

// Positions spread the samples over what is left of the bar, integer arithmetic as shown.
int LinePosition(int base, int k, int n) { return n > 0 ? base + k * (100 - base) / n : base; }

std::vector<ClLocus*> MarkersOf(const ClSample& sample) {
  return sample.Panel ? sample.Panel->Loci.GetVector() : std::vector<ClLocus*>();
}

// A line's own words, then the reason as a sentence of its own.
std::string WithReason(const std::string& words, const std::string& reason) {
  return reason.empty() ? words : words + " " + Capitalised(reason) + ".";
}

// How one service call ended, in the words the progress lines and the log use.
struct St_CallEnd {
  bool failed = false;
  bool cancelled = false;
  bool timedOut = false;
  std::string reason;
};

// Prepares a proxy, runs call on it with its waits given to the progress window, and logs a
// failure under "TRACE" with its reason.
template <typename Call>
St_CallEnd CallService(GeneWsSOAPProxy& proxy, const char* operation, ProgressBase& progress, Call call) {
  St_CallEnd end;
  const std::string endpoint = GetWebServiceUrl();
  int status = PrepareProxy(proxy, endpoint);
  ClServiceCall watched(proxy, progress, endpoint);
  if (status == SOAP_OK) status = call();
  if (status == SOAP_OK) return end;
  end.failed = true;
  end.cancelled = watched.Cancelled();
  end.timedOut = watched.TimedOut();
  end.reason = watched.FailureReason(status);
  LogServiceFailure(operation, proxy, end.reason);
  return end;
}

std::string Samples(int n) { return std::to_string(n) + (n == 1 ? " sample" : " samples"); }

}  // namespace

std::string BuildGenotypeText(const ClSample& sample) {
  std::string text;
  const std::vector<ClLocus*> markers = MarkersOf(sample);
  const auto& lists = sample.AlleleData.MarkerPeaks;
  for (size_t j = 0; j < markers.size() && j < lists.size(); ++j) {
    if (lists[j].empty()) continue;
    std::vector<const St_AllelePeak*> reported;
    for (const St_AllelePeak* peak : lists[j])
      if (peak->GetQuality() != PeakNonRealPeak) reported.push_back(peak);
    // A homozygous call names its allele twice.
    if (reported.size() == 1) reported.push_back(reported.front());
    text += '[' + std::string(markers[j]->MarkerTitle) + "]";
    for (const St_AllelePeak* peak : reported) text += PeakItem(*peak);
  }
  return text;
}

std::string BuildPeakCommentText(const ClSample& sample) {
  std::string text;
  for (const St_AllelePeak* peak : sample.AlleleData.ShownPeaks) {
    if (peak->MarkerName[0] == 0) continue;
    std::string reasons;
    for (const uint16_t code : peak->GetQualityReasons()) {
      if (!reasons.empty()) reasons += ", ";
      reasons += QualityReasonAbbreviation(code);
    }
    text += '{' + std::string(peak->MarkerName) + "; AlleleLabel:" + peak->AlleleName + "; Comments:" + peak->Comment +
            "; score:" + FormatFloatFixed(peak->Score, 2) + "; Quality Reason:" + reasons + "}";
  }
  return text;
}

int SubmitGenotypes(const std::vector<ClSample*>& samples, std::vector<int>& codes, ProgressBase* progressOrNull) {
  ProgressBase& progress = ProgressOrNull(progressOrNull);
  const int n = static_cast<int>(samples.size());
  codes.assign(samples.size(), kUploadLocalError);
  std::string launchAuditor = UploadAuditor();
  std::string auditor = ToUtf8(launchAuditor);
  const std::string species = ToUtf8(UploadSpecies());
  std::vector<std::unique_ptr<ns1__WS_USCOREGenotype>> genotypes;
  // Every copy of the credential the request is built from goes once the call is over.
  ClWipeGuard wiped{&launchAuditor, &auditor};
  ns1__ArrayOfGenotype array;
  for (const ClSample* sample : samples) {
    auto g = std::make_unique<ns1__WS_USCOREGenotype>();
    g->auditor = auditor;
    wiped.Add(g->auditor);
    g->gelRecordID = ToUtf8(GelRecordOf(*sample));
    g->well = ToUtf8(WellOf(*sample));
    g->panelName = ToUtf8(sample->ProjectPanel ? TrimBlanks(sample->ProjectPanel->GetName()) : std::string());
    g->sampleID = ToUtf8(SampleIdOf(*sample));
    g->geneContents = ToUtf8(BuildGenotypeText(*sample));
    g->comments = ToUtf8(BuildPeakCommentText(*sample));
    g->samSpecies = species;
    array.genotype.push_back(g.get());
    genotypes.push_back(std::move(g));
  }
  _ns1__submitGenotype request;
  request.in = &array;
  St_CallEnd end;
  size_t returnedCodes = 0;
  try {
    GeneWsSOAPProxy proxy;
    _ns1__submitGenotypeResponse response;
    end = CallService(proxy, "submitGenotype", progress, [&] { return proxy.submitGenotype(&request, &response); });
    if (!end.failed && response.out) {
      const std::vector<int>& returned = response.out->resultCode;
      returnedCodes = returned.size();
      for (size_t k = 0; k < codes.size() && k < returned.size(); ++k) codes[k] = returned[k];
    }
  } catch (const std::exception& e) {
    LogTrace("submitGenotype Exception msg=", e);
    end.failed = true;
    end.reason = WithoutCredential(std::string("an error on the way: ") + e.what());
  }
  const int base = progress.SetPosition(-1);
  int successes = 0;
  for (int k = 0; k < n; ++k) {
    progress.AddMessage(ProgressNameOf(*samples[k]), LinePosition(base, k, n), true);
    if (codes[k] == kUploadSuccess) {
      ++successes;
      progress.EndMessage(true, nullptr);
      continue;
    }
    // The service's own code speaks for itself; a code the client kept says why it got none.
    std::string reason = end.reason;
    if (!end.failed && static_cast<size_t>(k) >= returnedCodes) reason = "the service returned no code for it";
    progress.EndMessage(false, WithReason(ResultCodeMessage(codes[k]), reason).c_str());
  }
  const int failed = n - successes;
  std::string summary = std::to_string(successes) + " samples uploaded successfully. ";
  if (failed > 0) summary += ' ' + std::to_string(failed) + " samples uploaded failed.";
  progress.AddMessage(summary, 100, true);
  if (end.cancelled) progress.EndMessage(false, "\nUser canceled");
  return successes;
}

int SubmitGenoImages(const std::vector<ClSample*>& samples, std::vector<int>& codes, ProgressBase* progressOrNull) {
  ProgressBase& progress = ProgressOrNull(progressOrNull);
  const int n = static_cast<int>(samples.size());
  if (codes.size() < samples.size()) codes.resize(samples.size(), kUploadLocalError);
  const int base = progress.SetPosition(-1);
  std::string launchAuditor = UploadAuditor();
  std::string auditor = ToUtf8(launchAuditor);
  ClWipeGuard wiped{&launchAuditor, &auditor};
  const std::string species = ToUtf8(UploadSpecies());
  int successes = 0;
  // After a call that timed out the user is asked once whether the rest go; "No" leaves them.
  bool asked = false;
  std::string notSent;
  for (int i = 0; i < n; ++i) {
    if (progress.GetStatus() == -1) break;
    const ClSample& sample = *samples[i];
    const int position = LinePosition(base, i, n);
    if (codes[i] != kUploadSuccess) {
      progress.AddMessage(ProgressNameOf(sample), position, true);
      progress.EndMessage(false, "The genotype submitted failed!");
      continue;
    }
    if (!notSent.empty()) {
      codes[i] = kUploadLocalError;
      progress.AddMessage(ProgressNameOf(sample), position, true);
      progress.EndMessage(false, ("Not sent: " + notSent + " for an earlier sample.").c_str());
      continue;
    }
    const std::vector<ClLocus*> markers = MarkersOf(sample);
    std::vector<int> returned;
    St_CallEnd end;
    // Without markers there is nothing to send, and a request without images is malformed:
    // the sample has nothing missing.
    if (!markers.empty()) {
      std::vector<std::unique_ptr<ns1__WS_USCOREGenoImage>> images;
      std::vector<std::vector<uint8_t>> bytes(markers.size());
      ClWipeGuard imageAuditors;
      ns1__ArrayOfGenoImage array;
      for (size_t j = 0; j < markers.size(); ++j) {
        auto image = std::make_unique<ns1__WS_USCOREGenoImage>();
        image->auditor = auditor;
        imageAuditors.Add(image->auditor);
        image->gelRecordID = ToUtf8(GelRecordOf(sample));
        image->well = ToUtf8(WellOf(sample));
        image->sampleID = ToUtf8(SampleIdOf(sample));
        image->dye = ToUtf8(markers[j]->MarkerTitle);
        image->samSpecies = species;
        if (SaveGenoImage(sample, *markers[j], bytes[j], false)) {
          image->imageContents.__ptr = bytes[j].data();
          image->imageContents.__size = static_cast<int>(bytes[j].size());
        }
        array.image.push_back(image.get());
        images.push_back(std::move(image));
      }
      _ns1__submitGenoImage request;
      request.in = &array;
      try {
        GeneWsSOAPProxy proxy;
        _ns1__submitGenoImageResponse response;
        end = CallService(proxy, "submitGenoImage", progress, [&] {
          for (auto& image : images) image->imageContents.soap = &proxy;
          return proxy.submitGenoImage(&request, &response);
        });
        if (!end.failed && response.out) returned = response.out->resultCode;
      } catch (const std::exception& e) {
        LogTrace("submitGenoImage Exception msg=", e);
        returned.clear();
        end.failed = true;
        end.reason = WithoutCredential(std::string("an error on the way: ") + e.what());
      }
    }
    if (returned.size() != markers.size()) {
      codes[i] = kUploadLocalError;
      progress.AddMessage(ProgressNameOf(sample), position, true);
      const std::string reason =
          end.failed ? end.reason : "the service returned " + std::to_string(returned.size()) + " codes for " +
                                        std::to_string(markers.size()) + " markers";
      progress.EndMessage(false, WithReason("All locus submit failed!", reason).c_str());
      if (end.timedOut && !asked) {
        asked = true;
        int remaining = 0;
        for (int k = i + 1; k < n; ++k) remaining += codes[k] == kUploadSuccess ? 1 : 0;
        const std::string question = Capitalised(end.reason) + ". Try the remaining " + Samples(remaining) + "?";
        if (remaining > 0 &&
            ui::message(question, "Confirm", MsgBox::kYesNo | MsgBox::kIconQuestion) != MsgBox::kIdYes)
          notSent = end.reason;
      }
      continue;
    }
    std::string missing;
    for (size_t j = 0; j < markers.size(); ++j) {
      if (returned[j] == kUploadSuccess) continue;
      if (!missing.empty()) missing += ", ";
      missing += markers[j]->MarkerTitle;
    }
    progress.AddMessage(ProgressNameOf(sample), position, true);
    if (missing.empty()) {
      ++successes;
      progress.EndMessage(true, nullptr);
    } else {
      codes[i] = kUploadLocalError;
      progress.EndMessage(false, ("Locus Missing: " + missing).c_str());
    }
  }
  const int failed = n - successes;
  std::string summary = std::to_string(successes) + " Samples GenoImage uploaded successfully.";
  if (failed > 0) summary += " " + std::to_string(failed) + " Samples GenoImage uploaded failed.";
  progress.AddMessage(summary, 100, true);
  if (progress.GetStatus() == -1) progress.EndMessage(false, "\nUser canceled");
  return successes;
}
