// Images of the ship panels' bank (resource slot 5, PACS\IMPOSHIP.BIF, which
// every resource set loads).
#pragma once

#include <cstdint>

inline constexpr int PANEL_IMAGE_SLOT = 5;

bool draw_panel_image(uint32_t index, uint32_t offset);
bool draw_panel_image_opaque(uint32_t index, uint32_t offset);
