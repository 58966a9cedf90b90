// Images of the ship panels' bank (resource slot 5, PACS\IMPOSHIP.BIF, which
// every resource set loads).
#pragma once

#include <cstdint>

#include "platform/memory_pool.h"

inline constexpr int PANEL_IMAGE_SLOT = 5;

// The resource sets' handle words (slot 0 unused, 1-23 resource files, 24-43
// creature sprite sets), kept by the resource-set loader.
extern PoolHandle resource_slots[44];

bool draw_panel_image(uint32_t index, uint32_t offset);
bool draw_panel_image_opaque(uint32_t index, uint32_t offset);
