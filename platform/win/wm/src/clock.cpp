/*
 * Supplies the milliseconds behind the tick counts, from an installed time source or, without one,
 * from a virtual counter.
 */
#include "win/clock.h"

#include "win/message_queue.h"

namespace win {
namespace {

struct Clock {
    ULONGLONG virtual_ms = 10000;  // an arbitrary start that is not zero, as uptimes are not
    TimeSource* source = nullptr;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

}  // namespace

void SetTimeSource(TimeSource* source) {
    auto& clock = TheClock();
    // Removing a source carries its time over, so the virtual clock goes on from there instead of
    // jumping back.
    if (clock.source && !source) {
        clock.virtual_ms = clock.source->NowMs();
    }
    clock.source = source;
}

ULONGLONG NowMs() {
    auto& clock = TheClock();
    return clock.source ? clock.source->NowMs() : clock.virtual_ms;
}

void AdvanceTimeForTesting(DWORD ms) {
    auto& clock = TheClock();
    if (!clock.source) {
        clock.virtual_ms += ms;
    }
}

bool ClockIsVirtual() {
    return TheClock().source == nullptr;
}

}  // namespace win

DWORD GetTickCount() {
    // Keeps the low 32 bits, so the count wraps to 0 about every 49.7 days.
    return static_cast<DWORD>(win::NowMs());
}

ULONGLONG GetTickCount64() {
    return win::NowMs();
}
