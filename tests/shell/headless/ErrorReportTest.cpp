// ErrorReportTest.cpp: the class name and message of the exception in flight, and the report
// text with the credential masked.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/SecretMask.h"
#include "core/TextUtils.h"
#include "shell/headless/ErrorReport.h"

namespace {

// Throws values of several types, catches each with catch (...) and checks the class name and
// message DescribeCurrentException reads from it, then checks the report sentence built from such
// a pair. Caught asks for the description inside the handler, because an exception is current only
// until its handler ends. The masked secret is shared state, so the test that sets it also clears
// it.
struct XProgramOwn {
  int code;
};

St_ExceptionInfo Caught(const std::function<void()>& thrower) {
  try {
    thrower();
  } catch (...) {
    // A thrower that returned normally would skip this and give an empty description, which no row
    // expects.
    return DescribeCurrentException();
  }
  return {};
}

TEST(ErrorReport, ClassNameByTypeAndMessage) {
  struct Row {
    const char* name;
    std::function<void()> thrower;
    const char* className;
    const char* message;
  } rows[] = {
      {"standard", [] { throw std::runtime_error("disk gone"); }, "std::runtime_error", "disk gone"},
      {"derived through a base reference", [] { throw EStringToFloatConvertError("x"); }, "EStringToFloatConvertError",
       "\"x\" is not a valid float string!"},
      {"no std::exception", [] { throw XProgramOwn{3}; }, "(anonymous namespace)::XProgramOwn", ""},
      {"a plain int", [] { throw 7; }, "int", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_ExceptionInfo info = Caught(row.thrower);
    EXPECT_EQ(info.className, row.className);
    EXPECT_EQ(info.message, row.message);
  }
  // No handler is active here, so there is no type to name.
  EXPECT_EQ(DescribeCurrentException().className, "unknown");
}

TEST(ErrorReport, TextJoinsThePartsAndMasksTheCredential) {
  EXPECT_EQ(ExceptionReportText({"std::runtime_error", "bad"}),
            "Exception caught in class::std::runtime_error with the message:bad");
  SetMaskedSecret("pw-1234");
  EXPECT_EQ(ExceptionReportText({"std::runtime_error", "login pw-1234 refused"}),
            "Exception caught in class::std::runtime_error with the message:login *** refused");
  SetMaskedSecret("");
  // Text the demangler cannot read comes back unchanged instead of empty.
  EXPECT_EQ(DemangleTypeName("not a mangled name"), "not a mangled name");
}

}  // namespace
