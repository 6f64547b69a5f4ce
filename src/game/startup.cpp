#include "game/startup.h"

#include "game/display.h"
#include "game/levels.h"
#include "base/state.h"
#include "gfx/font.h"
#include "gfx/textures.h"
#include "gfx/vexlin.h"
#include "sound/render_sound.h"
#include "sound/sound_service.h"
#include "world/entity_list.h"
#include "world/enemies.h"
#include "world/particles.h"
#include "world/shots.h"
#include "world/stars.h"

namespace {

void ClearGameState() {
  for (EntityList *list : {StarList, EnemyList, ShotList, SparkList, DebrisList}) delete list;
  ZeroGameState();
}

// The one sequence of start-up. Sounds are rendered after the service is
// open, and nothing is caught before the window (and its GL context)
// exists. FontLetters and EnemyTextures are arrays of the record, all 0
// until their steps fill them.
template <typename Hook>
void RunStartUp(Hook beforeStep) {
  if (beforeStep(StartUpStep::ClearState)) ClearGameState();
  if (beforeStep(StartUpStep::SoundService)) OpenSoundService();
  if (beforeStep(StartUpStep::DrawingLayer)) VXInit(ScreenWidth, ScreenHeight);
  if (beforeStep(StartUpStep::Window)) OpenDisplay(ScreenWidth, ScreenHeight, ScreenDepth, WindowCaption);
  if (beforeStep(StartUpStep::WorldLists)) {
    StarList = new EntityList(sizeof(Star));
    EnemyList = new EntityList(sizeof(Enemy));
    ShotList = new EntityList(sizeof(Shot));
  }
  if (beforeStep(StartUpStep::LevelTable)) FillLevelTable();
  if (beforeStep(StartUpStep::Sounds)) RenderGameSounds();
  if (beforeStep(StartUpStep::SpriteTextures)) CatchSpriteTextures();
  if (beforeStep(StartUpStep::FontLetters)) SetUpFontLetters();
  if (beforeStep(StartUpStep::EnemyTextures)) CatchEnemyTextures();
  if (beforeStep(StartUpStep::ParticleLists)) {
    SparkList = new EntityList(sizeof(Spark));
    DebrisList = new EntityList(sizeof(Debris));
  }
  if (beforeStep(StartUpStep::Stars)) PopulateStars();
}

// The game's record is zero already: it has static storage.
struct GameSteps {
  constexpr bool operator()(StartUpStep step) const { return step != StartUpStep::ClearState; }
};

bool ContainerSteps(StartUpStep step) {
  return step == StartUpStep::ClearState || step == StartUpStep::WorldLists || step == StartUpStep::LevelTable ||
         step == StartUpStep::ParticleLists;
}

}  // namespace

void StartUp() { RunStartUp(GameSteps{}); }

void StartUp(StartUpHook beforeStep) { RunStartUp(beforeStep); }

void ResetGameState() { StartUp(ContainerSteps); }
