// ClEsdReaderTest.cpp: the MegaBACE reader driven through a fake component.
#include <gtest/gtest.h>

#include <map>

#include "core/UserMessages.h"
#include "tracefiles/ClEsdReader.h"

namespace {

struct FakeRun {
  int readFailures = 0;  // Read throws this many times first
  int32_t length = 3;
  EsdChannelData channels[4];
  std::map<std::string, EsdItemValue> items;
  bool throwAtRunTime = false;  // a getter in the first header group fails
  bool scanDataFails = false;
};

class FakeHeader : public IStdHeader {
 public:
  explicit FakeHeader(const FakeRun& run) : run_(run) {}
  int32_t get_NumScanLines() override { return 3; }
  int32_t get_Raw() override { return 1; }
  float get_RunTime() override {
    if (run_.throwAtRunTime) throw XEsdComponentError("run time");
    return 120.5f;
  }
  float get_InjectionTime() override { return 2; }
  float get_InjectionVoltage() override { return 3; }
  float get_Temperature() override { return 44; }
  float get_FillTime() override { return 5; }
  float get_PrerunVoltage() override { return 6; }
  float get_RelaxationTime() override { return 7; }
  float get_PrerunTime() override { return 8; }
  std::string get_InstID() override { return "MB-1000"; }
  float get_PreinjectionTime() override { return 9; }
  float get_PreinjectionVoltage() override { return 10; }
  float get_LowPressureTime() override { return 11; }
  float get_UserInputTime() override { return 12; }
  float get_SleepTime() override { return 13; }
  float get_SleepTemperature() override { return 14; }
  int32_t get_NumColumns() override { return 12; }
  int32_t get_NumRows() override { return 8; }
  std::string get_RunID() override { return "RUN7"; }
  int32_t get_Saturated() override { return 0; }
  float get_Version() override { return 3.0f; }
  int32_t get_RunStartTime() override { return 1000; }
  int32_t get_RunStopTime() override { return 2000; }
  int32_t get_ScanRate() override { return 4; }
  double get_RunVoltage() override { return 9.5; }
  int16_t get_NumCaps() override { return 96; }
  std::string get_BuildNumber() override { return "b42"; }
  std::string get_PlateID() override { return "header plate"; }
  float get_IntervalVoltage() override { return 1.5f; }
  int32_t get_IntervalTime() override { return 60; }

 private:
  const FakeRun& run_;
};

class FakeExt : public IExtHeader {
 public:
  explicit FakeExt(const FakeRun& run) : run_(run) {}
  EsdItemValue Item(const std::string& name) override {
    auto it = run_.items.find(name);
    return it == run_.items.end() ? EsdItemValue{} : it->second;
  }

 private:
  const FakeRun& run_;
};

class FakeScans : public IScanData {
 public:
  explicit FakeScans(const FakeRun& run) : run_(run) {}
  int32_t get_Length() override { return run_.length; }
  EsdChannelData get_ChannelData(int k) override { return run_.channels[k]; }

 private:
  const FakeRun& run_;
};

class FakeFile : public IEsdFile {
 public:
  explicit FakeFile(FakeRun& run) : run_(run), header_(run), ext_(run), scans_(run) {}
  void Read(const std::string&) override {
    if (run_.readFailures > 0) {
      --run_.readFailures;
      throw XEsdComponentError("not registered");
    }
  }
  IScanData* ScanData() override {
    if (run_.scanDataFails) throw XEsdComponentError("scan data");
    return &scans_;
  }
  IStdHeader* StandardHeader() override { return &header_; }
  IExtHeader* ExtendedHeader() override { return &ext_; }

 private:
  FakeRun& run_;
  FakeHeader header_;
  FakeExt ext_;
  FakeScans scans_;
};

int g_boxes = 0;
std::string g_lastBox;
int CountBox(const std::string& text, const std::string& caption, int) {
  ++g_boxes;
  g_lastBox = caption + ": " + text;
  return MsgBox::kIdOk;
}

class EsdReader : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes = 0;
    oldHook_ = SetMessageBoxHook(CountBox);
  }
  void TearDown() override {
    SetEsdComponentFactory({});
    SetMessageBoxHook(oldHook_);
  }
  void Use(FakeRun& run) {
    SetEsdComponentFactory([&run] { return std::make_unique<FakeFile>(run); });
  }
  MessageBoxHook oldHook_ = nullptr;
};

}  // namespace

TEST_F(EsdReader, WithoutAComponentEveryReadFailsWithOneMessage) {
  St_MBInfo info;
  info.SampleName = "kept";
  ClMatrix<float> trace;
  EXPECT_FALSE(ReadEsdFile("run.esd", info, trace));
  EXPECT_FALSE(ReadEsdFile("run2.rsd", info, trace));
  EXPECT_EQ(g_boxes, 2);
  EXPECT_EQ(g_lastBox, "Error: Cannot find ESD/RSD component!");
  EXPECT_EQ(info.SampleName, "kept");
}

TEST_F(EsdReader, ScalesChannelsByTheirType) {
  FakeRun run;
  run.channels[0] = std::vector<float>{0.5f, 0.25f, 0.0f};
  run.channels[1] = std::vector<uint32_t>{123, 0, 70000};
  run.channels[2] = std::monostate{};
  run.channels[3] = std::vector<float>{1.0f};  // shorter than the scan count
  run.items = {{"SAMPLE NAME", std::string("S1")},
               {"WELL ID", std::string("A01")},
               {"BAR CODE", 42.0},  // not a text: left as it was
               {"CHEMISTRY.CHANNEL1.DYE", std::string("FAM")},
               {"CHEMISTRY.CHANNEL4.BASE", std::string("T")}};
  Use(run);
  St_MBInfo info;
  info.BarCode = "old";
  ClMatrix<float> trace;
  ASSERT_TRUE(ReadEsdFile("run.esd", info, trace));
  ASSERT_EQ(trace.RowCount(), 4);
  ASSERT_EQ(trace.ColCount(), 3);
  EXPECT_EQ(trace[0][0], 4000.0f);
  EXPECT_EQ(trace[0][1], 2000.0f);
  EXPECT_EQ(trace[1][0], 123.0f);
  EXPECT_EQ(trace[1][2], 70000.0f);
  EXPECT_EQ(trace[2][1], 0.0f);
  EXPECT_EQ(trace[3][0], 8000.0f);
  EXPECT_EQ(trace[3][2], 0.0f);
  EXPECT_EQ(info.SampleName, "S1");
  EXPECT_EQ(info.WellID, "A01");
  EXPECT_EQ(info.BarCode, "old");
  EXPECT_EQ(info.DyeNames[0], "FAM");
  EXPECT_EQ(info.BaseNames[3], "T");
  EXPECT_EQ(info.PlateID, "header plate");
  EXPECT_EQ(info.CapillaryCount, 96);
  EXPECT_EQ(info.RunStopTime, 2000);
  EXPECT_EQ(g_boxes, 0);
}

TEST_F(EsdReader, EdgeCases) {
  struct Row {
    const char* name;
    int readFailures;
    int32_t length;
    bool throwAtRunTime;
    bool scanDataFails;
    bool plateItem;
    bool ok;
    int boxes;
  } rows[] = {
      {"retry after one failed open succeeds silently", 1, 3, false, false, false, true, 0},
      {"two failed opens give the message", 2, 3, false, false, false, false, 1},
      {"no scans fails after resizing", 0, 0, false, false, false, false, 0},
      {"a failing header getter cuts only its group", 0, 3, true, false, false, true, 0},
      {"the extended plate id wins", 0, 3, false, false, true, true, 0},
      {"scan data failure is a silent false", 0, 3, false, true, false, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_boxes = 0;
    FakeRun run;
    run.readFailures = row.readFailures;
    run.length = row.length;
    run.throwAtRunTime = row.throwAtRunTime;
    run.scanDataFails = row.scanDataFails;
    for (auto& c : run.channels) c = std::vector<uint32_t>{1, 2, 3};
    if (row.plateItem) run.items["PLATE ID"] = std::string("ext plate");
    Use(run);
    St_MBInfo info;
    ClMatrix<float> trace;
    EXPECT_EQ(ReadEsdFile("run.esd", info, trace), row.ok);
    EXPECT_EQ(g_boxes, row.boxes);
    if (row.throwAtRunTime) {
      EXPECT_EQ(info.ScanLineCount, 3);
      EXPECT_EQ(info.InstrumentID, "");  // rest of the first group skipped
      EXPECT_EQ(info.RunID, "RUN7");     // second group read
    }
    if (row.plateItem) {
      EXPECT_EQ(info.PlateID, "ext plate");
    }
    if (row.length == 0) {
      EXPECT_EQ(trace.ColCount(), 0);
    }
  }
}
