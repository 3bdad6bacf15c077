// ClTraceDataExport.h: what the "Output Trace Data" dialog shows and does: its lists and fields
// as a form, and the text, SCF and KV1 exports of the checked samples with their messages.
#pragma once

#include <string>
#include <vector>

class ClSampleArray;

struct St_OutputTraceDataForm {
  static constexpr int kTextTable = 0;
  static constexpr int kScfFiles = 1;
  static constexpr int kKv1Files = 2;

  std::vector<std::string> sampleItems;  // file names, in array order
  std::vector<bool> sampleChecked;
  std::vector<std::string> dyeItems;     // dye names
  std::vector<bool> dyeChecked;
  bool rawData = true;                   // "Raw Data", else "Sized Data"
  int outputKind = kTextTable;           // the page shown
  std::string outputFile;                // "Output File Name:"
  std::string scfFolder;                 // "Output Folder:" of the SCF page
  std::string kv1Folder;                 // the same of the KV1 page
};

// The dialog as it opens: every sample (checked unless it is disabled), every dye of the array
// (all checked), the first sample's folder with its trailing separator in both folder boxes and
// with "TraceData.txt" as the file name, raw data when the current step is 0.
St_OutputTraceDataForm LoadOutputTraceDataForm(const ClSampleArray& samples, int currentStep);

// The exports work on the samples and check marks of the form. Messages go through the message
// service: "plain" ones under the program's title.
class ClTraceDataExport {
 public:
  ClTraceDataExport(ClSampleArray& samples, const St_OutputTraceDataForm& form);

  // The Export button: the export of the page shown, with the wait cursor for the text table.
  // An empty name or folder does nothing (false).
  bool Export();
  // Splits the checked samples into files of at most 248 data columns and writes each; with two
  // files or more a box lists them. Stops at the first failed file; the ones before stay.
  bool ExportTraceText(const std::string& fileName);
  // One text file of the samples and dyes (indexes into the array and its dyes). An existing
  // file is replaced only after Yes, through a temporary file renamed at the end, so a failed
  // write leaves the old file (or none) and says "Failed to write file!".
  bool WriteTraceDataFile(const std::string& fileName, const std::vector<int>& samples,
                          const std::vector<int>& dyes);
  // One file per checked sample, named by its file name with the extension ".SCF" or ".KV1";
  // nothing more is written after the first failure. SCF takes exactly four checked dyes; KV1
  // writes every dye of each sample.
  bool ExportScfFiles(const std::string& folder);
  bool ExportKv1Files(const std::string& folder);

  // folder joined with name by one separator.
  static std::string JoinPath(const std::string& folder, const std::string& name);
  // name with its extension (from the last ".") replaced by ext, or ext appended.
  static std::string ChangeExtension(const std::string& name, const std::string& ext);

 private:
  std::vector<int> CheckedSamples() const;
  std::vector<int> CheckedDyes() const;

  ClSampleArray& samples_;
  const St_OutputTraceDataForm& form_;
};
