#include "world/entity_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t ScriptRecordSize = 12;

int32_t IdOf(const void *record) {
  if (record == nullptr) return 0;
  int32_t id;
  std::memcpy(&id, record, sizeof id);
  return id;
}

bool AllZero(const void *record, int32_t size) {
  const auto *bytes = static_cast<const unsigned char *>(record);
  for (int32_t i = 0; i < size; i++)
    if (bytes[i] != 0) return false;
  return true;
}

std::vector<int32_t> Order(EntityList &list) {
  std::vector<int32_t> ids;
  list.Reset();
  while (void *record = list.Next()) ids.push_back(IdOf(record));
  return ids;
}

// A script of list operations, one token each:
//   A<id>  Add, and write id into the new record
//   R      Reset
//   N<id>  Next, which must return the record id (N0: none)
//   D      DeleteCurrent
//   C<id>  the current record must be id (C0: none)
struct ListCase {
  const char *name;
  const char *script;
  std::vector<int32_t> order;  // the records at the end, first to last
};

void PrintTo(const ListCase &test, std::ostream *out) { *out << test.script; }

const ListCase ListCases[] = {
    {"DeleteFirstDuringWalk", "A1 A2 A3 R N1 D C0 N2 N3 N0", {2, 3}},
    {"DeleteLastDuringWalk", "A1 A2 A3 R N1 N2 N3 D C2 N0 C2", {1, 2}},
    {"DeleteOnlyRecord", "A1 R N1 D C0 N0 C0", {}},
    {"DeleteMiddleMovesCursorBack", "A1 A2 A3 R N1 N2 D C1 N3 N0", {1, 3}},
    {"DeleteEveryRecordDuringWalk", "A1 A2 A3 R N1 D N2 D N3 D C0 N0", {}},
    {"AddOnEmptyList", "A1 C1 N0", {1}},
    {"AddAfterResetGoesToFront", "A1 A2 R A3 C3 N1 N2 N0", {3, 1, 2}},
    {"TwoAddsAfterFirstDeleted", "A1 A2 A3 R N1 D A4 A5 C5 N2 N3 N0", {4, 5, 2, 3}},
    {"AddDuringWalkIsSkipped", "A1 A2 R N1 A9 C9 N2 N0", {1, 9, 2}},
    {"NextAtLastThenAddAppends", "A1 A2 R N1 N2 N0 C2 A3 C3 N0", {1, 2, 3}},
    {"NextOnEmptyList", "R N0 C0 N0 C0", {}},
    {"DeleteBeforeFirstDoesNothing", "A1 A2 R D C0 N1", {1, 2}},
    {"DeleteOnEmptyList", "D C0 R D C0", {}},
    {"AddAfterEmptying", "A1 R N1 D A2 C2 N0", {2}},
};

class EntityListCase : public ::testing::TestWithParam<ListCase> {};

TEST_P(EntityListCase, FollowsTheCursorRules) {
  const ListCase &test = GetParam();
  EntityList list(ScriptRecordSize);
  std::istringstream tokens(test.script);
  std::string token;
  int32_t adds = 0;
  int32_t deletes = 0;
  while (tokens >> token) {
    SCOPED_TRACE(token);
    const int32_t id = token.size() > 1 ? std::stoi(token.substr(1)) : 0;
    switch (token[0]) {
      case 'A': {
        void *record = list.Add();
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(AllZero(record, ScriptRecordSize));
        EXPECT_EQ(list.Current(), record);
        std::memcpy(record, &id, sizeof id);
        adds++;
        break;
      }
      case 'R':
        list.Reset();
        break;
      case 'N':
        EXPECT_EQ(IdOf(list.Next()), id);
        break;
      case 'D':
        if (list.Current() != nullptr) deletes++;
        list.DeleteCurrent();
        break;
      case 'C':
        EXPECT_EQ(IdOf(list.Current()), id);
        break;
      default:
        FAIL() << "unknown token";
    }
  }
  EXPECT_EQ(list.Count(), adds - deletes);
  EXPECT_EQ(Order(list), test.order);
  EXPECT_EQ(list.Count(), static_cast<int32_t>(test.order.size()));
}

INSTANTIATE_TEST_SUITE_P(Scripts, EntityListCase, ::testing::ValuesIn(ListCases),
                         [](const ::testing::TestParamInfo<ListCase> &info) { return info.param.name; });

// A record handed out again after a delete holds no trace of its old contents.
TEST(EntityList, ReusedRecordsAreZeroFilled) {
  constexpr int32_t size = 76;
  EntityList list(size);
  for (int32_t i = 0; i < 40; i++) std::memset(list.Add(), 0xff, size);
  list.Reset();
  while (list.Next() != nullptr) list.DeleteCurrent();
  ASSERT_EQ(list.Count(), 0);
  for (int32_t i = 0; i < 40; i++) EXPECT_TRUE(AllZero(list.Add(), size)) << i;
}

// Many records: they keep their order and contents, and stay where they
// were handed out while others come and go.
TEST(EntityList, ManyRecordsKeepOrderAndPlace) {
  constexpr int32_t total = 5000;
  EntityList list(44);
  std::vector<void *> handedOut;
  for (int32_t id = 1; id <= total; id++) {
    void *record = list.Add();
    std::memcpy(record, &id, sizeof id);
    handedOut.push_back(record);
  }
  EXPECT_EQ(list.Count(), total);
  // Remove every odd id during one walk.
  list.Reset();
  while (void *record = list.Next())
    if (IdOf(record) % 2 == 1) list.DeleteCurrent();
  EXPECT_EQ(list.Count(), total / 2);
  std::vector<int32_t> expected;
  for (int32_t id = 2; id <= total; id += 2) expected.push_back(id);
  EXPECT_EQ(Order(list), expected);
  for (int32_t id = 2; id <= total; id += 2) EXPECT_EQ(IdOf(handedOut[id - 1]), id);
}

}  // namespace
