// ClPointerArrayTest.cpp: ownership, hook order and deep copies of the owning list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClPointerArray.h"

namespace {

// Counts live objects so a test sees every deletion.
struct Tracked {
  static int live;
  int value = 0;
  Tracked() { ++live; }
  explicit Tracked(int v) : value(v) { ++live; }
  Tracked(const Tracked& o) : value(o.value) { ++live; }
  ~Tracked() { --live; }
};
int Tracked::live = 0;

// Records each hook call with what the list looked like at that moment.
class HookedList : public ClPointerArray<Tracked> {
 public:
  std::vector<std::string> calls;

 protected:
  void OnAdd(Tracked* item) override { Record("add", -1, item); }
  void OnInsert(int index, Tracked* item) override { Record("insert", index, item); }
  void OnRemove(int index, Tracked* item) override { Record("remove", index, item); }
  void OnClear() override { calls.push_back("clear count=" + std::to_string(GetCount())); }

 private:
  void Record(const char* what, int index, Tracked* item) {
    bool inList = false;
    for (Tracked* t : GetVector()) inList |= (t == item);
    // Reading the value proves the item still exists when the hook runs.
    calls.push_back(std::string(what) + " " + std::to_string(index) + " v=" +
                    std::to_string(item->value) + (inList ? " in" : " out"));
  }
};

std::vector<int> Values(const ClPointerArray<Tracked>& list) {
  std::vector<int> v;
  for (Tracked* t : list.GetVector()) v.push_back(t->value);
  return v;
}

class ClPointerArrayTest : public ::testing::Test {
 protected:
  void SetUp() override { Tracked::live = 0; }
  void TearDown() override { EXPECT_EQ(Tracked::live, 0) << "objects leaked or double-deleted"; }
};

TEST_F(ClPointerArrayTest, HooksSeeTheItemInOrOutOfTheListAsDocumented) {
  HookedList list;
  EXPECT_EQ(list.Add(nullptr), nullptr);
  EXPECT_TRUE(list.calls.empty());
  list.Add(new Tracked(1));
  list.AddNew()->value = 9;
  list.InsertAt(1, new Tracked(2));
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 9}));
  list.RemoveAt(0);
  list.Clear();
  list.Clear();
  EXPECT_EQ(list.calls, (std::vector<std::string>{"add -1 v=1 in", "add -1 v=0 in",
                                                  "insert 1 v=2 in", "remove 0 v=1 out",
                                                  "clear count=0", "clear count=0"}));
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(ClPointerArrayTest, RemovingDeletesOnlyWhatWasFound) {
  ClPointerArray<Tracked> list;
  Tracked* a = list.Add(new Tracked(1));
  list.Add(new Tracked(2));
  list.Add(new Tracked(3));
  list.Add(new Tracked(4));

  struct Row {
    const char* name;
    int index;
  } rows[] = {{"index equal to count", 4}, {"negative index", -1}, {"far past the end", 1000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(list.RemoveAt(row.index));
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(Tracked::live, 4);
  }

  Tracked stranger(7);
  list.Remove(&stranger);  // not in the list: neither removed nor deleted
  EXPECT_EQ(Tracked::live, 5);

  EXPECT_TRUE(list.RemoveAt(2));  // from the middle: the others keep their order
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 4}));
  list.Remove(a);
  EXPECT_EQ(Values(list), (std::vector<int>{2, 4}));
  EXPECT_EQ(Tracked::live, 3);
}

TEST_F(ClPointerArrayTest, RemoveTakesTheFirstOfTwoEqualPointers) {
  HookedList list;
  Tracked* a = list.Add(new Tracked(1));
  list.Add(new Tracked(2));
  // Held twice only for this check; take one entry back out before the list deletes it twice.
  list.GetVector().push_back(a);
  list.Remove(a);
  EXPECT_EQ(list.calls.back(), "remove 0 v=1 in");  // the second entry is still there
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(1), a);
  list.GetVector().pop_back();  // a is already deleted
}

TEST_F(ClPointerArrayTest, CopiesAreDeepAndIndependent) {
  auto* original = new ClPointerArray<Tracked>;
  original->Add(new Tracked(1));
  original->Add(new Tracked(2));

  ClPointerArray<Tracked> copied(*original);
  ClPointerArray<Tracked> assigned;
  assigned.Add(new Tracked(99));
  assigned = *original;
  assigned = assigned;  // self-assignment keeps the items
  EXPECT_EQ(Tracked::live, 6);
  for (auto* list : {&copied, &assigned}) {
    EXPECT_EQ(Values(*list), (std::vector<int>{1, 2}));
    EXPECT_NE(list->GetAt(0), original->GetAt(0));
  }
  delete original;
  EXPECT_EQ(Values(copied), (std::vector<int>{1, 2}));
  EXPECT_EQ(Tracked::live, 4);
}

// An element with its own Assign, as the marker has: AddCopy must use it, not a member copy.
struct WithAssign {
  int value = 0;
  bool assigned = false;
  void Assign(const WithAssign& o) {
    value = o.value;
    assigned = true;
  }
};

TEST_F(ClPointerArrayTest, AddCopyUsesTheElementsOwnCopyOperation) {
  ClPointerArray<WithAssign> list;
  WithAssign source;
  source.value = 5;
  WithAssign* copy = list.AddCopy(source);
  EXPECT_TRUE(copy->assigned);
  EXPECT_EQ(copy->value, 5);

  ClPointerArray<std::string> strings;
  strings.AddCopy("abc");
  ClPointerArray<std::string> again(strings);
  EXPECT_EQ(*again.GetAt(0), "abc");
}

}  // namespace
