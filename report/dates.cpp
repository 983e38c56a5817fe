// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "dates.h"

#include <cstdio>
#include <optional>

namespace kalumo::report {

namespace {

// Three numbers of at most four digits and the one separator between them.
struct Numbers {
    int n[3] = {};
    bool fourDigitsFirst = false;
    char separator = 0;
};

std::optional<Numbers> numbers(std::string_view written) {
    Numbers d;
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        std::size_t j = i;
        int v = 0;
        while (j < written.size() && j - i < 4 && written[j] >= '0' && written[j] <= '9')
            v = v * 10 + (written[j++] - '0');
        if (j == i) return std::nullopt;
        d.n[k] = v;
        if (k == 0) d.fourDigitsFirst = j - i == 4;
        if (k == 2) return j == written.size() ? std::optional<Numbers>(d) : std::nullopt;
        if (j == written.size() || (written[j] >= '0' && written[j] <= '9') ||
            (d.separator != 0 && written[j] != d.separator))
            return std::nullopt;
        d.separator = written[j];
        i = j + 1;
    }
    return std::nullopt;
}

} // namespace

void DateOrder::learn(std::string_view written) {
    const auto d = numbers(written);
    if (!d || d->fourDigitsFirst || (d->separator != '/' && d->separator != '-')) return;
    Seen& seen = d->separator == '/' ? slashes_ : dashes_;
    if (d->n[0] > 12 && d->n[1] <= 12) seen.dayFirst = true;
    if (d->n[1] > 12 && d->n[0] <= 12) seen.monthFirst = true;
}

std::string DateOrder::german(std::string_view written) const {
    const auto d = numbers(written);
    if (!d) return std::string(written);
    int day = 0, month = 0, year = 0;
    if (d->fourDigitsFirst) {
        year = d->n[0], month = d->n[1], day = d->n[2];
    } else if (d->separator == '.') {
        day = d->n[0], month = d->n[1], year = d->n[2];
    } else if (d->separator == '/' || d->separator == '-') {
        const Seen& seen = d->separator == '/' ? slashes_ : dashes_;
        const bool monthFirst =
            d->n[1] > 12 || (d->n[0] <= 12 && seen.monthFirst && !seen.dayFirst);
        day = monthFirst ? d->n[1] : d->n[0];
        month = monthFirst ? d->n[0] : d->n[1];
        year = d->n[2];
    } else {
        return std::string(written);
    }
    if (year < 100) year += 2000;
    if (day < 1 || day > 31 || month < 1 || month > 12) return std::string(written);
    char out[40]; // room for any int, though the checks above keep them small
    std::snprintf(out, sizeof out, "%02d.%02d.%04d", day, month, year);
    return out;
}

std::string germanDate(std::string_view written) {
    return DateOrder().german(written);
}

} // namespace kalumo::report
