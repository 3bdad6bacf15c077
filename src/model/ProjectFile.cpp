// ProjectFile.cpp: writing and reading the project file as a whole.
#include "model/ProjectFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/AppVersion.h"
#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ClFileSource.h"
#include "core/ClFragConfig.h"
#include "core/ClIniFile.h"
#include "core/ClLogManager.h"
#include "core/FileIO.h"
#include "core/ProgressBase.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "model/ProjectSettingsStream.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"
#include "panels/St_Peak.h"

St_ProjectFileHeader LastProjectHeader;

St_ProjectFileHeader::St_ProjectFileHeader() { std::memcpy(ProgramVersion, kAppVersion, 4); }

void St_ProjectFileHeader::Write(ClByteWriter& out) const {
  out.Raw(Magic, 4);
  out.U16(Version);
  out.Raw(ProgramVersion, 4);
  out.Raw(Reserved10, sizeof Reserved10);
  out.I32(DirectoryOffset);
  out.U16(Word20);
  out.Raw(Reserved22, sizeof Reserved22);
  out.I32(MatrixFormat);
  out.U16(LocaleId);
  out.Raw(Reserved30, sizeof Reserved30);
}

bool St_ProjectFileHeader::Read(ClByteReader& in) {
  if (!in.CanRead(kSize)) {
    in.Fail();
    return false;
  }
  in.Bytes(Magic, 4);
  Version = in.U16();
  in.Bytes(ProgramVersion, 4);
  in.Bytes(Reserved10, sizeof Reserved10);
  DirectoryOffset = in.I32();
  Word20 = in.U16();
  in.Bytes(Reserved22, sizeof Reserved22);
  MatrixFormat = in.I32();
  LocaleId = in.U16();
  in.Bytes(Reserved30, sizeof Reserved30);
  return in.Ok();
}

bool St_ProjectFileHeader::HasMagic() const { return std::memcmp(Magic, "KFP", 4) == 0; }

std::string St_ProjectFileHeader::VersionRefusal() const {
  if (Version <= kOldestRejectedVersion) return "its project version " + std::to_string(Version) + " is too old";
  if (Version > kNewestReadVersion)
    return "its project version " + std::to_string(Version) + " is newer than this program reads (up to " +
           std::to_string(kNewestReadVersion) + ")";
  return {};
}

std::string VersionRefusalMessage(const std::string& fileName, uint16_t version) {
  if (version > kNewestReadVersion)
    return "The project version of '" + fileName + "' (" + std::to_string(version) +
           ") is newer than this program reads!\n    To open it, use the program version that saved it or a later one.";
  return "The project version of '" + fileName + "' is too old and unsupported by this program!\n" +
         "    To solve this problem, please contact Corvanthiles.";
}

uint16_t UserDefaultLocaleId() { return 1033; }

uint16_t SetProjectLocale(const St_ProjectFileHeader& header) {
  return header.LocaleId != 0 ? header.LocaleId : static_cast<uint16_t>(FragConfig.StartupLocaleId);
}

namespace {

std::string FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool IsAppDataTag(const char* tag) {
  return std::memcmp(tag, "PED\0", 4) == 0 || std::memcmp(tag, "RT\0\0", 4) == 0;
}

void PutEntry(ClByteWriter& out, const St_ProjectDirEntry& e) {
  out.I32(e.Owner);
  out.Raw(e.Tag, 4);
  out.I32(e.Value);
}

St_ProjectDirEntry MakeEntry(int32_t owner, const std::string& tag, int32_t value) {
  St_ProjectDirEntry e;
  e.Owner = owner;
  std::memcpy(e.Tag, tag.data(), std::min<size_t>(tag.size(), 4));
  e.Value = value;
  return e;
}

std::string RunSettingsPath(const std::string& projectPath) {
  const size_t slash = projectPath.find_last_of("\\/");
  const size_t dot = projectPath.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? projectPath.substr(0, dot) : projectPath) + "_RunWizardSettings.ini";
}

void ExportRunSettings(const ClProject& p, const std::string& projectPath) {
  ClIniFile ini(RunSettingsPath(projectPath));
  // The file is written whole: keys of an earlier export must not survive.
  for (const char* s : {"Template", "RawDataAnalysis", "SizeCall", "AlleleCall", "Additional"}) ini.EraseSection(s);
  const St_DataProcOptions& o = p.Options;
  ini.WriteString("Template", "TemplateName", p.GetTemplateName());
  ini.WriteString("Template", "PanelType", p.Panel.PanelName);
  ini.WriteString("Template", "SizeType", p.SizeStandard.GetName());
  ini.WriteString("Template", "StandardColor", DyeColorName(p.StdColor));
  ini.WriteInteger("Template", "AnalysisType", p.AnalysisType);
  ini.WriteBool("RawDataAnalysis", "isAutoStartEnd", o.AutoRawDataRange != 0);
  ini.WriteInteger("RawDataAnalysis", "nStart", o.ValidDataStart);
  ini.WriteInteger("RawDataAnalysis", "nEnd", o.ValidDataEnd);
  ini.WriteBool("RawDataAnalysis", "doSmooth", o.DoSmooth != 0);
  ini.WriteInteger("RawDataAnalysis", "isEnhancedSmooth", o.EnhancedSmooth);
  ini.WriteBool("RawDataAnalysis", "doPeakSaturation", o.DoSaturateCorrect != 0);
  ini.WriteBool("RawDataAnalysis", "doBaselineSubtract", o.DoBaseline != 0);
  ini.WriteBool("RawDataAnalysis", "isEnhancedSubtract", p.DoEnhancedSubtract != 0);
  ini.WriteBool("RawDataAnalysis", "Pullup_Correction", o.DoPullup != 0);
  ini.WriteBool("RawDataAnalysis", "doSpikeRemoval", o.DoSpikeRemoval != 0);
  ini.WriteBool("RawDataAnalysis", "doRawDataCorrect", p.DoRawDataCorrect != 0);
  if (p.DoRawDataCorrect)
    for (int i = 0; i < 5; ++i)
      ini.WriteFloat("RawDataAnalysis", "rawDataCoef_" + std::to_string(i + 1), p.RawDataCoef[i]);
  ini.WriteInteger("SizeCall", "SizeAlignMethod", o.SizeAlignMethod);
  ini.WriteBool("SizeCall", "doLargeSizeModify", p.DoLargeSizeModify != 0);
  ini.WriteInteger("AlleleCall", "isAutoAlleleRange", o.AutoCallAlleleRange);
  ini.WriteInteger("AlleleCall", "nAlleleStart", o.CallAlleleStart);
  ini.WriteInteger("AlleleCall", "nAlleleEnd", o.CallAlleleEnd);
  ini.WriteInteger("AlleleCall", "MinIntensity", o.MinIntensity);
  ini.WriteInteger("AlleleCall", "nNeighborPercentage", o.nNeighborPercentage);
  ini.WriteFloat("Additional", "RejectScore", o.RejectScore);
  ini.WriteFloat("Additional", "ConfirmScore", o.ConfirmScore);
  ini.WriteBool("Additional", "doConfidentNegativeCheck", FragConfig.ConfidentNegativeCheck);
  std::string error;
  if (!ini.UpdateFile(error)) LogMessageBox("Cannot create Run Wizard Parameter file!", "Error", 0);
}

// What a read of a file image changes outside the project.
struct St_FileGlobals {
  St_ProjectFileHeader header = LastProjectHeader;
  bool matrixFormat = FragConfig.IsNewMatrixFormat;
  uint16_t panelVersion = GetProjectFileVersion();
  bool useFit = FragConfig.isUseLargeSizeFitPara;
  int sizeMax = FragConfig.SizeMax;
  double parabolic = FragConfig.Parabolic;
  double cubic = FragConfig.Cubic;

  void Restore() const {
    LastProjectHeader = header;
    FragConfig.IsNewMatrixFormat = matrixFormat;
    SetProjectFileVersion(panelVersion);
    FragConfig.isUseLargeSizeFitPara = useFit;
    FragConfig.SizeMax = sizeMax;
    FragConfig.Parabolic = parabolic;
    FragConfig.Cubic = cubic;
  }
};

const char* const kEditHistoryError = "Failed to read data edit history";
const char* const kInvalidFile = " is not a valid Videdariv project file!";

// Room for the whole image, so building it never copies it again as it grows.
size_t EstimateImageSize(const ClProject& p) {
  size_t estimate = 1 << 20;
  for (const ClSample* s : p.Samples.GetVector()) {
    for (const ClMatrixData* stage : {static_cast<const ClMatrixData*>(&s->RawData), static_cast<const ClMatrixData*>(&s->SizeData),
                                      static_cast<const ClMatrixData*>(&s->AlleleData)})
      estimate += size_t(stage->Data.GetRowCount()) * size_t(stage->Data.GetColCount()) * 4 + 64;
    estimate += (s->SizeData.SizePeaks.GetCount() + s->AlleleData.SizePeaks.GetCount()) * St_SizePeak::kBlockSize +
                s->AlleleData.AllelePeaks.GetCount() * (St_AllelePeakData::kBlockSize + 16) + 4096;
  }
  return estimate;
}

// The header's directory offset is still 0; the caller patches it with the value returned.
int32_t WriteFileImage(ClProject& p, ClByteWriter& out, ProgressBase* progress) {
  St_ProjectFileHeader header;
  header.MatrixFormat = 1;
  header.LocaleId = UserDefaultLocaleId();
  header.Write(out);
  p.Samples.SaveToStream(out, progress);
  WriteProjectSettings(out, p);
  WriteShortString(out, p.Comments);
  if (progress) {
    progress->SetPosition(100);
    progress->CloseProgress();
  }

  std::vector<St_ProjectDirEntry> entries;
  std::vector<std::string> tags;
  std::vector<int32_t> values;
  WriteSettingsSections(p, out, tags, values);
  for (size_t i = 0; i < tags.size(); ++i) entries.push_back(MakeEntry(-1, tags[i], values[i]));
  for (int k = 0; k < p.Samples.GetCount(); ++k) {
    ClSample::WriteEditHistory(out, *p.Samples.GetAt(k), tags, values);
    for (size_t i = 0; i < tags.size(); ++i) entries.push_back(MakeEntry(k, tags[i], values[i]));
  }
  p.AppDataDescriptions.clear();
  for (ClAppData* data : p.AppData) {
    St_ProjectDirEntry e = MakeEntry(-1, data->GetTag(), static_cast<int32_t>(out.Size()));
    entries.push_back(e);
    St_AppDataDescriptionRecord d;
    std::memcpy(d.Tag, e.Tag, 4);
    d.Position = e.Value;
    p.AppDataDescriptions.push_back(d);
    data->WriteToStream(out);
  }

  const int32_t directory = static_cast<int32_t>(out.Size());
  St_ProjectChunkHeader chunk;
  chunk.Count = static_cast<int32_t>(entries.size());
  out.Raw(chunk.Tag, 4);
  out.I32(chunk.Count);
  out.I32(chunk.Zero);
  for (const St_ProjectDirEntry& e : entries) PutEntry(out, e);
  return directory;
}

constexpr size_t kDirectoryOffsetPosition = 16;

// Chunk by which a save streams its image to the temporary file.
constexpr size_t kSaveChunk = size_t(1) << 20;

}  // namespace

std::vector<uint8_t> ClProject::BuildFileImage(ProgressBase* progress) {
  ClByteWriter out(En_ByteOrder::Little);
  out.Reserve(EstimateImageSize(*this));
  const int32_t directory = WriteFileImage(*this, out, progress);
  out.I32At(kDirectoryOffsetPosition, directory);
  return out.Take();
}

bool ClProject::SaveToFile(const std::string& path, ProgressBase* progress) {
  if (path.empty()) return false;
  // The rename below would replace a project the user made read-only; refused as the settings
  // file is.
  if (FileIO::IsReadOnlyFile(path)) {
    ShowMessageBox("Cannot write to file " + path + "!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return false;
  }
  if (progress) {
    progress->Start("Save Project", true);
    progress->ShowProgress();
    progress->AddMessage("Saving project: " + FileNameOf(path), 0, true);
  }
  // Streamed beside the old file and renamed over it: a failed save keeps the last good copy,
  // and the image never sits in memory whole.
  std::string error;
  FileIO::AtomicFile file;
  const bool opened = file.Open(path, error);
  // The image is produced even when no file could be started, so the save's other effects
  // (progress closed, application-data positions) stay those of any save.
  ClByteWriter out(En_ByteOrder::Little);
  out.SetSink([&](std::span<const uint8_t> bytes) { return !opened || file.Append(bytes); }, kSaveChunk);
  const int32_t directory = WriteFileImage(*this, out, progress);
  bool saved = false;
  if (opened) {
    out.Spill(true);
    ClByteWriter offset(En_ByteOrder::Little);
    offset.I32(directory);
    file.WriteAt(kDirectoryOffsetPosition, offset.Bytes());
    saved = file.Commit(error);
  }
  if (!saved) {
    // The file could be started but not completed (full disk, write error), or not started at all
    // (no temporary file, a folder in the way, a link that leads nowhere).
    const bool started = opened;
    // The reason follows as a sentence of its own: a folder, a FIFO or a device where the file
    // goes, a folder that cannot be written.
    const std::string text =
        (started ? "Insufficient disk space! Failed to save project as '" + path + "'" : "Cannot create project file!") +
        (error.empty() ? std::string() : " " + AsSentence(error));
    if (progress) {
      progress->AddMessage("", 100, false);
      progress->EndMessage(false, text.c_str());
    }
    LogMessageBox(text.c_str(), "Error", 0);
    if (started)
      ShowMessageBox("Saving failed ( There may not be enough free disk space available in the target disk )",
                     "error", 0x10);
    return false;
  }
  FilePath = path;
  fileStamp_ = FileStampOf(path);
  IsModified = false;
  if (FragConfig.SaveRunWizardToIniFile) ExportRunSettings(*this, path);
  return true;
}

void ClProject::ClearForLoad() {
  Samples.Clear();
  Samples.ProcessingState = -1;
  Samples.SourcePath.clear();
  Comments.clear();
  AppDataDescriptions.clear();
}

bool ClProject::ReadFileImage(std::span<const uint8_t> bytes, const std::string& fileName, bool logged,
                              ProgressBase* progress, std::string& message) {
  return ReadProved([&] { return ClByteReader(bytes.data(), bytes.size(), En_ByteOrder::Little); }, fileName,
                    logged, progress, message);
}

bool ClProject::ReadFileSource(ClByteSource& source, const std::string& fileName, bool logged,
                               ProgressBase* progress, std::string& message) {
  return ReadProved([&] { return ClByteReader(source, En_ByteOrder::Little); }, fileName, logged, progress,
                    message);
}

bool ClProject::ReadProved(const std::function<ClByteReader()>& open, const std::string& fileName, bool logged,
                           ProgressBase* progress, std::string& message, bool proved) {
  // A first pass into a scratch project proves the whole file; only then is this project
  // replaced, so a refused file changes nothing here.
  const St_FileGlobals globals;
  if (!proved) {
    auto scratch = std::make_unique<ClProject>();
    ClByteReader in = open();
    const bool ok = scratch->ReadFileImageInto(in, fileName, logged, nullptr, message);
    globals.Restore();
    if (!ok) return false;
  }
  // The bytes proved can still change before the load: a file rewritten in place by another
  // program. The samples are gone by then; the settings are put back.
  St_ProjectSettings settings;
  settings.Assign(*this);
  const uint16_t localeId = FileLocaleId;
  const int step = CurrentStep;
  ClearForLoad();
  ClByteReader in = open();
  if (!ReadFileImageInto(in, fileName, logged, progress, message)) {
    ClearForLoad();
    Assign(settings);
    FileLocaleId = localeId;
    CurrentStep = step;
    globals.Restore();
    message = fileName + kInvalidFile;
    return false;
  }
  return true;
}

bool ClProject::ReadFileImageInto(ClByteReader& in, const std::string& fileName, bool logged,
                                  ProgressBase* progress, std::string& message) {
  const std::string invalid = fileName + kInvalidFile;
  // A part that cannot be read, with the file's size: a cut file shows there.
  const auto unread = [&in](const char* part) {
    return std::string("its ") + part + " cannot be read (the file holds " + std::to_string(in.Size()) +
           " bytes: cut short or damaged)";
  };
  refusal_.clear();
  loadNotice_.clear();
  // The magic comes first: a foreign file shows as one even when it is shorter than a header.
  const bool shortFile = !in.CanRead(St_ProjectFileHeader::kSize);
  St_ProjectFileHeader header;
  if (shortFile) {
    std::memset(header.Magic, 0, sizeof header.Magic);
    in.Bytes(header.Magic, std::min<size_t>(sizeof header.Magic, in.Remaining()));
  }
  if (shortFile || !header.Read(in) || !header.HasMagic()) {
    refusal_ = header.HasMagic() ? unread("header") : "it does not begin with a project header (\"KFP\")";
    message = invalid;
    return false;
  }
  LastProjectHeader = header;
  FileLocaleId = SetProjectLocale(header);
  FragConfig.IsNewMatrixFormat = header.MatrixFormat != 0;
  SetProjectFileVersion(header.Version);
  refusal_ = header.VersionRefusal();
  if (!refusal_.empty()) {
    message = VersionRefusalMessage(fileName, header.Version);
    return false;
  }

  Samples.LoadFromStream(in, progress);
  if (in.Failed()) {
    refusal_ = unread("samples");
    message = invalid;
    return false;
  }
  AppDataDescriptions.clear();
  if (!logged) {
    DoLargeSizeModify = 0;
    DoEnhancedSubtract = 0;
    isUseLargeSizeFitPara = FragConfig.isUseLargeSizeFitPara;
    SizeMax = FragConfig.SizeMax;
    Parabolic = FragConfig.Parabolic;
    Cubic = FragConfig.Cubic;
  }
  ReadProjectSettings(in, *this);
  std::string comments;
  ReadShortString(in, comments);
  if (in.Failed()) {
    refusal_ = unread("settings");
    message = invalid;
    return false;
  }
  if (!logged) {
    if (header.Version <= kLastVersionWithoutSmooth) Options.EnhancedSmooth = 0;
    if (header.Version <= kLastVersionWithoutDisable)
      for (ClSample* s : Samples.GetVector()) {
        s->SizingState.Disabled = 0;
        s->SizingState.DisabledByProcessing = 0;
      }
  }
  Comments = comments;
  CurrentStep = Samples.ProcessingState >= 2 ? 1 : 0;

  SetSizeStandard(SizeStandard.GetName().empty() ? nullptr : &SizeStandard);
  SetLadderIndex(LadderSampleIndex);
  SetStandardColor(StdColor);
  SetPanel(Panel.PanelName.empty() ? nullptr : &Panel);
  // Each sample keeps the range it was saved with; only a fixed range is handed out again
  // (an automatic one would overwrite every detected range with 0..end).
  if (!logged && !Options.AutoRawDataRange)
    SetValidDataRange(Options.ValidDataStart, Options.ValidDataEnd, false);

  if (header.DirectoryOffset > 0) {
    // A damaged directory refuses the file: reading on would silently lose the sections
    // after the damage.
    message = logged ? std::string(kEditHistoryError) + "!" : kEditHistoryError;
    refusal_ = "its edit history cannot be read";
    if (!in.Seek(static_cast<uint64_t>(header.DirectoryOffset))) return false;
    St_ProjectChunkHeader chunk;
    in.Bytes(chunk.Tag, 4);
    chunk.Count = in.I32();
    chunk.Zero = in.I32();
    if (in.Failed()) return false;
    if (std::memcmp(chunk.Tag, "ADD", 4) == 0 && chunk.Count > 0) {
      if (!in.CanRead(uint64_t(chunk.Count), St_ProjectDirEntry::kSize)) return false;
      std::vector<St_ProjectDirEntry> entries(chunk.Count);
      for (St_ProjectDirEntry& e : entries) {
        e.Owner = in.I32();
        in.Bytes(e.Tag, 4);
        e.Value = in.I32();
      }
      for (const St_ProjectDirEntry& e : entries) {
        if (e.Owner == -1) {
          if (ReadSettingsSection(*this, in, e.Tag, e.Value) == -1 && !IsSettingsTag(e.Tag) && IsAppDataTag(e.Tag)) {
            St_AppDataDescriptionRecord d;
            std::memcpy(d.Tag, e.Tag, 4);
            d.Position = e.Value;
            AppDataDescriptions.push_back(d);
          }
        } else if (e.Owner >= 0 && e.Owner < Samples.GetCount()) {
          ClSample::ReadEditHistory(in, *Samples.GetAt(e.Owner), e.Tag, e.Value);
        }
        if (in.Failed()) return false;
      }
    }
    message.clear();
    refusal_.clear();
    if (!logged) {
      FragConfig.isUseLargeSizeFitPara = isUseLargeSizeFitPara != 0;
      FragConfig.SizeMax = SizeMax;
      FragConfig.Parabolic = Parabolic;
      FragConfig.Cubic = Cubic;
    }
  }
  if (!logged) RefreshSamplePeakLists();
  loadNotice_ = LeftOutNotice(fileName, PanelValuesLeftOut);
  return true;
}

bool ClProject::LoadFromFile(const std::string& path, ProgressBase* progress, const St_FileStamp* proved) {
  if (path.empty()) return false;
  // Read in place: a project file is tens of megabytes, and its traces go from the file
  // straight into the samples.
  ClFileSource file;
  std::string error;
  if (!file.Open(path, error)) {
    LogMessageBox(("Fail to open project file: " + path).c_str(), "Error", 0);
    return false;
  }
  // A save of this project killed part-way left its temporary file, as large as the project.
  FileIO::RemoveStaleTemporaries(path);
  NullProgress none;
  ProgressBase* p = progress ? progress : &none;
  p->Start("Load Project", false);
  p->ShowProgress();
  p->AddMessage("Loading project: " + FileNameOf(path), 0, true);
  std::string message;
  // A file replaced or rewritten since its check is proved again.
  const bool ok = ReadProved([&] { return ClByteReader(file, En_ByteOrder::Little); }, FileNameOf(path), false, p,
                             message, proved && *proved == file.Stamp());
  if (!ok) {
    LogMessageBox(message.c_str(), "Error", 0);
  } else {
    FilePath = path;
    fileStamp_ = file.Stamp();
    if (!loadNotice_.empty()) {
      LogMessageBox(loadNotice_.c_str(), "Warning", 0);
      p->AddMessage(loadNotice_, 100, true);
    }
  }
  p->SetPosition(100);
  p->CloseProgress();
  return ok;
}

std::string ClProject::LeftOutNotice(const std::string& fileName, const std::vector<std::string>& leftOut) {
  if (leftOut.empty()) return {};
  std::string text = fileName + ": the project's panel held values out of range, left out: ";
  const size_t shown = std::min(leftOut.size(), kNoticeShownItems);
  for (size_t i = 0; i < shown; ++i) text += (i ? "; " : "") + leftOut[i];
  if (leftOut.size() > shown) text += "; and " + std::to_string(leftOut.size() - shown) + " more";
  return text + ".";
}

bool ClProject::ChangedSinceOpened(const std::string& path) const {
  if (path.empty() || path != FilePath || fileStamp_ == St_FileStamp()) return false;
  const St_FileStamp now = FileStampOf(path);
  return now != St_FileStamp() && now != fileStamp_;
}

bool ClProject::CheckFile(const std::string& path, std::string& message, std::string* reason, St_FileStamp* stamp) {
  ClFileSource file;
  std::string error;
  if (path.empty() || !file.Open(path, error)) {
    message = "Fail to open project file: " + path;
    if (reason) *reason = error;
    return false;
  }
  const St_FileGlobals globals;
  auto scratch = std::make_unique<ClProject>();
  ClByteReader in(file, En_ByteOrder::Little);
  const bool ok = scratch->ReadFileImageInto(in, FileNameOf(path), false, nullptr, message);
  globals.Restore();
  if (reason) *reason = ok ? std::string() : scratch->refusal_;
  if (stamp) *stamp = ok ? file.Stamp() : St_FileStamp();
  return ok;
}

bool ClProject::LoadFromFileLogged(const std::string& path, ProgressBase* log) {
  NullProgress none;
  ProgressBase* p = log ? log : &none;
  p->AddMessage("Load Project: " + FileNameOf(path), 0, true);
  ClFileSource file;
  std::string error;
  if (path.empty() || !file.Open(path, error)) {
    p->AddMessage("Fail to open project file: " + FileNameOf(path), 0, true);
    return false;
  }
  FileIO::RemoveStaleTemporaries(path);
  std::string message;
  if (!ReadFileSource(file, FileNameOf(path), true, p, message)) {
    p->AddMessage(message, 0, true);
    return false;
  }
  FilePath = path;
  fileStamp_ = file.Stamp();
  if (!loadNotice_.empty()) p->AddMessage(loadNotice_, 100, true);
  p->AddMessage("Load Project Successfully!", 100, true);
  return true;
}
