/*
 * Spaces out tellings by keeping the time of the last one and a single flag for held-back changes.
 */
#include "toolkit/announcement_gate.h"

#include <algorithm>

bool AnnouncementGate::Offer(std::int64_t now) {
    // While a change is held back, new ones join it even after the interval; Due releases them
    // together.
    if (!pending_ && Open(now)) {
        told_ = now;
        return true;
    }
    pending_ = true;
    return false;
}

bool AnnouncementGate::Due(std::int64_t now) {
    if (!pending_ || !Open(now)) return false;
    pending_ = false;
    told_ = now;
    return true;
}

std::int64_t AnnouncementGate::WaitMs(std::int64_t now) const {
    return told_ ? std::max<std::int64_t>(0, *told_ + kIntervalMs - now) : 0;
}
