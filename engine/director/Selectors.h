#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Call-backs are member functions of Ref-derived targets. The macros turn a
// member of a derived class into the base form the engine stores; the target
// handed in with the selector must be of that derived class.
using SEL_SCHEDULE = void (Ref::*)(float dt);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node* node);
using SEL_CallFuncND = void (Ref::*)(Node* node, void* data);
using SEL_CallFuncO = void (Ref::*)(Ref* object);
using SEL_MenuHandler = void (Ref::*)(Ref* sender);

}  // namespace engine

#define schedule_selector(SELECTOR) static_cast<engine::SEL_SCHEDULE>(&SELECTOR)
#define callfunc_selector(SELECTOR) static_cast<engine::SEL_CallFunc>(&SELECTOR)
#define callfuncN_selector(SELECTOR) static_cast<engine::SEL_CallFuncN>(&SELECTOR)
#define callfuncND_selector(SELECTOR) static_cast<engine::SEL_CallFuncND>(&SELECTOR)
#define callfuncO_selector(SELECTOR) static_cast<engine::SEL_CallFuncO>(&SELECTOR)
#define menu_selector(SELECTOR) static_cast<engine::SEL_MenuHandler>(&SELECTOR)
