// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "clock.h"

namespace kalumo {

std::tm localTime(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return tm;
}

std::uint32_t millisecondsOfDayUtc(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
    constexpr long long kDay = 24LL * 60 * 60 * 1000;
    return static_cast<std::uint32_t>(((ms % kDay) + kDay) % kDay);
}

} // namespace kalumo
