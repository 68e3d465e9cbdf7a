// The sorted record table: order, cursor walks, deletion, growth, refusals.
#include "platform/tablelong.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/files.h"

namespace {

// Records of two longs: key and a tag telling records apart.
std::vector<std::pair<int32_t, int32_t>> Content(const CTableLong& t) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t i = 0; i < t.GetCount(); ++i) out.push_back({t.GetRecord(i)[0], t.GetRecord(i)[1]});
  return out;
}

void Add(CTableLong& t, int32_t key, int32_t tag) {
  int32_t r[2] = {key, tag};
  int32_t* stored = t.AddItem(r);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored[0], key);
  EXPECT_EQ(stored[1], tag);
}

// The tag of a lookup's result, -1 for null.
int32_t Tag(const int32_t* r) { return r ? r[1] : -1; }

TEST(TableLong, KeepsKeysAscendingWithTheNewestOfEqualKeysFirst) {
  CTableLong t(2, 2, 1);
  Add(t, 7, 1);
  Add(t, 5, 2);
  Add(t, 7, 3);
  Add(t, -4, 4);  // keys are signed
  Add(t, 100, 5);
  using P = std::pair<int32_t, int32_t>;
  EXPECT_EQ(Content(t), (std::vector<P>{{-4, 4}, {5, 2}, {7, 3}, {7, 1}, {100, 5}}));
}

TEST(TableLong, WalksTheRecordsOfOneKeyWithModes1And2) {
  struct Case {
    std::vector<int32_t> keys;
    int32_t key;
    std::vector<int32_t> tags;  // mode 1, then mode 2 until null (-1)
  } const cases[] = {
      {{3, 5, 5, 5, 9}, 5, {1, 2, 3, -1}},     // stops: the cursor stands on 9
      {{1, 1}, 1, {0, 1, -1}},                  // wraps to the start, then stops
      {{2, 4, 4}, 4, {1, 2, -1}},
      {{4}, 4, {0, -1}},
      {{3, 5, 5, 5, 9}, 9, {4, -1}},
      {{3, 5, 5, 5, 9}, 3, {0, -1}},
      {{3, 5, 5, 5, 9}, 6, {-1, -1}},
  };
  for (const Case& c : cases) {
    CTableLong t(2, 0, 4);
    // Inserted from the last so that tags follow the table's order.
    for (size_t i = c.keys.size(); i-- > 0;) Add(t, c.keys[i], static_cast<int32_t>(i));
    std::vector<int32_t> got{Tag(t.GetItem(c.key, 1))};
    while (got.size() < c.tags.size()) got.push_back(Tag(t.GetItem(c.key, 2)));
    EXPECT_EQ(got, c.tags) << "key " << c.key << " of " << c.keys.size();
  }
}

TEST(TableLong, LooksUpInEveryMode) {
  CTableLong t(2, 8, 8);
  for (int32_t k = 0; k < 8; ++k) Add(t, k * 10, k);
  for (int32_t mode : {0, 1, 2, 3}) {
    EXPECT_EQ(t.GetItem(15, mode), nullptr) << mode;
    EXPECT_EQ(t.GetItem(-1, mode), nullptr) << mode;
    EXPECT_EQ(t.GetItem(80, mode), nullptr) << mode;
  }
  // Mode 0 finds any record of the key and leaves the cursor after it.
  EXPECT_EQ(Tag(t.GetItem(30, 0)), 3);
  EXPECT_EQ(t.GetCursorIndex(), 4);
  EXPECT_EQ(Tag(t.GetLastFound()), 3);
  // Other modes keep the cursor: ascending keys are cursor hits, others searched.
  EXPECT_EQ(Tag(t.GetItem(40, 3)), 4);
  EXPECT_EQ(Tag(t.GetItem(50, 3)), 5);
  EXPECT_EQ(Tag(t.GetItem(10, 3)), 1);
  EXPECT_EQ(t.GetCursorIndex(), 2);
  // The last record wraps the cursor to the first.
  EXPECT_EQ(Tag(t.GetItem(70, 3)), 7);
  EXPECT_EQ(t.GetCursorIndex(), 0);
  // Mode 2 only looks at the cursor.
  EXPECT_EQ(t.GetItem(30, 2), nullptr);

  CTableLong empty(2, 4, 4);
  EXPECT_EQ(empty.GetItem(0, 1), nullptr);
}

TEST(TableLong, DeletingAtOrBeforeTheCursorResetsIt) {
  struct Case {
    int32_t deleted;  // index
    int32_t cursor;   // cursor index afterwards
  } const cases[] = {{0, 0}, {2, 0}, {3, 0}, {4, 3}};
  for (const Case& c : cases) {
    CTableLong t(2, 5, 5);
    for (int32_t k = 0; k < 5; ++k) Add(t, k, k);
    t.GetItem(2, 1);
    ASSERT_EQ(t.GetCursorIndex(), 3);
    EXPECT_EQ(t.DelItem(t.GetRecord(c.deleted)), 1);
    EXPECT_EQ(t.GetCount(), 4);
    EXPECT_EQ(t.GetCursorIndex(), c.cursor) << "deleting " << c.deleted;
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(t.GetRecord(i)[0], i < c.deleted ? i : i + 1);
  }
}

TEST(TableLong, DeleteRefusesAddressesThatAreNotRecords) {
  CTableLong t(3, 4, 2);
  for (int32_t k = 0; k < 3; ++k) {
    int32_t r[3] = {k, k, k};
    t.AddItem(r);
  }
  int32_t* first = t.GetRecord(0);
  int32_t outside[3] = {1, 1, 1};
  const int32_t* refused[] = {nullptr, first - 3, first + 1, first + 5, first + 9 /* count */,
                              first + 12 /* capacity */, outside};
  uint32_t hooks = BreakDebugCount();
  for (const int32_t* p : refused) EXPECT_EQ(t.DelItem(p), 0);
  EXPECT_EQ(BreakDebugCount(), hooks + std::size(refused));
  EXPECT_EQ(t.GetCount(), 3);
  EXPECT_EQ(t.DelItem(first + 6), 1);
  EXPECT_EQ(t.GetCount(), 2);
  EXPECT_EQ(t.DelItem(first + 6), 0);  // now past the end
}

TEST(TableLong, GrowsWhenFullAndKeepsEveryRecord) {
  struct Case {
    int32_t initial, growth;
    int32_t capacity;  // after 10 inserts
  } const cases[] = {{2, 3, 11}, {0, 0, 10}, {4, 0, 10}, {0, 1, 10}, {-5, -5, 10}};
  for (const Case& c : cases) {
    CTableLong t(2, c.initial, c.growth);
    ASSERT_TRUE(t.IsValid());
    for (int32_t k = 0; k < 10; ++k) Add(t, (k * 7) % 10, k);
    EXPECT_EQ(t.GetCount(), 10);
    EXPECT_EQ(t.GetCapacity(), c.capacity) << c.initial << "+" << c.growth;
    for (int32_t k = 0; k < 10; ++k) {
      ASSERT_NE(t.GetItem(k, 1), nullptr);
      EXPECT_EQ((t.GetItem(k, 1)[1] * 7) % 10, k);
    }
  }
}

TEST(TableLong, CursorAndLastFoundSurviveTheBlockMoving) {
  CTableLong t(2, 0, 1);
  Add(t, 1, 0);
  Add(t, 1, 1);
  Add(t, 1, 2);
  EXPECT_EQ(Tag(t.GetItem(1, 1)), 2);  // newest first
  for (int32_t k = 0; k < 1000; ++k) Add(t, 100 + k, k);  // the block grows many times
  EXPECT_EQ(Tag(t.GetLastFound()), 2);
  EXPECT_EQ(Tag(t.GetItem(1, 2)), 1);
  EXPECT_EQ(Tag(t.GetItem(1, 2)), 0);
  EXPECT_EQ(t.GetItem(1, 2), nullptr);
  // A record of the table itself can be added even when that moves the block.
  CTableLong u(2, 1, 1);
  Add(u, 4, 9);
  int32_t* stored = u.AddItem(u.GetRecord(0));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(Content(u), (std::vector<std::pair<int32_t, int32_t>>{{4, 9}, {4, 9}}));
}

TEST(TableLong, AFailedTableRefusesEverything) {
  _pLastError = nullptr;
  CTableLong huge(1 << 20, 1 << 20, 0);
  EXPECT_FALSE(huge.IsValid());
  ASSERT_NE(_pLastError, nullptr);
  EXPECT_EQ(std::string(_pLastError), "Il n'y a pas assez de mémoire!");
  _pLastError = nullptr;
  CTableLong shapeless(0, 4, 4);
  EXPECT_FALSE(shapeless.IsValid());
  for (CTableLong* t : {&huge, &shapeless}) {
    int32_t r[2] = {1, 2};
    EXPECT_EQ(t->AddItem(r), nullptr);
    EXPECT_EQ(t->GetItem(1, 0), nullptr);
    EXPECT_EQ(t->DelItem(r), 0);
    EXPECT_EQ(t->SetRecords(r, 1), 0);
    EXPECT_EQ(t->GetCount(), 0);
  }
}

TEST(TableLong, SetRecordsLoadsASavedTable) {
  CTableLong t(2, 1, 2);
  const int32_t saved[] = {1, 10, 3, 30, 3, 31, 8, 80};
  ASSERT_EQ(t.SetRecords(saved, 4), 1);
  EXPECT_EQ(t.GetCount(), 4);
  EXPECT_GE(t.GetCapacity(), 4);
  EXPECT_EQ(Tag(t.GetItem(3, 1)), 30);
  EXPECT_EQ(Tag(t.GetItem(3, 2)), 31);
  const int32_t unsorted[] = {5, 0, 4, 0};
  EXPECT_EQ(t.SetRecords(unsorted, 2), 0);
  EXPECT_EQ(t.GetCount(), 4);
  EXPECT_EQ(t.SetRecords(nullptr, 0), 1);
  EXPECT_EQ(t.GetCount(), 0);
  EXPECT_EQ(t.SetRecords(saved, -1), 0);
}

}  // namespace
