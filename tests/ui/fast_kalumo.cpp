// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The real program on a clock that runs kFactor times faster, for the tests
// that would otherwise wait out whole games. Every time it tells, the date
// and the time an answer took, runs at the same pace as its timers, so each
// verdict, extra time and date falls as it would at a person's pace.
// Built with the tests only, never installed.

#include "clock.h"
#include "start.h"

namespace {

class FastClock final : public kalumo::Clock {
public:
    explicit FastClock(int factor) : factor_(factor) {}

    std::chrono::system_clock::time_point now() const override {
        return wallStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                passed());
    }
    std::chrono::steady_clock::time_point monotonic() const override {
        return monotonicStart_ + passed();
    }
    std::chrono::milliseconds second() const override {
        return std::chrono::milliseconds(1000 / factor_);
    }

private:
    std::chrono::steady_clock::duration passed() const {
        return (std::chrono::steady_clock::now() - monotonicStart_) * factor_;
    }

    int factor_;
    std::chrono::system_clock::time_point wallStart_ = std::chrono::system_clock::now();
    std::chrono::steady_clock::time_point monotonicStart_ = std::chrono::steady_clock::now();
};

} // namespace

int main(int argc, char** argv) {
    static const FastClock clock(KALUMO_FAST_FACTOR);
    return kalumo::app::start(argc, argv, clock);
}
