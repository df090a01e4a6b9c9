#include "game/battle/towers/Projectile.h"

#include "engine/base/Log.h"

void Projectile::Attach(TdListenSrc*) { engine::log("Projectile::Attach: not built yet"); }

void Projectile::DeAttach() { engine::log("Projectile::DeAttach: not built yet"); }
