/*
 * Copies a parsed item into an equipped piece and lets its three separately named sockets be read
 * by index.
 */
#include "game/items/model/itemInfo_Structure.h"

#include "game/items/model/ItemString.h"

// The icon member takes the full picture name, not the bare icon field, and the owner is not
// carried over.
itemInfo_Structure::itemInfo_Structure(const ItemFields& fields)
    : id(fields.id),
      icon(fields.picture),
      name(fields.name),
      type(fields.type),
      quality(fields.quality),
      text(fields.text),
      extra(fields.extra),
      level(fields.level),
      price(fields.price),
      stat1(fields.stat1),
      stat2(fields.stat2),
      socket1Kind(fields.sockets[0].kind),
      socket1Quality(fields.sockets[0].quality),
      socket2Kind(fields.sockets[1].kind),
      socket2Quality(fields.sockets[1].quality),
      socket3Kind(fields.sockets[2].kind),
      socket3Quality(fields.sockets[2].quality) {}

itemInfo_Structure::~itemInfo_Structure() = default;

// Any other n answers 0, which reads as no such socket.
int itemInfo_Structure::socketKind(int n) const {
    return n == 0 ? socket1Kind : n == 1 ? socket2Kind : n == 2 ? socket3Kind : 0;
}

int itemInfo_Structure::socketQuality(int n) const {
    return n == 0 ? socket1Quality : n == 1 ? socket2Quality : n == 2 ? socket3Quality : 0;
}
