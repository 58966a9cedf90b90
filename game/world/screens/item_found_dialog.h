// The item-found dialog: Space on a device block of a deck offers to turn the
// ship's device into energy or to send it to the hero's ship.
#pragma once

#include <cstdint>

#include "world/space/space_object.h"

// The choice the dialog starts from: kept between dialogs.
enum ItemDialogChoice : int32_t { CHOICE_CONVERT = 0, CHOICE_SEND = 1 };
extern int32_t item_dialog_choice;

// `room` is the device room's type less 16.
void item_found_dialog(int32_t room);

// Whether the hero's ship can take a device of this slot: its own slot is
// empty, or holds a level-1 hack defence, reactor or first or fourth weapon.
bool install_found_device(int slot);
// The highest empty hold place, or -1.
int32_t find_free_hold_cell();

// The energy a taken device gives: by its effective level and the setting.
int32_t converted_energy(DeviceSlot device, uint8_t difficulty);

// What confirming does to the current slot `slot`: the device is taken
// (convert or send); false when a send finds no place (nothing changes).
bool take_found_device(int slot, int32_t choice);
