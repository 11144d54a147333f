/*
 * Defines the state record's constructor and destructor where the types its unique_ptrs own are
 * included, and draws random indexes.
 */
#include "app/PlayerState.h"

#include "platform/IniFile.h"
#include "platform/MediaEngine.h"

PlayerState::PlayerState() = default;
PlayerState::~PlayerState() = default;

int32_t Random(PlayerState &state, int32_t n)
{
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int32_t>(0, n - 1)(state.Rng);
}
