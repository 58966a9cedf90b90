/*
 * Draws image `index` of the bank in resource slot PANEL_IMAGE_SLOT at `offset`, rereading the
 * slot's handle on every call, so a reloaded bank is used.
 */
#include "platform/panel_image.h"

#include "platform/image_banks.h"
#include "world/interior/level/resource_sets.h"

bool draw_panel_image(uint32_t index, uint32_t offset) {
    return blit_rle_image(index, resource_slots[PANEL_IMAGE_SLOT], offset);
}

bool draw_panel_image_opaque(uint32_t index, uint32_t offset) {
    return blit_rle_image_opaque(index, resource_slots[PANEL_IMAGE_SLOT], offset);
}
