// LaunchArgumentsTest.cpp: the launch argument's fields, the project argument, the argv scrub.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "shell/headless/LaunchArguments.h"

namespace {

// Checks the three steps a launch argument goes through: ParseCommandLine splits it at the colons
// into the config, ProjectArgument picks a project path from the second argument, and
// ScrubLaunchArgument overwrites the credential in place. Counted from 0, field 1 is the user, 2
// the credential, 3 the Base64 address, 4 the species and 5 an optional extra. Scrubbing destroys
// the credential, so parsing has to come first.
TEST(ParseCommandLine, FieldsOfTheLaunchArgument) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    const char* user;
    const char* credential;
    const char* address;
    const char* species;
    const char* extra;
  } rows[] = {
      {"no argument", {}, false, "", "", "", "", ""},
      {"four fields fail", {"x:alice:pw:aHR0cDovL2g="}, false, "", "", "", "", ""},
      {"five fields", {"x:alice:pw:aHR0cDovL2xhYi5leGFtcGxlOjgwODAv:human"}, true, "alice", "pw",
       "http://lab.example:8080/", "human", ""},
      {"seven fields: field 5 stored, field 6 ignored", {"x:bob:pw:aHR0cDovL2g=:dog:extra:ignored"}, true, "bob",
       "pw", "http://h", "dog", "extra"},
      {"empty credential", {"x:carol::aHR0cDovL2g=:cat"}, true, "carol", "", "http://h", "cat", ""},
      {"empty field 3", {"x:dave:pw::cow"}, true, "dave", "pw", "", "cow", ""},
      {"non-symbols skipped, decoding stops at =", {"x:eve:pw:aH*R0c=Dov:pig"}, true, "eve", "pw", "htt", "pig", ""},
      {"address cut at its first zero byte", {"x:u:pw:aGkAdGhlcmU=:s"}, true, "u", "pw", "hi", "s", ""},
      {"launch string and a project", {"x:fay:pw:aHR0cDovL2g=:rat", "/data/plate.KVF"}, true, "fay", "pw",
       "http://h", "rat", ""},
      {"second argument that is no project", {"x:gus:pw:aHR0cDovL2g=:rat", "/data/plate.txt"}, false, "", "", "", "",
       ""},
      {"three arguments", {"x:gus:pw:aHR0cDovL2g=:rat", "a.kvf", "b.kvf"}, false, "", "", "", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClFragConfig config;
    // A refused command line leaves all five fields empty, even when its first argument was well
    // formed, as with the ".txt" row.
    EXPECT_EQ(ParseCommandLine(row.args, config), row.ok);
    EXPECT_EQ(config.LaunchUser, row.user);
    EXPECT_EQ(config.LaunchCredential, row.credential);
    // In the row with "aH*R0c=Dov" the star is skipped and the equals sign ends the input, leaving
    // five symbols. They carry 30 bits, which is three whole bytes, "htt", and the last 6 bits are
    // dropped.
    EXPECT_EQ(config.LaunchServiceAddress, row.address);
    EXPECT_EQ(config.LaunchSpecies, row.species);
    EXPECT_EQ(config.LaunchExtra, row.extra);
  }
}

TEST(ProjectArgument, OnlyASecondArgumentNamingAProjectFile) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* expected;
  } rows[] = {
      {"upper-case KVF", {"launch", "/d/p.KVF"}, "/d/p.KVF"},
      {"lower-case kfp", {"launch", "/d/p.kfp"}, "/d/p.kfp"},
      {"mixed case", {"launch", "p.Kvf"}, "p.Kvf"},
      {"other extension", {"launch", "/d/p.fsa"}, ""},
      {"dot only in a folder name", {"launch", "/d/x.kvf/p"}, ""},
      {"launch string ending like a project is never a path", {"x:u:pw:aA==:s.KVF"}, ""},
      {"no arguments", {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The extension is matched in either case and looked for after the last slash, so "/d/x.kvf/p"
    // has none. The first argument is not considered even when it ends in ".KVF", because it holds
    // the launch string.
    EXPECT_EQ(ProjectArgument(row.args), row.expected);
  }
}

// The credential turns into at most three stars. "s3cret-Pass" shrinks from 11 characters to 3, so
// the text behind it moves 8 bytes to the left, while "pw" becomes two stars and the argument
// never grows beyond its own memory.
TEST(ScrubLaunchArgument, TheCredentialLeavesTheArgumentBytes) {
  struct Row {
    const char* name;
    const char* argument;
    const char* visible;  // the text up to the first zero byte afterwards
  } rows[] = {
      {"long credential", "x:alice:s3cret-Pass:aHR0cDovL2g=:human", "x:alice:***:aHR0cDovL2g=:human"},
      {"credential is the last field", "x:alice:s3cret", "x:alice:***"},
      {"short credential", "x:alice:pw:a:b", "x:alice:**:a:b"},
      {"empty credential", "x:alice::a:b", "x:alice::a:b"},
      {"no credential field", "x:alice", "x:alice"},
      {"no separator", "plain", "plain"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A writable copy with its terminating zero, since a string literal must not be changed.
    std::vector<char> bytes(row.argument, row.argument + std::strlen(row.argument) + 1);
    ScrubLaunchArgument(bytes.data());
    EXPECT_STREQ(bytes.data(), row.visible);
    // Everything after the visible text is zero, so no byte of the old argument remains.
    for (size_t i = std::strlen(bytes.data()); i < bytes.size(); ++i) EXPECT_EQ(bytes[i], '\0') << i;
  }
  // A null argument is accepted and does nothing the test could trip over.
  ScrubLaunchArgument(nullptr);
}

}  // namespace
