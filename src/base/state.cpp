/*
 * Expands the ZV_GAME_STATE list twice, into the definitions and into one memset per global.
 */
#include "base/state.h"

#include <cstring>

#define ZV_DEFINE_STATE(type, name, extents) type name extents;
ZV_GAME_STATE(ZV_DEFINE_STATE)
#undef ZV_DEFINE_STATE

void ZeroGameState() {
#define ZV_ZERO_STATE(type, name, extents) std::memset(&name, 0, sizeof name);
  ZV_GAME_STATE(ZV_ZERO_STATE)
#undef ZV_ZERO_STATE
}
