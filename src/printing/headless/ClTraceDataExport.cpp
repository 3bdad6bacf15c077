// ClTraceDataExport.cpp: the trace data exports of the "Output Trace Data" dialog.
#include "printing/headless/ClTraceDataExport.h"

#include <algorithm>
#include <filesystem>
#include <span>

#include "core/FileIO.h"
#include "core/RunCursorSetup.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "model/ClSampleArray.h"
#include "panels/St_Peak.h"
#include "printing/headless/PlainMessage.h"
#include "printing/headless/TraceDataText.h"
#include "ui/core/services.h"

namespace {

// Fills the trace export dialog's form from the sample array and writes the chosen samples as text
// tables, SCF files or KV1 files. Export picks the format from the page shown and passes it the
// path from the form; the format's method then turns the check marks into sample and dye indexes.
// The form is held by reference, so it must outlive the export object, and check marks changed
// after construction count. Each method returns false on refusal or failure, and files written
// before a failure stay on disk.
constexpr const char* kTraceExport = "Trace Export";
constexpr const char* kWriteFailed = "Failed to write file!";

// An index outside the colour name table gets a name counted from one, so an index of 20 beyond
// the table reads "Dye 21".
std::string DyeName(int dye) {
  return dye >= 0 && dye < kDyeCount ? std::string(DyeColorNames[dye]) : "Dye " + std::to_string(dye + 1);
}

// Keeps the trailing separator, so a file name can be appended directly: "C:\runs\a.fsa" gives
// "C:\runs\". The colon counts as a separator too, and a bare file name gives an empty folder.
std::string FolderOf(const std::string& path) {
  const size_t sep = path.find_last_of("/\\:");
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

}  // namespace

St_OutputTraceDataForm LoadOutputTraceDataForm(const ClSampleArray& samples, int currentStep) {
  St_OutputTraceDataForm form;
  // With no samples the three paths stay empty, and Export then returns false without a message.
  if (samples.GetCount() > 0) {
    const std::string folder = FolderOf(samples.GetAt(0)->FilePath);
    form.scfFolder = folder;
    form.kv1Folder = folder;
    form.outputFile = folder + "TraceData.txt";
  }
  for (int i = 0; i < samples.GetCount(); ++i) {
    const ClSample* sample = samples.GetAt(i);
    form.sampleItems.push_back(sample->GetFileName());
    form.sampleChecked.push_back(!sample->IsDisabled());
  }
  for (int d = 0; d < samples.DyeCount; ++d) {
    form.dyeItems.push_back(DyeName(d));
    form.dyeChecked.push_back(true);
  }
  form.rawData = currentStep == 0;
  return form;
}

ClTraceDataExport::ClTraceDataExport(ClSampleArray& samples, const St_OutputTraceDataForm& form)
    : samples_(samples), form_(form) {}

// An empty folder gives the bare name; adding a slash there would point at the root folder.
std::string ClTraceDataExport::JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "/" + name;
}

// Only the last dot counts: "run.1.fsa" with ".SCF" gives "run.1.SCF". A dot in a folder name
// would count as well, so pass a file name without its folder.
std::string ClTraceDataExport::ChangeExtension(const std::string& name, const std::string& ext) {
  const size_t dot = name.find_last_of('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

std::vector<int> ClTraceDataExport::CheckedSamples() const {
  std::vector<int> list;
  // The form's list and the array may differ in length; the shorter one sets the limit, so neither
  // is read past its end.
  const int count = std::min<int>(static_cast<int>(form_.sampleChecked.size()), samples_.GetCount());
  for (int i = 0; i < count; ++i)
    if (form_.sampleChecked[size_t(i)]) list.push_back(i);
  return list;
}

std::vector<int> ClTraceDataExport::CheckedDyes() const {
  std::vector<int> list;
  for (size_t d = 0; d < form_.dyeChecked.size(); ++d)
    if (form_.dyeChecked[d]) list.push_back(static_cast<int>(d));
  return list;
}

bool ClTraceDataExport::Export() {
  switch (form_.outputKind) {
    // The braces end the cursor object's scope before the next case; C++ does not allow a jump to
    // a later label past its initialisation.
    case St_OutputTraceDataForm::kTextTable: {
      if (form_.outputFile.empty()) return false;
      __RunCursorSetup cursor;
      return ExportTraceText(form_.outputFile);
    }
    case St_OutputTraceDataForm::kScfFiles:
      return !form_.scfFolder.empty() && ExportScfFiles(form_.scfFolder);
    case St_OutputTraceDataForm::kKv1Files:
      return !form_.kv1Folder.empty() && ExportKv1Files(form_.kv1Folder);
    default:
      return false;
  }
}

bool ClTraceDataExport::ExportTraceText(const std::string& fileName) {
  const std::vector<int> dyes = CheckedDyes();
  const std::vector<int> samples = CheckedSamples();
  if (samples.empty()) {
    ShowPlainMessage("No sample selected!");
    return false;
  }
  if (dyes.empty()) {
    ShowPlainMessage("No dye Selected!");
    return false;
  }
  const std::vector<St_TraceTextFile> files =
      PlanTraceTextFiles(fileName, static_cast<int>(samples.size()), static_cast<int>(dyes.size()));
  std::string names;
  for (const St_TraceTextFile& file : files) {
    // first and count are positions in the list of checked samples, not array indexes: with
    // samples 0, 2 and 5 checked, first 1 and count 2 select samples 2 and 5.
    const std::vector<int> part(samples.begin() + file.first, samples.begin() + file.first + file.count);
    if (!WriteTraceDataFile(file.name, part, dyes)) return false;
    names += "\n" + file.name;
  }
  if (files.size() >= 2)
    ui::message(std::to_string(files.size()) + " trace data files have been successfully exported:" + names,
                kTraceExport, MsgBox::kOk | MsgBox::kIconInformation);
  return true;
}

bool ClTraceDataExport::WriteTraceDataFile(const std::string& fileName, const std::vector<int>& samples,
                                           const std::vector<int>& dyes) {
  std::vector<St_TraceTextSample> table;
  std::vector<std::string> dyeNames;
  for (int d : dyes) dyeNames.push_back(size_t(d) < form_.dyeItems.size() ? form_.dyeItems[size_t(d)] : DyeName(d));
  for (int index : samples) {
    ClSample* sample = samples_.GetAt(index);
    // The matrix is bound by reference, and the spans below point into it without copying. The
    // samples must therefore keep their data unchanged until WriteTraceDataText has returned.
    const ClMatrix<float>& matrix =
        form_.rawData ? *sample->RawData.Data.GetMatrix() : *sample->AlleleData.Data.GetMatrix();
    St_TraceTextSample column;
    column.name = size_t(index) < form_.sampleItems.size() ? form_.sampleItems[size_t(index)] : sample->GetFileName();
    // A dye the matrix has no row for still adds an empty trace, so the traces stay in step with
    // dyeNames.
    for (int d : dyes)
      column.traces.push_back(d < matrix.RowCount() ? std::span<const float>(matrix[d], size_t(matrix.ColCount()))
                                                    : std::span<const float>());
    table.push_back(std::move(column));
  }

  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone also counts as an
  // existing file and brings up the question.
  if (std::filesystem::exists(std::filesystem::symlink_status(fileName, ec))) {
    const int answer = ui::message("File " + fileName + " exists, overwrite it?", "Info",
                                   MsgBox::kYesNo | MsgBox::kIconWarning);
    if (answer != MsgBox::kIdYes) return false;
    // Yes makes a read-only file a normal one: the replacement keeps the old file's mode.
    std::filesystem::permissions(fileName, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
  }
  // The new table replaces the file only once it is complete.
  FileIO::AtomicFile file;
  std::string error;
  bool ok = file.Open(fileName, error);
  if (ok) {
    ok = WriteTraceDataText(form_.rawData, dyeNames, table, [&file](std::string_view piece) {
      return file.Append(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()));
    });
    ok = file.Commit(error) && ok;
  }
  if (!ok) ShowPlainMessage(std::string(kWriteFailed) + (error.empty() ? "" : "\n" + AsSentence(error)));
  return ok;
}

// Dyes are checked before samples, so a wrong dye count is the message shown when both are wrong.
// The flags are indexed by dye number and go to the sample's writer as a whole array; check marks
// beyond kDyeCount are neither passed nor counted.
bool ClTraceDataExport::ExportScfFiles(const std::string& folder) {
  bool flags[kDyeCount] = {};
  int checked = 0;
  for (size_t d = 0; d < form_.dyeChecked.size() && d < size_t(kDyeCount); ++d) {
    flags[d] = form_.dyeChecked[d];
    checked += flags[d] ? 1 : 0;
  }
  if (checked != 4) {
    ui::message("SCF format can only support 4 dyes!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return false;
  }
  const std::vector<int> samples = CheckedSamples();
  if (samples.empty()) {
    ShowPlainMessage("No sample selected!");
    return false;
  }
  // Mode 0 stands for raw data and 1 for sized data.
  const int mode = form_.rawData ? 0 : 1;
  for (int index : samples) {
    const ClSample* sample = samples_.GetAt(index);
    // The sample's writer shows its own message when the folder cannot be used.
    if (!sample->ExportScf(JoinPath(folder, ChangeExtension(sample->GetFileName(), ".SCF")), flags, mode))
      return false;
  }
  ui::message(" SCF files have been successfully exported", kTraceExport, MsgBox::kOk | MsgBox::kIconInformation);
  return true;
}

bool ClTraceDataExport::ExportKv1Files(const std::string& folder) {
  const std::vector<int> samples = CheckedSamples();
  if (samples.empty()) {
    ShowPlainMessage("No sample selected!");
    return false;
  }
  for (int index : samples) {
    const ClSample* sample = samples_.GetAt(index);
    std::string why;
    // The flag is the reverse of the form's: true asks for sized data. The reason text is declared
    // inside the loop, so each sample starts with an empty one.
    if (!sample->ExportKv1(JoinPath(folder, ChangeExtension(sample->GetFileName(), ".KV1")), !form_.rawData, &why)) {
      ShowPlainMessage(std::string(kWriteFailed) + (why.empty() ? "" : "\n" + AsSentence(why)));
      return false;
    }
  }
  ui::message(" KV1 files have been successfully exported", kTraceExport, MsgBox::kOk | MsgBox::kIconInformation);
  return true;
}
