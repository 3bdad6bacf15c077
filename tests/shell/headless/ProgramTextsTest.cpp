// ProgramTextsTest.cpp: the main window's caption, the proposed save name, the about box lines
// and the cover picture's path.
#include <gtest/gtest.h>

#include <ctime>

#include "core/ClFragConfig.h"
#include "shell/headless/ProgramFiles.h"
#include "shell/headless/ProgramTexts.h"
#include "shell/headless/ThreadLocale.h"
#include "testsupport/TestSupport.h"

namespace {

TEST(MainWindowCaption, VersionUserAndProjectName) {
  struct Row {
    const char* name;
    const char* user;
    bool projectOpen;
    const char* fileName;
    const char* plateId;
    const char* expected;
  } rows[] = {
      {"no user, no project", "", false, "", "", "Allotrace V1.2.6"},
      {"user", "alice", false, "", "", "Allotrace V1.2.6 - alice"},
      {"project file name", "alice", true, "plate7.KVF", "PLATE-9", "Allotrace V1.2.6 - alice - plate7.KVF"},
      {"new project without samples", "alice", true, "", "", "Allotrace V1.2.6 - alice - Untitled"},
      {"new project shows its Plate ID trimmed", "", true, "", "  PLATE-9 \t", "Allotrace V1.2.6 - PLATE-9"},
      {"blank Plate ID gives Untitled", "bob", true, "", "   ", "Allotrace V1.2.6 - bob - Untitled"},
      {"a closed project ignores its names", "bob", false, "plate7.KVF", "PLATE-9", "Allotrace V1.2.6 - bob"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MainWindowCaption(row.user, row.projectOpen, row.fileName, row.plateId), row.expected);
  }
}

TEST(ProposedProjectName, PathOrPlateId) {
  EXPECT_EQ(ProposedProjectName("/d/p.KVF", "PLATE"), "/d/p.KVF");
  EXPECT_EQ(ProposedProjectName("", " PLATE "), "PLATE");
  EXPECT_EQ(ProposedProjectName("", ""), "");
}

TEST(AboutTexts, VersionAndProgramFileTime) {
  EXPECT_EQ(AboutVersionText(), "Version 1.2.6");
  testsupport::ScopedEnv tz("TZ", "UTC");
  tzset();
  const int8_t style = DateTimeStyle;
  struct Row {
    const char* name;
    int8_t style;
    const char* expected;
  } rows[] = {
      {"month first", 0, "Time:12/15/2026 10:30:05"},
      {"day first", 1, "Time:15/12/2026 10:30:05"},
      {"year first", 2, "Time:2026/12/15 10:30:05"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DateTimeStyle = row.style;
    EXPECT_EQ(AboutTimeText(1797330605), row.expected);
  }
  DateTimeStyle = style;
  tzset();
}

TEST(CoverPicturePath, BesideTheProgram) {
  struct Row {
    const char* name;
    const char* program;
    const char* expected;
  } rows[] = {
      {"no extension", "/opt/Allotrace/allotrace", "/opt/Allotrace/allotrace.cvp"},
      {"an extension is replaced", "/opt/x.exe", "/opt/x.cvp"},
      {"dot in a folder only", "/opt/v1.2/allotrace", "/opt/v1.2/allotrace.cvp"},
      {"hidden file", "/opt/.allotrace", "/opt/.allotrace.cvp"},
      {"unknown program", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CoverPicturePath(row.program), row.expected);
  }
}

TEST(LcidOfLocaleName, TerritoryThenLanguageThenUnitedStates) {
  struct Row {
    const char* name;
    const char* locale;
    uint32_t lcid;
  } rows[] = {
      {"C", "C", 1033},
      {"POSIX", "POSIX", 1033},
      {"empty", "", 1033},
      {"C.UTF-8", "C.UTF-8", 1033},
      {"US English", "en_US.UTF-8", 1033},
      {"British English", "en_GB.UTF-8", 2057},
      {"German with modifier", "de_DE@euro", 1031},
      {"Swiss German", "de_CH.UTF-8", 2055},
      {"unlisted territory takes the language", "de_LU.UTF-8", 1031},
      {"simplified Chinese", "zh_CN.GB18030", 2052},
      {"Japanese", "ja_JP.eucJP", 1041},
      {"unknown language", "xx_YY.UTF-8", 1033},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(LcidOfLocaleName(row.locale), row.lcid);
  }
}

}  // namespace
