// Start-up's step list and the clean game that tests start from.
#include "game/startup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/state.h"
#include "game/levels.h"
#include "world/entity_list.h"

namespace {

bool AllZero(const void *at, size_t size) {
  const auto *bytes = static_cast<const unsigned char *>(at);
  for (size_t i = 0; i < size; i++)
    if (bytes[i] != 0) return false;
  return true;
}

// Every global of the record but the lists, as name, place and size.
struct RecordEntry {
  const char *name;
  void *at;
  size_t size;
};
std::vector<RecordEntry> ValuesOfTheRecord() {
  std::vector<RecordEntry> entries;
#define ZV_VALUE_ENTRY(type, name, extents) \
  if (!std::is_same_v<type, EntityList *>) entries.push_back({#name, &name, sizeof name});
  ZV_GAME_STATE(ZV_VALUE_ENTRY)
#undef ZV_VALUE_ENTRY
  return entries;
}

TEST(ResetGameState, LeavesEveryValueZeroTheListsEmptyAndTheLevelTableFilled) {
  ResetGameState();
  // What a game, or a test before this one, may leave behind.
  for (const RecordEntry &entry : ValuesOfTheRecord()) std::memset(entry.at, 0x5a, entry.size);
  EntityList *const listsBefore[] = {StarList, EnemyList, ShotList, SparkList, DebrisList};
  for (EntityList *list : listsBefore) list->Add();

  ResetGameState();
  for (const RecordEntry &entry : ValuesOfTheRecord()) {
    if (std::string(entry.name) == "LevelTable") continue;
    EXPECT_TRUE(AllZero(entry.at, entry.size)) << entry.name;
  }
  for (int32_t row = 0; row < LevelTableRows; row++) {
    for (int32_t column = 0; column < LevelTableColumns; column++) {
      const int32_t expected = row >= 1 && row <= LevelCount ? LevelRows[row - 1][column] : 0;
      EXPECT_EQ(LevelTable[row][column], expected) << row << ", " << column;
    }
  }
  for (EntityList *list : {StarList, EnemyList, ShotList, SparkList, DebrisList}) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 0);
  }
}

std::vector<StartUpStep> StepsSeen;
bool SeeStepAndSkipIt(StartUpStep step) {
  StepsSeen.push_back(step);
  return false;
}
bool RunOnlyClearState(StartUpStep step) { return step == StartUpStep::ClearState; }

// The hook sees every step once, in order, and a step it refuses does not
// run: with none let through the record stays as it was.
TEST(StartUpHook, SeesEveryStepInOrderAndRunsOnlyWhatItLets) {
  ResetGameState();
  Score = 70;
  EnemyList->Add();
  StepsSeen.clear();
  StartUp(SeeStepAndSkipIt);
  ASSERT_EQ(StepsSeen.size(), static_cast<size_t>(StartUpStepCount));
  for (int32_t k = 0; k < StartUpStepCount; k++) EXPECT_EQ(static_cast<int32_t>(StepsSeen[k]), k);
  EXPECT_EQ(Score, 70);
  EXPECT_EQ(EnemyList->Count(), 1);

  StartUp(RunOnlyClearState);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(EnemyList, nullptr);  // freed and forgotten; the list steps make new ones
  ResetGameState();
}

}  // namespace
