// ClEsdReader.cpp: drives the component in its fixed order; a failing group of header reads is
// cut short without affecting the result.
//
// Deliberately absent: registering a component library and pumping messages before the retry.
// That would run code found in the program folder in the middle of a load; the retry stays.
#include "tracefiles/ClEsdReader.h"

#include <exception>

#include "core/UserMessages.h"

namespace {

// The component that ships with the program: none, so every file fails to open.
class ClNoEsdComponent : public IEsdFile {
 public:
  void Read(const std::string&) override { throw XEsdComponentError("no ESD/RSD reader installed"); }
  IScanData* ScanData() override { throw XEsdComponentError("not open"); }
  IStdHeader* StandardHeader() override { throw XEsdComponentError("not open"); }
  IExtHeader* ExtendedHeader() override { throw XEsdComponentError("not open"); }
};

// The factory lives in a function-local static, so it exists from its first use, even when another
// file's static initialiser installs one. It starts empty, which CreateComponent takes as no
// component installed.
EsdComponentFactory& Factory() {
  static EsdComponentFactory factory;
  return factory;
}

// Never returns null: with no factory, a factory that throws a std::exception or one that returns
// null, the built-in component is used. ReadEsdFile relies on this and calls the result unchecked.
std::unique_ptr<IEsdFile> CreateComponent() {
  if (Factory()) {
    try {
      if (std::unique_ptr<IEsdFile> f = Factory()()) return f;
    } catch (const std::exception&) {
    }
  }
  return std::make_unique<ClNoEsdComponent>();
}

// The order of the getters matters, because the first one that throws ends the group. If
// get_FillTime throws, Temperature is already stored, while FillTime and everything after it keep
// the caller's values.
void ReadFirstGroup(IStdHeader& h, St_MBInfo& info) {
  try {
    info.ScanLineCount = h.get_NumScanLines();
    info.Raw = h.get_Raw();
    info.RunTime = h.get_RunTime();
    info.InjectionTime = h.get_InjectionTime();
    info.InjectionVoltage = h.get_InjectionVoltage();
    info.Temperature = h.get_Temperature();
    info.FillTime = h.get_FillTime();
    info.PrerunVoltage = h.get_PrerunVoltage();
    info.RelaxationTime = h.get_RelaxationTime();
    info.PrerunTime = h.get_PrerunTime();
    info.InstrumentID = h.get_InstID();
    info.PreinjectionTime = h.get_PreinjectionTime();
    info.PreinjectionVoltage = h.get_PreinjectionVoltage();
    info.LowPressureTime = h.get_LowPressureTime();
    info.UserInputTime = h.get_UserInputTime();
    info.SleepTime = h.get_SleepTime();
    info.SleepTemperature = h.get_SleepTemperature();
    info.ColumnCount = h.get_NumColumns();
    info.RowCount = h.get_NumRows();
  } catch (const std::exception&) {
  }
}

// Has its own try block, so a failure in the first group does not cost these fields.
void ReadSecondGroup(IStdHeader& h, St_MBInfo& info) {
  try {
    info.RunID = h.get_RunID();
    info.Saturated = h.get_Saturated();
    info.Version = h.get_Version();
    info.RunStartTime = h.get_RunStartTime();
    info.RunStopTime = h.get_RunStopTime();
    info.ScanRate = h.get_ScanRate();
    info.RunVoltage = h.get_RunVoltage();
    info.CapillaryCount = h.get_NumCaps();
    info.BuildNumber = h.get_BuildNumber();
    info.PlateID = h.get_PlateID();
    info.IntervalVoltage = h.get_IntervalVoltage();
    info.IntervalTime = h.get_IntervalTime();
  } catch (const std::exception&) {
  }
}

// Stores an item only when the component gives a text.
void TakeText(IExtHeader& ext, const char* name, std::string& field) {
  EsdItemValue v = ext.Item(name);
  // get_if gives null for an empty variant or a number, and the field then keeps its value. An
  // empty text still overwrites it.
  if (const std::string* s = std::get_if<std::string>(&v)) field = *s;
}

void ReadExtendedItems(IExtHeader& ext, St_MBInfo& info) {
  try {
    TakeText(ext, "WELL ID", info.WellID);
    TakeText(ext, "SAMPLE NAME", info.SampleName);
    TakeText(ext, "BAR CODE", info.BarCode);
    TakeText(ext, "MACHINE ID", info.MachineID);
    // Runs after ReadSecondGroup, so a text here replaces the PlateID taken from the standard
    // header.
    TakeText(ext, "PLATE ID", info.PlateID);
  } catch (const std::exception&) {
  }
  // A separate block, so a throwing text item above does not lose the channel names. Names count
  // channels from 1 and the arrays from 0: k = 2 reads CHEMISTRY.CHANNEL3.DYE into DyeNames[2].
  try {
    for (int k = 0; k < 4; ++k)
      TakeText(ext, ("CHEMISTRY.CHANNEL" + std::to_string(k + 1) + ".DYE").c_str(), info.DyeNames[k]);
    for (int k = 0; k < 4; ++k)
      TakeText(ext, ("CHEMISTRY.CHANNEL" + std::to_string(k + 1) + ".BASE").c_str(), info.BaseNames[k]);
  } catch (const std::exception&) {
  }
}

}  // namespace

EsdComponentFactory SetEsdComponentFactory(EsdComponentFactory factory) {
  EsdComponentFactory old = std::move(Factory());
  Factory() = std::move(factory);
  return old;
}

bool ReadEsdFile(const char* fileName, St_MBInfo& info, ClMatrix<float>& trace) {
  std::unique_ptr<IEsdFile> file = CreateComponent();
  // Building a std::string from a null pointer is undefined, so null becomes an empty name.
  const std::string name = fileName ? fileName : "";
  bool opened = false;
  // Both attempts use the same object, so a component must accept Read again after it has thrown.
  for (int attempt = 0; attempt < 2 && !opened; ++attempt) {
    try {
      file->Read(name);
      opened = true;
    } catch (const std::exception&) {
    }
  }
  if (!opened) {
    ShowMessageBox("Cannot find ESD/RSD component!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return false;
  }

  bool success = true;
  try {
    IScanData* scans = file->ScanData();
    IStdHeader* header = file->StandardHeader();
    IExtHeader* ext = file->ExtendedHeader();
    // The pointers belong to file and must not be deleted here. This exit shows no message box and
    // leaves info and trace untouched.
    if (!scans || !header || !ext) return false;
    ReadFirstGroup(*header, info);
    ReadSecondGroup(*header, info);
    ReadExtendedItems(*ext, info);

    int32_t length = scans->get_Length();
    // A run without scans fails, yet info stays filled and the matrix is resized to zero columns.
    if (length < 1) success = false;
    trace.Resize(4, length < 0 ? 0 : length);
    for (int k = 0; k < 4 && length > 0; ++k) {
      EsdChannelData data = scans->get_ChannelData(k);
      float* row = trace[k];
      // Elements beyond what the component delivered stay 0 rather than uninitialised.
      if (const auto* f = std::get_if<std::vector<float>>(&data)) {
        // A sample of 0.5 becomes 4000. With length 5 and three delivered values, the last two
        // columns are 0; values past length are ignored.
        for (int32_t i = 0; i < length; ++i) row[i] = i < static_cast<int32_t>(f->size()) ? (*f)[i] * 8000.0f : 0.0f;
      } else if (const auto* u = std::get_if<std::vector<uint32_t>>(&data)) {
        for (int32_t i = 0; i < length; ++i) row[i] = i < static_cast<int32_t>(u->size()) ? static_cast<float>((*u)[i]) : 0.0f;
      } else {
        // A channel with neither sample type gives a zero row and does not make the read fail.
        for (int32_t i = 0; i < length; ++i) row[i] = 0.0f;
      }
    }
  } catch (const std::exception&) {
    // Header fields and rows stored before the exception stay, so on false the caller may hold
    // partial data.
    success = false;
  }
  return success;
}
