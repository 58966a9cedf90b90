/*
 * Gives the whole back buffer as a target, with pitch equal to the screen width.
 */
#include "platform/blit_target.h"

#include "platform/startup.h"

BlitTarget back_buffer_target() {
    constexpr int32_t width = SCREEN_WIDTH;
    constexpr int32_t height = SCREEN_HEIGHT;
    return {back_buffer, width, 0, 0, width - 1, height - 1};
}
