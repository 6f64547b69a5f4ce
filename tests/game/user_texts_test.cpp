// What the player reads about the game agrees with the game's own tables:
// every count that the README, the manual page, the metainfo or the package
// description states ("five levels", "ten sound effects") is read from the
// source tree and checked against the table it counts.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/state.h"
#include "data/sound_presets.h"
#include "game/levels.h"
#include "game/startup.h"
#include "gfx/font.h"
#include "gfx/textures.h"
#include "sound/sound_service.h"
#include "world/enemies.h"
#include "world/world.h"

namespace {

const char *const UserTexts[] = {
    "README.md",
    "install/zorvantike.6.in",
    "install/org.zorvantike.zorvantike.metainfo.xml.in",
    "debian/control",
};

// The file with every run of white space as one blank, so that a phrase
// broken across lines (or indented, as in the package description) reads
// as one.
std::string ReadText(const std::string &relative) {
  std::ifstream file(std::string(ZORVANTIKE_SOURCE_DIR) + "/" + relative);
  std::stringstream whole;
  whole << file.rdbuf();
  std::string text;
  for (char c : whole.str()) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!blank) text += c;
    else if (!text.empty() && text.back() != ' ') text += ' ';
  }
  return text;
}

constexpr const char *NumberWords[] = {"zero", "one", "two",   "three",  "four",   "five",    "six",
                                       "seven", "eight", "nine", "ten",   "eleven", "twelve"};
const std::string Number = "(zero|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|[0-9]+)";

// A number word or digits as a number; -1 for anything else.
int32_t NumberOf(std::string word) {
  for (char &c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int32_t n = 0; n < static_cast<int32_t>(std::size(NumberWords)); n++)
    if (word == NumberWords[n]) return n;
  return std::isdigit(static_cast<unsigned char>(word[0])) ? std::stoi(word) : -1;
}

// What the game does, counted by playing it out on a still world (no
// frame time, no ship motion), far from the ship: the kills one enemy of
// a type takes until nothing is left of it, and the hits it takes to be
// destroyed.
int32_t KillsToClear(int32_t type) {
  ResetGameState();
  SpawnEnemy(type, 500, 500);
  const SoundStarter starter = WorldStartSound;
  static int32_t kills;
  kills = 0;
  WorldStartSound = [](int32_t number, int32_t) { kills += number == EnemyDestroyedSound; };
  for (int32_t pass = 0; pass < 100 && EnemyList->Count() > 0; pass++) {
    EnemyList->Reset();
    while (Enemy *enemy = static_cast<Enemy *>(EnemyList->Next())) enemy->hitPoints = -1;
    UpdateEnemies();
  }
  WorldStartSound = starter;
  ResetGameState();
  return kills;
}

int32_t HitsToDestroy(int32_t type) {
  ResetGameState();
  SpawnEnemy(type, 500, 500);
  int32_t hits = 0;
  while (hits < 100 && EnemyCount == 1) {
    static_cast<Enemy *>(EnemyList->Current())->hitPoints--;
    hits++;
    UpdateEnemies();
  }
  ResetGameState();
  return hits;
}

struct StatedCount {
  const char *what;
  std::string pattern;  // every group is a number that must equal count
  int32_t count;
  bool stated;          // some text states it (a check of the pattern itself)
};

const StatedCount StatedCounts[] = {
    {"levels in the level table", "\\b" + Number + " levels\\b", LevelCount, true},
    {"the last level", "\\bafter level " + Number + "\\b", LevelCount, true},
    {"pictures", "\\b" + Number + " (?:small )?pictures\\b", PictureCount, true},
    {"sound presets", "\\b" + Number + " sound effects\\b", GameSoundCount, true},
    {"font letter edge", "\\b([0-9]+) × ([0-9]+) bitmap font\\b", FontGlyphEdge, true},
    {"sound channels", "\\b" + Number + " (?:sound |mixer )?channels\\b", SoundChannelCount, false},
};

TEST(UserTexts, EveryCountTheyStateIsTheGamesOwn) {
  std::vector<StatedCount> counts(std::begin(StatedCounts), std::end(StatedCounts));
  counts.push_back({"kills of a large rock", "\\b" + Number + " kills\\b", KillsToClear(LargeRock), true});
  counts.push_back({"hits on an orb", "\\borbs take " + Number + " hits\\b", HitsToDestroy(Orb), true});
  for (const StatedCount &stated : counts) {
    SCOPED_TRACE(stated.what);
    const std::regex pattern(stated.pattern, std::regex::icase);
    int32_t found = 0;
    for (const char *name : UserTexts) {
      const std::string text = ReadText(name);
      ASSERT_FALSE(text.empty()) << name << " is missing or empty";
      for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
        found++;
        for (size_t group = 1; group < match->size(); group++) {
          EXPECT_EQ(NumberOf((*match)[group]), stated.count)
              << name << ": \"" << match->str() << "\", where the game has " << stated.count;
        }
      }
    }
    if (stated.stated) {
      EXPECT_GT(found, 0) << "no text states it any more: " << stated.pattern;
    }
  }
}

// The pattern of a count finds the count however it is written, so a text
// that changes its wording is still read.
TEST(UserTexts, CountsAreReadAsWordsAndAsDigits) {
  const std::regex levels("\\b" + Number + " levels\\b", std::regex::icase);
  const struct {
    const char *text;
    int32_t number;
  } cases[] = {{"of five levels: the", 5}, {"Six levels", 6}, {"all 12 levels", 12}, {"of ten levels", 10}};
  for (const auto &c : cases) {
    std::cmatch match;
    ASSERT_TRUE(std::regex_search(c.text, match, levels)) << c.text;
    EXPECT_EQ(NumberOf(match[1]), c.number) << c.text;
  }
  std::cmatch none;
  EXPECT_FALSE(std::regex_search("the upgrade levels of the ship", none, levels));
}

}  // namespace
