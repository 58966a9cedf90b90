#include "platform/blit_target.h"

#include "platform/startup.h"

BlitTarget back_buffer_target() {
    return {back_buffer, BACK_BUFFER_WIDTH, 0, 0, BACK_BUFFER_WIDTH - 1, BACK_BUFFER_HEIGHT - 1};
}
