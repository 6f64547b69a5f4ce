#include "game/startup.h"

#include <algorithm>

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

// The game-state record is already zero: it has static storage. Sounds are
// rendered after the service is open, and nothing is caught before the
// window (and its GL context) exists.
void StartUp() {
  OpenSoundService();
  VXInit(ScreenWidth, ScreenHeight);
  OpenDisplay(ScreenWidth, ScreenHeight, ScreenDepth, WindowCaption);
  std::fill(std::begin(FontLetters), std::end(FontLetters), 0);
  StarList = new EntityList(sizeof(Star));
  EnemyList = new EntityList(sizeof(Enemy));
  ShotList = new EntityList(sizeof(Shot));
  FillLevelTable();
  RenderGameSounds();
  CatchSpriteTextures();
  SetUpFontLetters();
  CatchEnemyTextures();
  SparkList = new EntityList(sizeof(Spark));
  DebrisList = new EntityList(sizeof(Debris));
  PopulateStars();
}
