// AbiDyesTest.cpp: which dye of a run carries the size standard, and why; the dyes' emission.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <span>

#include "testsupport/TestSupport.h"
#include "tracefiles/AbiDyes.h"
#include "tracefiles/AbifImage.h"

namespace {

// The expected answer for a folder or file: the dye counted from 0, and the text that gives the
// reason.
struct Choice {
  int dye;
  std::string why;
};

// Builds the dye information without a file. The mark counts from 0, so 4 stands for DyeB number
// 5, and -1 means that no dye is marked. There are as many dye names as the list gives, which may
// differ from the number of traces passed to the rule.
abif::St_ABIInfo Info(std::vector<std::string> names, int marked = -1, const std::string& dyeSet = "") {
  abif::St_ABIInfo info;
  for (const std::string& n : names) info.dyeNames.emplace_back().Assign(n.data(), n.size());
  info.markedStandardDye = static_cast<int16_t>(marked);
  info.dyeSet.Assign(dyeSet.data(), dyeSet.size());
  return info;
}

// The dye information and the raw traces of an ABIF file or image.
template <class Source>
bool ReadRun(const Source& source, abif::St_ABIInfo& info, ClMatrix<float>& raw, std::string& error) {
  St_ABIReadTargets targets;
  targets.info = &info;
  targets.raw = &raw;
  St_ABIReadOptions options;
  return ReadAbiDirectory(source, targets, options, &error);
}

// Every ABIF run of the data folder, by folder or by file where a folder holds several kinds.
TEST(StandardDye, EveryTraceFileOfTheDataFolder) {
  const std::map<std::string, Choice> expected = {
      {"binner-aflp", {4, "name LIZ"}},  // DyeB blank for every dye
      {"biopython-abi", {3, "last dye"}},  // Sanger runs: Dye1 .. Dye4
      {"biopython-abi/310.ab1", {3, "name ROX"}},
      {"biopython-abi/test.fsa", {3, "name ROX"}},
      {"fraggler", {4, "name LIZ"}},
      {"osiris/cofiler-3100", {3, "DyeB"}},
      {"osiris/globalfiler-3500-hid", {4, "name LIZ"}},  // six dyes: never SID, the sixth
      {"osiris/identifiler-3100", {4, "DyeB"}},          // LIZ named "Bn Joda"
      {"osiris/powerplex16-3100", {3, "DyeB"}},
      {"osiris/ppfusion-3500-hid", {4, "name LIZ"}},
      {"osiris/profilerplus-3100", {3, "DyeB"}},
      {"sangerseqR", {3, "last dye"}},
      {"seqinr-abif", {4, "name LIZ"}},
      {"seqinr-abif/samplefsa2ps.fsa", {3, "name ROX"}},
      {"trace-repeat", {4, "name LIZ"}},
  };
  const std::string root = testsupport::DataPath("");
  // Counts the files checked, because a loop over an empty folder would pass without testing
  // anything.
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".fsa" && ext != ".ab1" && ext != ".hid") continue;
    if (e.path().filename() == "fake.ab1") continue;  // not a trace file on purpose
    const std::string relative = std::filesystem::relative(e.path(), root).string();
    SCOPED_TRACE(relative);
    // A row for the file itself goes before the row for its folder: biopython-abi/310.ab1 finds
    // its own ROX row, while a file there without a row falls back to the folder's "last dye".
    auto row = expected.find(relative);
    if (row == expected.end()) row = expected.find(std::filesystem::path(relative).parent_path().string());
    ASSERT_NE(row, expected.end()) << "a new shared file: add its row";
    abif::St_ABIInfo info;
    ClMatrix<float> raw;
    std::string error;
    ASSERT_TRUE(ReadRun(e.path().string(), info, raw, error)) << error;
    // The rule is given the number of raw traces read, not the Dye# value, since a standard can
    // only be sized on a trace the file holds.
    const St_StandardDyeChoice choice = ChooseStandardDye(info, raw.RowCount());
    EXPECT_EQ(choice.dye, row->second.dye);
    EXPECT_EQ(choice.why, row->second.why);
    EXPECT_EQ(choice.notice, "");
    ++files;
  }
  EXPECT_GT(files, 55);
}

// The rows pin the order of precedence: a DyeB mark within the traces, then a known standard's
// name, then the dye set, then the last dye. With six dyes and none of the first three, the rule
// gives no dye rather than guess the last.
TEST(StandardDye, TheRuleInItsOrder) {
  // Dyes count from 0 in the code and from 1 in the messages, so a mark of 7 reads as dye 8 here.
  const std::string beyond8 = "the size standard is marked on dye 8, which the file does not hold";
  struct Row {
    const char* name;
    abif::St_ABIInfo info;
    int traces;
    // Counted from 0; -1 when no dye is chosen. A run without traces gets -1 as well, though its
    // reason is still LastDye.
    int dye;
    En_StandardDyeReason reason;
    std::string why;
    // Set when a dye was found in spite of a mark that could not be followed. When the rule finds
    // none, the same sentence becomes the reason and the notice stays empty.
    std::string notice;
  } rows[] = {
      {"DyeB over a standard's name", Info({"FAM", "LIZ", "NED", "PET", "VIC"}, 4), 5, 4, En_StandardDyeReason::Marked,
       "DyeB", ""},
      {"name in any case, trimmed", Info({"6-FAM", " vic", "NED", "PET", "  Liz "}), 5, 4, En_StandardDyeReason::Named,
       "name LIZ", ""},
      {"WEN on a third dye", Info({"FL", "JOE", "WEN", "TMR"}), 4, 2, En_StandardDyeReason::Named, "name WEN", ""},
      // Five-dye PowerPlex kits carry CXR as a sample dye beside CC5.
      {"CC5 over CXR", Info({"FL", "JOE", "TMR-ET", "CXR-ET", "CC5"}), 5, 4, En_StandardDyeReason::Named, "name CC5",
       ""},
      {"CXR when no other is a standard's", Info({"FL", "JOE", "TMR", "CXR"}), 4, 3, En_StandardDyeReason::Named,
       "name CXR", ""},
      {"a name beyond the traces counts for nothing", Info({"A", "B", "C", "D", "LIZ"}), 4, 3,
       En_StandardDyeReason::LastDye, "last dye", ""},
      {"J6 without names: LIZ, the fifth", Info({}, -1, "J6"), 6, 4, En_StandardDyeReason::DyeSet, "dye set J6", ""},
      {"J6 with its names: the name", Info({"6-FAM", "VIC", "NED", "TAZ", "LIZ", "SID"}, -1, "J6"), 6, 4,
       En_StandardDyeReason::Named, "name LIZ", ""},
      {"a five-dye run without names", Info({}, -1, "G5"), 5, 4, En_StandardDyeReason::LastDye, "last dye", ""},
      {"a run without traces", Info({}), 0, -1, En_StandardDyeReason::LastDye, "last dye", ""},
      {"six unnamed dyes of no known set", Info({}, -1, "Z6"), 6, -1, En_StandardDyeReason::None,
       "none of its 6 dyes is marked (DyeB) or named as the size standard's", ""},
      // A DyeB beyond the traces held: the rule goes on among the dyes the file holds.
      {"DyeB 8 of five traces: the last dye, with a notice", Info({}, 7), 5, 4, En_StandardDyeReason::LastDye,
       "last dye", beyond8},
      {"DyeB 8 of five named traces: the name, with a notice", Info({"6-FAM", "VIC", "NED", "PET", "LIZ"}, 7), 5, 4,
       En_StandardDyeReason::Named, "name LIZ", beyond8},
      {"DyeB 8 of six unnamed traces: refused", Info({}, 7), 6, -1, En_StandardDyeReason::None, beyond8, ""},
      {"DyeB 8 of a J6 run: the dye set", Info({}, 7, "J6"), 6, 4, En_StandardDyeReason::DyeSet, "dye set J6", beyond8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_StandardDyeChoice choice = ChooseStandardDye(row.info, row.traces);
    EXPECT_EQ(choice.dye, row.dye);
    EXPECT_EQ(choice.reason, row.reason);
    EXPECT_EQ(choice.why, row.why);
    EXPECT_EQ(choice.notice, row.notice);
  }
}

// The reader keeps what DyeB marks as it stands, so that the rule sees a mark beyond the traces.
TEST(StandardDye, TheReaderKeepsTheMarkAndTheDyeSet) {
  using abiftest::Item;
  std::vector<Item> items;
  // The fifth raw trace has number 105, not 5; numbers 5 to 8 are not used for raw traces.
  const int numbers[5] = {1, 2, 3, 4, 105};
  for (int n : numbers) items.push_back(abiftest::Trace("DATA", n, {1, 2, 3, 4, 5, 6, 7, 8}));
  // Eight dyes are claimed but five traces are given. More dyes than traces is accepted, which is
  // how a mark can point beyond the traces.
  items.push_back(abiftest::Short("Dye#", 1, 8));
  // DyeB number 8 is kept as 7, counted from 0, and is not cut down to the five traces.
  items.push_back(abiftest::Chars("DyeB", 8, "S"));
  items.push_back(abiftest::PString("DySN", 1, "G5"));
  items.push_back(abiftest::Short("DyeW", 1, 522));
  items.push_back(abiftest::Short("DyeW", 5, 655));
  // Held in a named vector because the span passed below does not own its bytes.
  const std::vector<uint8_t> bytes = abiftest::Build(items).bytes;
  abif::St_ABIInfo info;
  ClMatrix<float> raw;
  std::string error;
  ASSERT_TRUE(ReadRun(std::span<const uint8_t>(bytes), info, raw, error)) << error;
  EXPECT_EQ(info.markedStandardDye, 7);
  EXPECT_EQ(info.dyeSet.Str(), "G5");
  EXPECT_EQ(raw.RowCount(), 5);
  // DyeW for only some dyes gives no emission order: the dyes count in trace order.
  EXPECT_EQ(DyeWavelengths(info, 5), std::vector<int16_t>{});
}

// Wavelengths in the file are used if there is a non-zero one for each trace; otherwise those of a
// known dye set are. An empty result means that no emission order is known and the dyes stay in
// trace order.
TEST(DyeEmission, FromDyeWElseTheDyeSet) {
  abif::St_ABIInfo given = Info({});
  given.dyeWavelengths = {522, 554, 575, 595, 655, 620};
  abif::St_ABIInfo j6 = Info({}, -1, "J6");
  abif::St_ABIInfo g5 = Info({}, -1, "G5");
  abif::St_ABIInfo partial = Info({}, -1, "J6");
  // One zero is enough to reject the whole list, so the second entry comes back as 554 from the J6
  // set.
  partial.dyeWavelengths = {522, 0, 575, 595, 655, 620};
  struct Row {
    const char* name;
    // A reference, so the information objects above must outlive the rows.
    const abif::St_ABIInfo& info;
    int traces;
    std::vector<int16_t> nm;
  } rows[] = {
      {"DyeW for every dye", given, 6, {522, 554, 575, 595, 655, 620}},
      {"DyeW cut to the traces", given, 5, {522, 554, 575, 595, 655}},
      {"J6 without DyeW", j6, 6, {522, 554, 575, 595, 655, 620}},
      {"a DyeW of 0 falls back to the set", partial, 6, {522, 554, 575, 595, 655, 620}},
      {"a five-dye set without DyeW: trace order", g5, 5, {}},
      {"no traces", given, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DyeWavelengths(row.info, row.traces), row.nm);
  }
}

}  // namespace
