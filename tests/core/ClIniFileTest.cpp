// ClIniFileTest.cpp: lookup, value forms, rewriting in place and saving of INI files.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>

#include <unistd.h>

#include "core/ClIniFile.h"
#include "testsupport/TestSupport.h"

using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

namespace {

// A file as other tools leave it: LF and CR LF mixed, a comment, loose spacing, a key before
// any section, a repeated key and a repeated section.
const char* const kForeign =
    "orphan=1\n"
    "[Main]\r\n"
    "; kept comment\n"
    "  Alpha = first value  \r\n"
    "beta=2\n"
    "alpha=shadowed\n"
    "\n"
    "[other]\n"
    "Expr=a=b=c\n"
    "bare line\n"
    "\n"
    "[MAIN]\n"
    "gamma=3\n";

}  // namespace

TEST(ClIniFile, LooksUpNamesWithoutCaseAndFirstMatchWins) {
  TempDir dir;
  WriteText(dir / "a.ini", kForeign);
  ClIniFile ini(dir / "a.ini");
  EXPECT_TRUE(ini.LoadError().empty());
  // Spaces around the name and the value are dropped, and the first of the two alpha lines wins
  // over "shadowed".
  EXPECT_EQ(ini.ReadString("main", "ALPHA", "-"), "first value");
  EXPECT_EQ(ini.ReadInteger("Main", "Beta", 0), 2);
  EXPECT_EQ(ini.ReadString("Main", "gamma", "-"), "-");  // only the first [Main] is looked at
  // A key ahead of the first heading belongs to no section, and an empty section name does not
  // reach it.
  EXPECT_EQ(ini.ReadString("", "orphan", "-"), "-");
  // The line is split at its first equals sign; later ones are part of the value.
  EXPECT_EQ(ini.ReadString("Other", "expr", "-"), "a=b=c");
  EXPECT_TRUE(ini.ValueExists("OTHER", "bare line"));
  EXPECT_FALSE(ini.ValueExists("Other", "missing"));
  EXPECT_FALSE(ini.SectionExists("none"));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "other", "MAIN"}));
  // The comment line is left out, but a repeated key is listed again. gamma is absent because it
  // stands in the second [MAIN].
  EXPECT_EQ(ini.ReadSection("main"), (std::vector<std::string>{"Alpha", "beta", "alpha"}));
  EXPECT_EQ(ini.ReadSectionValues("other"), (std::vector<std::string>{"Expr=a=b=c", "bare line"}));

  std::vector<std::string> values;
  EXPECT_TRUE(ReadIniValueList(&ini, "Other", values));
  EXPECT_EQ(values, (std::vector<std::string>{"a=b=c", "bare line"}));
  // A missing section is not an error: the call succeeds and empties the list, which still held
  // two entries. A null file is what makes it return false.
  EXPECT_TRUE(ReadIniValueList(&ini, "nothing", values));
  EXPECT_TRUE(values.empty());
  EXPECT_FALSE(ReadIniValueList(nullptr, "Other", values));
}

TEST(ClIniFile, RewritesInPlaceAndKeepsWhatItDoesNotKnow) {
  TempDir dir;
  WriteText(dir / "a.ini", kForeign);
  ClIniFile ini(dir / "a.ini");
  // Line ends are unified to CR LF on loading; spacing, comments and order stay as they were.
  EXPECT_EQ(ini.Text(),
            "orphan=1\r\n[Main]\r\n; kept comment\r\n  Alpha = first value  \r\nbeta=2\r\n"
            "alpha=shadowed\r\n\r\n[other]\r\nExpr=a=b=c\r\nbare line\r\n\r\n[MAIN]\r\ngamma=3\r\n");
  ini.WriteString("MAIN", "alpha", "first value");  // same value: line left as it was
  // Neither the unified line ends nor writing an equal value counts as a change, so an update
  // would leave the file alone.
  EXPECT_FALSE(ini.IsModified());

  // The line is found without regard to case and keeps its own spelling, beta, not the one passed
  // in.
  ini.WriteInteger("main", "BETA", -7);
  // A new key goes after the last key of the first [Main], ahead of the blank line that separates
  // the sections. A new section goes to the end of the file.
  ini.WriteString("Main", "delta", "new");
  ini.WriteBool("Fresh", "Flag", true);
  EXPECT_TRUE(ini.IsModified());
  EXPECT_EQ(ini.Text(),
            "orphan=1\r\n[Main]\r\n; kept comment\r\n  Alpha = first value  \r\nbeta=-7\r\n"
            "alpha=shadowed\r\ndelta=new\r\n\r\n[other]\r\nExpr=a=b=c\r\nbare line\r\n\r\n"
            "[MAIN]\r\ngamma=3\r\n\r\n[Fresh]\r\nFlag=1\r\n");
}

TEST(ClIniFile, AByteOrderMarkDoesNotHideTheFirstSection) {
  TempDir dir;
  WriteText(dir / "bom.ini", "\xEF\xBB\xBF[First]\r\nk=1\r\n");
  ClIniFile ini(dir / "bom.ini");
  // The mark stands in front of the bracket, so the heading is recognised only if the mark is
  // skipped. It is still kept in the text that is written back.
  EXPECT_EQ(ini.ReadInteger("First", "k", 0), 1);
  ini.WriteInteger("First", "k", 2);
  EXPECT_EQ(ini.Text(), "\xEF\xBB\xBF[First]\r\nk=2\r\n");
}

TEST(ClIniFile, ValueListsKeepTheirPlaceAndEraseWhenEmpty) {
  ClIniFile ini("");
  ini.WriteString("A", "k", "1");
  ini.WriteString("List", "x", "old");
  ini.WriteString("List", "y", "old");
  ini.WriteString("B", "k", "2");
  // Replaces the whole content of the section, so x and y are gone, while the heading keeps its
  // place between [A] and [B] and its spelling.
  EXPECT_TRUE(WriteIniValueList(&ini, "list", {"7", "6"}));
  EXPECT_EQ(ini.Text(),
            "[A]\r\nk=1\r\n\r\n[List]\r\nValue0=7\r\nValue1=6\r\n\r\n[B]\r\nk=2\r\n");
  // An empty list removes the heading too, with the blank line after it.
  EXPECT_TRUE(WriteIniValueList(&ini, "List", {}));
  EXPECT_EQ(ini.Text(), "[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n");
  ini.EraseSection("b");
  // Deleting the last key leaves the heading behind, unlike writing an empty list.
  ini.DeleteKey("a", "K");
  EXPECT_EQ(ini.Text(), "[A]\r\n\r\n");
  EXPECT_FALSE(WriteIniValueList(nullptr, "List", {"1"}));
}

TEST(ClIniFile, ReadsNumbersStrictlyAndIndependentOfLocale) {
  // The defaults 99 and -1 mark a refused text. Hexadecimal is for integers only and may use 32
  // bits: 0xFFFFFFFF wraps to -1, and 0x100000000 is refused. 2147483648 is one more than an int
  // holds, but is fine as a double.
  struct Row {
    const char* text;
    int integer;   // read with the default 99
    double real;   // read with the default -1
  } rows[] = {
      {"16", 16, 16},
      {"0x10", 16, -1},
      {"0X1f", 31, -1},
      {"0xFFFFFFFF", -1, -1},
      {"0x100000000", 99, -1},
      {"0x", 99, -1},
      {"-5", -5, -5},
      {"+7", 7, 7},
      {"2147483648", 99, 2147483648.0},
      {"12abc", 99, -1},
      {"", 99, -1},
      {"0.33", 99, 0.33},
      {"1e3", 99, 1000},
      {".5", 99, 0.5},
      {"0,33", 99, -1},
      {"1.5.2", 99, -1},
      {"inf", 99, -1},
      {"nan", 99, -1},
      {"1e999", 99, -1},
      {"+-1", 99, -1},
  };
  ClIniFile ini("");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ini.WriteString("N", "v", row.text);
    EXPECT_EQ(ini.ReadInteger("N", "v", 99), row.integer);
    EXPECT_EQ(ini.ReadFloat("N", "v", -1), row.real);
    // A flag is read as an integer, so "1e3" and "0.33" are bad text here and give the default,
    // false.
    EXPECT_EQ(ini.ReadBool("N", "v", false), row.integer != 99 && row.integer != 0);
  }
  EXPECT_EQ(ini.ReadInteger("N", "missing", 5), 5);
  EXPECT_TRUE(ini.ReadBool("N", "missing", true));
}

TEST(ClIniFile, WritesFloatsWithFifteenSignificantDigits) {
  struct Row {
    double value;
    const char* text;
  } rows[] = {
      {0.33, "0.33"},
      {-0.25, "-0.25"},
      {1, "1"},
      {0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {double(0.2f), "0.200000002980232"},
      {double(0.35f), "0.349999994039536"},
      {1.0 / 3, "0.333333333333333"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {1e14, "100000000000000"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {999999999999999.9, "1E15"},
      {DBL_MAX, "1.79769313486232E308"},
  };
  ClIniFile ini("");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // Plain notation runs from 0.0001 to below 1E15, and trailing zeros are dropped. Rounding
    // comes before the choice of form: 999999999999999.9 has 16 digits, rounds up to 1E15 and is
    // written that way. Negative zero loses its sign.
    EXPECT_EQ(ClIniFile::FormatFloat(row.value), row.text);
    ini.WriteFloat("F", "v", row.value);
    EXPECT_EQ(ini.ReadString("F", "v", ""), row.text);
  }
}

TEST(ClIniFile, CutsLongValuesAndKeepsLineBreaksOutOfTheFile) {
  ClIniFile ini("");
  ini.WriteString("S", "long", std::string(3000, 'x'));
  EXPECT_EQ(ini.ReadString("S", "long", "").size(), ClIniFile::kMaxValueLength);
  // The CR and the LF each become a space, hence the two spaces after the a. Left as they were,
  // the text would start a section of its own when the file is next loaded.
  ini.WriteString("S", "k", "a\r\n[Evil]\nx=1");
  EXPECT_FALSE(ini.SectionExists("Evil"));
  EXPECT_EQ(ini.ReadString("S", "k", ""), "a  [Evil] x=1");
}

TEST(ClIniFile, SavesAtomicallyOnlyWhenChangedAndNeverOverAnUnreadableFile) {
  TempDir dir;
  std::string error;
  {
    ClIniFile ini(dir / "new.ini");
    // Without a change the update succeeds and touches nothing, so merely opening a missing file
    // does not create it.
    EXPECT_TRUE(ini.UpdateFile(error));  // nothing written: no file made
    EXPECT_FALSE(std::filesystem::exists(dir / "new.ini"));
    ini.WriteString("S", "k", "v");
    ASSERT_TRUE(ini.UpdateFile(error)) << error;
    EXPECT_FALSE(ini.IsModified());
    EXPECT_EQ(ReadText(dir / "new.ini"), "[S]\r\nk=v\r\n");
  }
  {
    std::filesystem::create_directory(dir / "dir.ini");
    ClIniFile ini(dir / "dir.ini");
    // A path that exists but cannot be read as a file is remembered as a load error, and the
    // update then refuses to replace it.
    EXPECT_FALSE(ini.LoadError().empty());
    ini.WriteString("S", "k", "v");
    EXPECT_FALSE(ini.UpdateFile(error));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "dir.ini"));
  }
  {
    WriteText(dir / "plain", "x");
    ClIniFile ini(dir / "plain/sub.ini");  // the folder is a file: writing must fail
    // Here the file merely does not exist, which is no load error; the failure comes with the
    // write.
    EXPECT_TRUE(ini.LoadError().empty());
    ini.WriteString("S", "k", "v");
    EXPECT_FALSE(ini.UpdateFile(error));
    EXPECT_FALSE(error.empty());
    // A failed save keeps the change pending, so a later update still has something to write.
    EXPECT_TRUE(ini.IsModified());
  }
  if (::geteuid() != 0) {  // root may write anything, so only others see the read-only refusal
    WriteText(dir / "ro.ini", "[S]\nk=old\n");
    // Renaming a new file over this one needs write permission on the folder, not on the file, so
    // the refusal has to come from looking at the file's own mode.
    std::filesystem::permissions(dir / "ro.ini", std::filesystem::perms::owner_read);
    ClIniFile ini(dir / "ro.ini");
    ini.WriteString("S", "k", "new");
    EXPECT_FALSE(ini.UpdateFile(error));
    EXPECT_EQ(ReadText(dir / "ro.ini"), "[S]\nk=old\n");
  }
}
