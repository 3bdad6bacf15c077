// ClLogTest.cpp: batching, the log file written entry by entry, cutting and the message-box entry points.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ClLogManager.h"
#include "core/ClLogStore_TextFile.h"
#include "core/SecretMask.h"
#include "core/UserMessages.h"
#include "testsupport/TestSupport.h"

namespace {

// Records each batch it is given.
class FakeStore : public ClLogStore {
 public:
  std::vector<std::vector<std::string>> batches;
  bool open = true;
  bool Write(const St_LogItem* const* entries, int count) override {
    std::vector<std::string> batch;
    for (int i = 0; i < count; ++i)
      batch.push_back(std::string(entries[i]->category) + "|" + entries[i]->text);
    batches.push_back(batch);
    return true;
  }
  bool IsOpen() override { return open; }
};

TEST(ClLog, The257thEntryFlushesTheFirst256AsOneBatch) {
  ClLog log;
  FakeStore store, closed;
  closed.open = false;
  log.AttachStore(&closed);
  log.AttachStore(&store);
  log.AttachStore(nullptr);
  for (int i = 0; i < 256; ++i) log.Log("c", std::to_string(i).c_str());
  EXPECT_TRUE(log.IsFull());
  EXPECT_TRUE(store.batches.empty());
  log.Log("c", "256");
  ASSERT_EQ(store.batches.size(), 1u);
  EXPECT_EQ(store.batches[0].size(), 256u);
  EXPECT_EQ(store.batches[0].front(), "c|0");
  EXPECT_EQ(store.batches[0].back(), "c|255");
  EXPECT_EQ(log.Count(), 1);
  EXPECT_TRUE(closed.batches.empty());
  log.DetachStore(&closed);
  EXPECT_EQ(closed.Owner(), nullptr);
}

TEST(ClLog, StoresDetachThemselvesAndTheLogFlushesOnDestruction) {
  FakeStore kept;
  {
    ClLog log;
    auto* gone = new FakeStore;
    log.AttachStore(gone);
    log.AttachStore(&kept);
    delete gone;  // must leave the log, or the flush below writes into freed memory
    log.Log("a", "b");
    log.Log("c", "d");
  }
  ASSERT_EQ(kept.batches.size(), 1u);
  EXPECT_EQ(kept.batches[0], (std::vector<std::string>{"a|b", "c|d"}));
  EXPECT_EQ(kept.Owner(), nullptr);
}

// A secret that would straddle the 1023-character cut still leaves no part of itself behind.
TEST(ClLog, EntriesCarryNoPartOfTheMaskedSecret) {
  SetMaskedSecret("hunter2-secret");
  ClLog log;
  FakeStore store;
  log.AttachStore(&store);
  log.Log("login hunter2-secret", "user alice:hunter2-secret:addr");
  log.Log("c", (std::string(1015, 'x') + "hunter2-secret").c_str());
  log.Flush();
  SetMaskedSecret("");
  ASSERT_EQ(store.batches.size(), 1u);
  EXPECT_EQ(store.batches[0][0], "login ***|user alice:***:addr");
  EXPECT_EQ(store.batches[0][1], "c|" + std::string(1015, 'x') + "***");
}

TEST(St_LogItem, CutsLongTextsAndCannotForgeLines) {
  const std::string cat100(100, 'c'), text2000(2000, 't');
  St_LogItem item(5, cat100.c_str(), text2000.c_str());
  EXPECT_EQ(std::string(item.category), std::string(63, 'c'));
  EXPECT_EQ(std::string(item.text), std::string(1023, 't'));
  St_LogItem forged(0, "a\r\nb", "x\nLog: Thu Jan  1 00:00:00 1970\n -- Fake -- y");
  EXPECT_STREQ(forged.category, "a  b");
  EXPECT_EQ(std::string(forged.text).find('\n'), std::string::npos);
  St_LogItem none(0, nullptr, nullptr);
  EXPECT_STREQ(none.category, "");
}

// The global log under a temporary data home, in UTC so the time text is fixed.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClLogManager::Destroy();
    tzset();
  }
  void TearDown() override {
    ClLogManager::Destroy();
    SetLogMessageBoxHook(nullptr);
    SetMessageBoxHook(nullptr);
  }
  std::string LogText() { return testsupport::ReadText(ClLogManager::LogFilePath()); }

  testsupport::ScopedHome home_;
  testsupport::ScopedEnv tz_{"TZ", "UTC"};
};

TEST_F(LogFileTest, AnOrderlyExitWritesOneBatchInTheEntryFormat) {
  EXPECT_EQ(ClLogManager::LogFilePath(), home_.DataHome() + "/Corvanthiles/Allotrace/Allotrace.LOG");
  ClLog* log = ClLogManager::Instance();
  EXPECT_EQ(log, ClLogManager::Instance());
  log->AddItem(0, "Trace", "Opening ini file: /x/Allotrace.ini");
  log->AddItem(1766000000, "", "no category");
  log->AddItem(1766000000, "Empty text", "");
  const std::string entries =
      "\nLog: Thu Jan  1 00:00:00 1970\n -- Trace -- Opening ini file: /x/Allotrace.ini"
      "\nLog: Wed Dec 17 19:33:20 2025\n --  -- no category"
      "\nLog: Wed Dec 17 19:33:20 2025\n -- Empty text -- ";
  // Each entry is in the file while the program runs; the exit only ends the last line.
  EXPECT_EQ(LogText(), entries);
  ClLogManager::Destroy();
  EXPECT_EQ(LogText(), entries + "\n");

  // A second run appends; runs are separated by an empty line.
  ClLogManager::Instance()->AddItem(0, "Run", "two");
  ClLogManager::Destroy();
  const std::string text = LogText();
  EXPECT_EQ(text.substr(text.size() - 47), "\n\nLog: Thu Jan  1 00:00:00 1970\n -- Run -- two\n");
}

TEST_F(LogFileTest, EveryEntryReachesTheFileAsItIsLogged) {
  // A run that is killed keeps what it logged: nothing waits in a buffer, past the 256 entries
  // a batch once held, and the lines keep their layout (no empty line between entries).
  ClLog* log = ClLogManager::Instance();
  const std::string longCategory(100, 'c');
  log->AddItem(0, longCategory.c_str(), std::string(1500, 't').c_str());
  EXPECT_EQ(LogText(), "\nLog: Thu Jan  1 00:00:00 1970\n -- " + std::string(63, 'c') + " -- " + std::string(1023, 't'));
  for (int i = 1; i < 300; ++i) {
    log->AddItem(0, "Trace", ("entry " + std::to_string(i)).c_str());
    EXPECT_EQ(log->Count(), 0);
  }
  const std::string text = LogText();
  size_t entries = 0;
  for (size_t at = text.find("\nLog: "); at != std::string::npos; at = text.find("\nLog: ", at + 1))
    ++entries;
  EXPECT_EQ(entries, 300u);
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  const std::string last = "\nLog: Thu Jan  1 00:00:00 1970\n -- Trace -- entry 299";
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  EXPECT_EQ(text.find(std::string(64, 'c')), std::string::npos);
}

TEST_F(LogFileTest, EntryPointsLogUnderTheirCategories) {
  static std::vector<std::string> seen;
  seen.clear();
  SetLogMessageBoxHook([](const char* text, const char* caption) {
    seen.push_back(std::string(caption) + ":" + text);
  });
  EXPECT_EQ(LogMessageBox("File is damaged", "Error", 0x30), 0);
  EXPECT_EQ(LogMessageBox("second", "Warning", 0xFFFF), 0);
  LogException(std::runtime_error("bad size standard"));
  EXPECT_EQ(ShowMessageBox("Overwrite?", "Question", MsgBox::kYesNo | MsgBox::kDefButton2),
            MsgBox::kIdNo);
  SetMessageBoxHook([](const std::string&, const std::string&, int) { return MsgBox::kIdCancel; });
  EXPECT_EQ(ShowMessageBox("shown by the GUI, not logged", "Q", MsgBox::kOk), MsgBox::kIdCancel);
  ClLogManager::Destroy();
  EXPECT_EQ(seen, (std::vector<std::string>{"Error:File is damaged", "Warning:second"}));
  const std::string text = LogText();
  for (const char* line : {" -- Error -- File is damaged", " -- Warning -- second",
                           " -- Exception -- bad size standard", " -- Question -- Overwrite?"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("shown by the GUI"), std::string::npos);
}

// The log had no bound (a flood of refusals added 11 MB in one sync). It is kept within
// kMaxFileBytes: the full file becomes "<name>.1", replacing an older one, and a new one begins;
// a file already past the cap (as older runs left it) is moved at the first entry.
TEST_F(LogFileTest, TheLogStaysWithinItsBound) {
  const std::string path = ClLogManager::LogFilePath();
  const uint64_t cap = ClLogStore_TextFile::kMaxFileBytes;
  const std::string text(1000, 't');
  struct Row {
    const char* name;
    uint64_t before;  // bytes in the log at start
    uint64_t logged;  // bytes of entries logged
  } rows[] = {
      {"a quarter of the cap", 0, cap / 4},
      {"twice the cap", 0, 2 * cap},
      {"eight times the cap", 0, 8 * cap},
      {"a file from before, past the cap", cap + 4096, 1000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClLogManager::Destroy();
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".1");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (row.before) testsupport::WriteText(path, std::string(row.before, 'o'));
    ClLog* log = ClLogManager::Instance();
    const uint64_t entries = row.logged / 1000 + 1;
    for (uint64_t i = 0; i < entries; ++i) log->AddItem(0, "Trace", (std::to_string(i) + text).c_str());
    ClLogManager::Destroy();
    const uint64_t current = std::filesystem::file_size(path);
    EXPECT_LE(current, cap);
    const bool older = std::filesystem::exists(path + ".1");
    EXPECT_EQ(older, row.before + row.logged > cap);
    if (older) {
      EXPECT_LE(std::filesystem::file_size(path + ".1"), cap);
    }
    // The last entry and the run's closing line are in the current file.
    const std::string tail = std::to_string(entries - 1) + text + "\n";
    const std::string log0 = LogText();
    EXPECT_EQ(log0.substr(log0.size() - tail.size()), tail);
  }
}

TEST(UserMessages, HeadlessAnswerIsTheDefaultButton) {
  using namespace MsgBox;
  struct Row {
    int flags, answer;
  } rows[] = {{kOk, kIdOk},
              {kOkCancel | kIconWarning, kIdOk},
              {kOkCancel | kDefButton2, kIdCancel},
              {kYesNo, kIdYes},
              {kYesNoCancel | kDefButton2, kIdNo},
              {kYesNoCancel | kDefButton3, kIdCancel}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    EXPECT_EQ(DefaultMessageBoxAnswer(row.flags), row.answer);
  }
}

TEST_F(LogFileTest, AnUnwritableLogDropsEntriesQuietly) {
  // The data home is a plain file, so the log folder cannot be made.
  testsupport::WriteText(home_.DataHome(), "not a folder");
  ClLogManager::Instance()->Log("Trace", "dropped");
  ClLogManager::Destroy();
  EXPECT_EQ(testsupport::ReadText(home_.DataHome()), "not a folder");
}

}  // namespace
