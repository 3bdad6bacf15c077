// SmxImportTest.cpp: the SpectruMedix importer hook.
#include <gtest/gtest.h>

#include "tracefiles/SmxImport.h"

// Sets importers that return made-up runs and checks what SmxLoadFile hands on: a run only when
// its declared capillary count matches those present, and null otherwise or with no importer set.
TEST(SmxImport, WithoutAnImporterNothingLoads) {
  EXPECT_EQ(SmxLoadFile("run.smr"), nullptr);
  EXPECT_EQ(SmxLoadFile(nullptr), nullptr);
}

TEST(SmxImport, RunsFromTheImporterAreCheckedAgainstTheirHeader) {
  struct Row {
    const char* name;
    int32_t declared;
    size_t present;
    bool loads;
  } rows[] = {
      {"consistent", 2, 2, true},
      {"fewer capillaries than the header says", 3, 2, false},
      {"negative count", -1, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetSmxImporter([&row](const char*) {
      auto* d = new SmxIOData;
      d->Header = {row.declared, 4, 10};
      d->Capillaries.resize(row.present);
      return d;
    });
    SmxIOData* data = SmxLoadFile("run.smr");
    EXPECT_EQ(data != nullptr, row.loads);
    ReleaseSmxIOData(data);
  }
  // The importer would outlive the test while the last one holds a reference to a local row, so it
  // is cleared here.
  SetSmxImporter({});
  EXPECT_EQ(SmxLoadFile("run.smr"), nullptr);
}
