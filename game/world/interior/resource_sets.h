// Resource sets: the groups of files the screens load into the pool.
#pragma once

#include <cstdint>

#include "platform/memory_pool.h"

// Slot 0 is not used, 1-23 hold resource files, 24-43 the creature sprite sets.
// 0 = not loaded; the pool's purge clears a slot whose block it drops.
inline constexpr int RESOURCE_SLOT_COUNT = 44;
extern PoolHandle resource_slots[RESOURCE_SLOT_COUNT];

inline constexpr int OBJECT_SPRITE_SLOT = 4;
inline constexpr int CREATURE_SPRITE_SLOT = 24;  // + the file index
inline constexpr int CREATURE_SPRITE_FILE_COUNT = 20;
inline constexpr int OBJECT_SPRITE_FILE_COUNT = 4;
inline constexpr const char* CREATURE_SPRITE_FILES[CREATURE_SPRITE_FILE_COUNT] = {
    "MONS\\D_DK.LIF",    "MONS\\D_DL.LIF",    "MONS\\D_DLW.LIF",   "MONS\\D_SN.LIF",    "MONS\\V_GR.LIF",
    "MONS\\V_NUT.LIF",   "MONS\\V_VA.LIF",    "MONS\\V_VC.LIF",    "MONS\\I_CENTL.LIF", "MONS\\I_CENTM.LIF",
    "MONS\\I_CENTR.LIF", "MONS\\I_IMC.LIF",   "MONS\\I_IMP.LIF",   "MONS\\I_MAR.LIF",   "MONS\\P_CORL.LIF",
    "MONS\\P_CORM.LIF",  "MONS\\P_CORR.LIF",  "MONS\\P_CUT.LIF",   "MONS\\P_PC.LIF",    "MONS\\P_PIR.LIF"};
inline constexpr const char* OBJECT_SPRITE_FILES[OBJECT_SPRITE_FILE_COUNT] = {"PACS\\OBJECTS.WSP", "PACS\\OBJI.WSP",
                                                                           "PACS\\OBJV.WSP", "PACS\\OBJP.WSP"};
