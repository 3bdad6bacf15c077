// ClEsdReader.h: MegaBACE ESD/RSD runs, read through a replaceable component.
//
// The file format belongs to the component; this side only drives it. No component ships with
// this program: the default one fails to open any file, so ReadEsdFile reports "Cannot find
// ESD/RSD component!" cleanly. A real reader (or a test fake) is installed with
// SetEsdComponentFactory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "core/ClMatrix.h"

// Run information, filled as far as the component delivers it; fields a read does not reach
// keep the caller's values.
struct St_MBInfo {
  int32_t ScanLineCount = 0;
  int32_t Raw = 0;
  float RunTime = 0, InjectionTime = 0, InjectionVoltage = 0, Temperature = 0, FillTime = 0;
  float PrerunVoltage = 0, RelaxationTime = 0, PrerunTime = 0;
  std::string InstrumentID;
  float PreinjectionTime = 0, PreinjectionVoltage = 0, LowPressureTime = 0, UserInputTime = 0;
  float SleepTime = 0, SleepTemperature = 0;
  int32_t ColumnCount = 0, RowCount = 0;
  std::string RunID;
  int32_t Saturated = 0;
  float Version = 0;
  int32_t RunStartTime = 0, RunStopTime = 0;  // seconds since 1970
  int32_t ScanRate = 0;
  double RunVoltage = 0;
  int16_t CapillaryCount = 0;
  float IntervalVoltage = 0;
  int32_t IntervalTime = 0;
  std::string BuildNumber, PlateID, WellID, SampleName, BarCode, MachineID;
  std::string DyeNames[4], BaseNames[4];
};

// Raised by a component operation that fails.
struct XEsdComponentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The value of an extended item: only a text is taken.
using EsdItemValue = std::variant<std::monostate, std::string, double>;
// One channel's samples: floats (scaled by 8000 on reading) or unsigned integers.
using EsdChannelData = std::variant<std::monostate, std::vector<float>, std::vector<uint32_t>>;

class IStdHeader {
 public:
  virtual ~IStdHeader() = default;
  virtual int32_t get_NumScanLines() = 0;
  virtual int32_t get_Raw() = 0;
  virtual float get_RunTime() = 0;
  virtual float get_InjectionTime() = 0;
  virtual float get_InjectionVoltage() = 0;
  virtual float get_Temperature() = 0;
  virtual float get_FillTime() = 0;
  virtual float get_PrerunVoltage() = 0;
  virtual float get_RelaxationTime() = 0;
  virtual float get_PrerunTime() = 0;
  virtual std::string get_InstID() = 0;
  virtual float get_PreinjectionTime() = 0;
  virtual float get_PreinjectionVoltage() = 0;
  virtual float get_LowPressureTime() = 0;
  virtual float get_UserInputTime() = 0;
  virtual float get_SleepTime() = 0;
  virtual float get_SleepTemperature() = 0;
  virtual int32_t get_NumColumns() = 0;
  virtual int32_t get_NumRows() = 0;
  virtual std::string get_RunID() = 0;
  virtual int32_t get_Saturated() = 0;
  virtual float get_Version() = 0;
  virtual int32_t get_RunStartTime() = 0;
  virtual int32_t get_RunStopTime() = 0;
  virtual int32_t get_ScanRate() = 0;
  virtual double get_RunVoltage() = 0;
  virtual int16_t get_NumCaps() = 0;
  virtual std::string get_BuildNumber() = 0;
  virtual std::string get_PlateID() = 0;
  virtual float get_IntervalVoltage() = 0;
  virtual int32_t get_IntervalTime() = 0;
};

class IExtHeader {
 public:
  virtual ~IExtHeader() = default;
  virtual EsdItemValue Item(const std::string& name) = 0;
};

class IScanData {
 public:
  virtual ~IScanData() = default;
  virtual int32_t get_Length() = 0;
  virtual EsdChannelData get_ChannelData(int channel) = 0;
};

// One opened run. The header and scan interfaces stay owned by the file object.
class IEsdFile {
 public:
  virtual ~IEsdFile() = default;
  virtual void Read(const std::string& fileName) = 0;
  virtual IScanData* ScanData() = 0;
  virtual IStdHeader* StandardHeader() = 0;
  virtual IExtHeader* ExtendedHeader() = 0;
};

using EsdComponentFactory = std::function<std::unique_ptr<IEsdFile>()>;
// Installs the component used by ReadEsdFile; an empty factory restores the default, which has
// no reader and fails every Read. Returns the previous factory.
EsdComponentFactory SetEsdComponentFactory(EsdComponentFactory factory);

// Opens fileName through the component (one retry), fills info and a 4-row trace matrix.
// True when the file was opened and the channels read. When both opening attempts fail, the
// message box "Cannot find ESD/RSD component!" (caption "Error") is shown and false returned.
bool ReadEsdFile(const char* fileName, St_MBInfo& info, ClMatrix<float>& trace);
