// Boarding parties: while the hero's ship lies disabled, or whenever the
// Didoz Uraz fires at it, enemy shots put intruders aboard instead. Each
// stands at one of the 32 boarding spots of the ship's deck plan, and the
// spot names what it is after: a device, the hold, or nothing. When its
// target's sabotage timer runs out the intruder wrecks the device or robs the
// hold and leaves. The intruders are creatures of the hero ship's level; the
// timers run in the cockpit, on the bridge and in the interior.
#pragma once

#include <cstdint>

// Creature kinds of the boarders by the attacker's race (IMP, VARG, PIR, the
// Didoz Uraz).
inline constexpr int32_t INTRUDER_KINDS[4] = {13, 4, 19, 0};

// A boarding spot's target word: the code and whether an intruder stands there.
inline constexpr uint32_t SPOT_IN_USE = 0x80000000u;
inline constexpr uint32_t SPOT_TARGET_MASK = 0x7FFFFFFFu;
inline constexpr uint32_t TARGET_HOLD = 18;
inline constexpr uint32_t TARGET_NOTHING = 19;
inline constexpr int SABOTAGE_TIMER_COUNT = 20;
inline constexpr uint8_t SABOTAGE_START = 255;
inline constexpr uint8_t THEFT_AGAIN = 128;
// An intruder's spot byte once its spot has been released.
inline constexpr uint8_t SPOT_RELEASED = 32;
inline constexpr int32_t INTRUDER_SPEED = 40;
inline constexpr int32_t VANISHING_KIND = 0xCC;
inline constexpr int32_t VANISHING_RISE = 40;
inline constexpr int32_t STATUS_FRAMES = 100;
inline constexpr int32_t ALL_GONE_FRAMES = 150;

// Whether the hero has something to lose: a used hold place, or a device
// that is not a level-1 standard fitting.
[[nodiscard]] bool boarding_loot_exists();
// A boarding by the attacker: class + (random8 AND 3) + 1 attempts.
void start_boarding(uint32_t attacker);
// One attempt: an intruder at a random free spot whose target is not under
// attack yet.
void spawn_intruder(uint32_t attacker);
// One tick of the sabotage timers.
void update_intruders();
// Every pending sabotage and theft at once (before the level is replaced).
void resolve_intruders();
// The boarding spot an intruder's record stands for (its spot byte), or -1.
int32_t intruder_spot(uint8_t spot_byte);
