// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

namespace kalumo {

// The time of day, for the question seed, the results line and the answer
// log's dates; and a monotonic clock for how long an answer took, which the
// time of day must never measure. Tests supply their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
    virtual std::chrono::steady_clock::time_point monotonic() const = 0;
    // How long one of the game's seconds lasts on the wall: its timers' period.
    virtual std::chrono::milliseconds second() const { return std::chrono::seconds(1); }
};

class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::now();
    }
    std::chrono::steady_clock::time_point monotonic() const override {
        return std::chrono::steady_clock::now();
    }
};

// Local date and time in ISO 8601 with the UTC offset: 2026-12-15T09:14:03+01:00.
std::string isoLocalTime(std::chrono::system_clock::time_point when);

std::tm localTime(std::chrono::system_clock::time_point when);

// Milliseconds since midnight, universal time: the seed of every question choice.
std::uint32_t millisecondsOfDayUtc(std::chrono::system_clock::time_point when);

// A linear congruential generator: seed := seed * 134775813 + 1 (mod 2^32), and
// a draw from 0..range-1 is the upper half of the 64-bit product seed * range.
class Random {
public:
    explicit Random(std::uint32_t seed) : seed_(seed) {}
    int draw(int range) {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<int>((std::uint64_t{seed_} * static_cast<std::uint32_t>(range)) >> 32);
    }

private:
    std::uint32_t seed_;
};

} // namespace kalumo
