#include "gfx/textures.h"

#include "base/state.h"
#include "gfx/art_tables.h"
#include "gfx/vexlin.h"

// Kept as palette indices and expanded when the program starts.
#define ZV_DEFINE_PICTURE(name, edge, handle, label, art) \
  const PictureOf<edge> name = UnpackAtStartUp(picture_packing::name);
ZV_PICTURES(ZV_DEFINE_PICTURE)
#undef ZV_DEFINE_PICTURE

namespace {

// Both trailing arguments of every catch are 1.
constexpr int32_t WrapS = 1, WrapT = 1;

// Bytes is deduced from the table, so the size passed is its real one: edge 32 needs 4 * 32 * 32 =
// 4096 bytes, and a larger edge would yield handle 0.
template <std::size_t Bytes>
int32_t Catch(const std::array<uint8_t, Bytes> &table, int32_t edge) {
  return VXCatchAlphaTexture(table.data(), static_cast<int32_t>(Bytes), edge, WrapS, WrapT);
}

}  // namespace

#define ZV_CATCH_PICTURE(name, edge, handle, label, art) handle = Catch(name, edge);
void CatchSpriteTextures() { ZV_SPRITE_PICTURES(ZV_CATCH_PICTURE) }
#undef ZV_CATCH_PICTURE

// The enemy pictures are caught in a loop over their tables rather than
// with a catch written out for each row as above, which takes 120 bytes
// more of the game. The loop fills EnemyTextures from entry 1 on, so the
// rows' handles must be those entries in that order, and every enemy
// picture 32 x 32 (a table of another edge does not convert below).
namespace {

#define ZV_ENEMY_HANDLE(name, edge, handle, label, art) &handle,
constexpr const int32_t *EnemyHandles[] = {ZV_ENEMY_PICTURES(ZV_ENEMY_HANDLE)};
#undef ZV_ENEMY_HANDLE

constexpr bool EnemyHandlesRunFromEntryOne() {
  for (int32_t k = 0; k < EnemyPictureCount; ++k)
    if (EnemyHandles[k] != &EnemyTextures[k + 1]) return false;
  return true;
}
static_assert(EnemyPictureCount < EnemyTextureCount, "every enemy picture has an entry of EnemyTextures");
static_assert(EnemyHandlesRunFromEntryOne(), "the enemy rows keep their handles in EnemyTextures 1, 2, ... in order");

}  // namespace

#define ZV_ENEMY_TABLE(name, edge, handle, label, art) &name,
void CatchEnemyTextures() {
  const Picture32 *const pictures[] = {ZV_ENEMY_PICTURES(ZV_ENEMY_TABLE)};
  for (int32_t &handle : EnemyTextures) handle = 0;
  int32_t entry = 1;
  for (const Picture32 *picture : pictures) EnemyTextures[entry++] = Catch(*picture, SpriteEdge);
}
#undef ZV_ENEMY_TABLE
