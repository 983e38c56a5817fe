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

std::string isoLocalTime(std::chrono::system_clock::time_point when) {
    const std::tm tm = localTime(when);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
    const long east = tm.tm_gmtoff / 60; // minutes east of UTC, within a day
    const int minutes = static_cast<int>((east < 0 ? -east : east) % (24 * 60));
    const auto two = [](int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); };
    return std::string(stamp) + (east < 0 ? "-" : "+") + two(minutes / 60) + ":" + two(minutes % 60);
}

std::uint32_t millisecondsOfDayUtc(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
    constexpr long long kDay = 24LL * 60 * 60 * 1000;
    return static_cast<std::uint32_t>(((ms % kDay) + kDay) % kDay);
}

} // namespace kalumo
