// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "warmup.h"

#include "convert.h"

#include <algorithm>

namespace kalumo {

int extraFromWarmUp(std::vector<long long> times) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const long long median = n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2] + 1) / 2;
    return static_cast<int>(std::clamp<long long>(median - kQuickTypistMs, 0, kMaxExtraMs));
}

bool warmUpDue(const std::optional<Pace>& pace, long long today) {
    if (!pace || pace->mode != Pace::Mode::Measure) return false;
    return !pace->day || *pace->day > today || today - *pace->day > kPaceDays;
}

WarmUp::WarmUp(std::uint32_t seed) {
    // Two digits each, as most products have, none twice in a row.
    Random random(seed);
    int last = 0;
    for (int& n : numbers_) {
        do {
            n = 12 + random.draw(88);
        } while (n == last);
        last = n;
    }
}

std::string WarmUp::shown() const {
    return "Zum Aufwärmen: " + intToText(number());
}

bool WarmUp::entered(long long ms) {
    times_.push_back(ms);
    return ++done_ < kWarmUpItems;
}

} // namespace kalumo
