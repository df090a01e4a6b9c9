/*
 * Empty default bodies, so a listener overrides only what it needs.
 */
#include "game/battle/enemies/TdListener.h"

TdListener::~TdListener() = default;

void TdListener::Attach(TdListenSrc*) {}

void TdListener::DeAttach() {}
