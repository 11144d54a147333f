#pragma once
// Stepping through a numbered choice (the skins, the languages): one step
// back or on, wrapping at the end it runs past, and the choice is taken only
// when what it names could be loaded.
#include <cstdint>

// Steps `index` by `step` within 1 to `count` and runs `load`. Only the end
// a step runs past wraps: a number from the settings file outside the range
// is stepped as it is. When `load` throws, the index goes back to what it
// was (saved at the end, a choice that cannot be read would stop the next
// start) and the error goes on to the caller.
template <class Load>
void StepChoice(int32_t &index, int32_t count, int step, Load &&load)
{
    const int32_t before = index;
    index += step;
    if (step < 0 && index < 1) index = count;
    if (step > 0 && index > count) index = 1;
    try {
        load();
    } catch (...) {
        index = before;
        throw;
    }
}
