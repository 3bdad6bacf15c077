// test_resetdefaults.cpp: what Tidewash says at its end, whether the reset ran through or failed.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ResetDefaults.h"

// A failed reset shows its error only, never "Default Values Reset Successfully!".
TEST(RunReset, ShowsTheErrorOfAFailedResetAndTheSuccessOfAnother) {
  struct Row {
    const char* name;
    void (*reset)();
    bool error;
    const char* caption;
    const char* text;
  };
  const Row rows[] = {
      {"ran through", [] {}, false, "Information", "Default Values Reset Successfully!"},
      {"a standard error", [] { throw std::runtime_error("Permission denied"); }, true, "Tidewash", "Permission denied"},
      {"an error without a text", [] { throw 42; }, true, "Tidewash", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_FinalMessage message = RunReset(row.reset);
    EXPECT_EQ(message.error, row.error);
    EXPECT_EQ(message.caption, row.caption);
    EXPECT_EQ(message.text, row.text);
  }
}
