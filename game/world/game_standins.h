// Routines and state of the units the game flow calls that are not built yet:
// the intruder alert texts, and the
// interior's controls, movement, monsters, abilities, resource sets, fades,
// campaign, cinematics and menu, and what the space simulation calls of the
// space screens. Each unit deletes its own when it lands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/screens/space_screens.h"

// The stand-ins below that stand for a step of level loading note their name
// here when they run, so that the order of the steps can be checked before
// their units exist. STANDIN_STEPS lists those still standing in.
std::vector<std::string>& standin_trace();
extern const std::vector<std::string> STANDIN_STEPS;

// The two alert texts of the game's data (intruders aboard, intruders gone).
const char* intruder_alert_text();
const char* intruders_gone_text();

// CD access and animation streams are built; their callers reach them here.
#include "platform/anim_streams.h"
#include "platform/cd_access.h"
#include "world/screens/cinematics.h"

const char* destroyed_device_text();
const char* replaced_device_text();
// The texts of the energy model and the enemies.
const char* reactivated_text();
const char* device_ready_text();
const char* device_off_text();
const char* decloaked_text();
const char* enemy_cloaked_text();
const char* disabled_device_text();
