// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "summary.h"

#include "facts.h"
#include "kindpage.h"
#include "pathreport.h"

#include <algorithm>
#include <tuple>

namespace kalumo::report {

Summary summarise(const ChildData& child) {
    Summary s;

    s.next = nextDraws(child);
    std::vector<int> answeredRight;
    for (int i = 0; i < 100; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto [a, b] = factors(i);
        s.enabled[index] = enabled(child.rowEnabled, a, b);
        const auto& tempo = child.answers.facts[index];
        if (tempo.known()) {
            ++s.knownAll;
            s.knownEnabled += s.enabled[index] ? 1 : 0;
        }
        if (tempo.medianMs()) answeredRight.push_back(i);
    }
    s.practise = practiceOrder(child, s.next, 10);
    s.weakFive = practiceOrder(child, s.next, 5);

    std::stable_sort(answeredRight.begin(), answeredRight.end(), [&](int x, int y) {
        return *child.answers.facts[static_cast<std::size_t>(x)].medianMs() >
               *child.answers.facts[static_cast<std::size_t>(y)].medianMs();
    });
    answeredRight.resize(std::min<std::size_t>(answeredRight.size(), 10));
    s.slowest = std::move(answeredRight);
    // Measuring already, the warm-up will tell; otherwise the teacher may want to.
    const bool measuring = child.pace && child.pace->mode == Pace::Mode::Measure;
    s.suggestPace = !measuring && slowEverywhere(child.answers);
    return s;
}

bool slowEverywhere(const AnswerHistory& answers) {
    std::vector<int> easy;
    int all = 0, slow = 0;
    for (int i = 0; i < 100; ++i) {
        const auto median = answers.facts[static_cast<std::size_t>(i)].medianMs();
        if (!median) continue;
        ++all;
        slow += *median > kQuickMs ? 1 : 0;
        const auto [a, b] = factors(i);
        if (a == 1 || a == 10 || b == 1 || b == 10) easy.push_back(*median);
    }
    if (static_cast<int>(easy.size()) < kEasyFactsNeeded || all < kFactsNeeded) return false;
    std::sort(easy.begin(), easy.end());
    return easy[easy.size() / 2] > kQuickMs && 4 * slow >= 3 * all;
}

std::array<ClassTempo, 100> classMedians(const std::vector<ClassRow>& rows, Kind kind) {
    const auto k = static_cast<std::size_t>(kindNumber(kind));
    std::array<ClassTempo, 100> medians{};
    std::vector<int> times;
    for (std::size_t i = 0; i < static_cast<std::size_t>(factCount(kind)); ++i) {
        times.clear();
        for (const auto& row : rows) {
            if (!row.practises.has(kind)) continue;
            if (const int m = row.medianMs[k][i]; m >= 0) times.push_back(m);
        }
        if (times.empty()) continue;
        std::sort(times.begin(), times.end());
        const std::size_t mid = times.size() / 2;
        medians[i].medianMs =
            times.size() % 2 == 1 ? times[mid] : (times[mid - 1] + times[mid] + 1) / 2;
        medians[i].children = static_cast<int>(times.size());
    }
    return medians;
}

std::array<ClassTempo, 100> classMedians(const std::vector<ChildData>& children, Kind kind) {
    std::vector<ClassRow> rows;
    for (const auto& child : children)
        rows.push_back(classRow(child, summarise(child)));
    return classMedians(rows, kind);
}

bool hasPlayed(const ChildData& child) {
    return child.games.games > 0 || child.answers.lines > 0;
}

ClassRow classRow(const ChildData& child, const Summary& summary) {
    ClassRow row;
    row.name = child.name;
    row.unreadable = !child.problems.empty();
    row.unreadableFolder = child.unreadableFolder;
    row.played = hasPlayed(child);
    row.games = child.games;
    row.games.bars.clear();
    row.games.bars.shrink_to_fit();
    row.answersPresent = child.answers.present;
    row.practises = practises(child);
    row.stage = childStage(child);
    row.knownAll = summary.knownAll;
    row.weakFive = summary.weakFive;
    for (Kind kind : kKinds) {
        const auto k = static_cast<std::size_t>(kindNumber(kind));
        row.practised[k] = html::practised(child, kind);
        row.drawn[k] = summary.next[k].facts;
        row.medianMs[k].fill(-1);
        for (int line = 0; line < factCount(kind); ++line) {
            const FactTempo& tempo = tempoOf(child, {kind, line});
            row.known[k] += tempo.known() ? 1 : 0;
            if (const auto m = tempo.medianMs())
                row.medianMs[k][static_cast<std::size_t>(line)] = *m;
        }
    }
    return row;
}

ClassSummary summariseClass(const std::vector<ClassRow>& rows) {
    ClassSummary c;
    std::vector<ClassRow> played;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].played) {
            c.notPlayed.push_back(i);
            continue;
        }
        c.played.push_back(i);
        played.push_back(rows[i]);
        for (Kind kind : kKinds) {
            const auto k = static_cast<std::size_t>(kindNumber(kind));
            c.practising[k] += rows[i].practises.has(kind) ? 1 : 0;
            for (std::size_t f = 0; f < 100; ++f)
                c.drawnBy[k][f] += rows[i].drawn[k][f] ? 1 : 0;
        }
    }
    for (Kind kind : kKinds) {
        const auto k = static_cast<std::size_t>(kindNumber(kind));
        c.medians[k] = classMedians(played, kind);
        for (int line = 0; line < factCount(kind); ++line)
            if (c.medians[k][static_cast<std::size_t>(line)].children > 0)
                c.slowest.push_back({kind, line});
    }
    // Among equal times, the kinds and each kind's facts in their order.
    const auto median = [&](const Fact& f) {
        return c
            .medians[static_cast<std::size_t>(kindNumber(f.kind))][static_cast<std::size_t>(f.line)]
            .medianMs;
    };
    std::stable_sort(c.slowest.begin(), c.slowest.end(),
                     [&](const Fact& x, const Fact& y) { return median(x) > median(y); });
    c.slowest.resize(std::min<std::size_t>(c.slowest.size(), 10));
    return c;
}

std::vector<bool> labelsThatFit(const std::vector<double>& centres,
                                const std::vector<double>& widths, double gap) {
    const std::size_t n = centres.size();
    std::vector<bool> drawn(n, false);
    if (n == 0) return drawn;
    auto apart = [&](std::size_t left, std::size_t right) {
        return centres[right] - widths[right] / 2 - (centres[left] + widths[left] / 2) >= gap;
    };
    drawn[0] = true;
    const bool lastToo = n > 1 && apart(0, n - 1);
    drawn[n - 1] = drawn[n - 1] || lastToo;
    std::size_t previous = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (apart(previous, i) && (!lastToo || apart(i, n - 1))) {
            drawn[i] = true;
            previous = i;
        }
    }
    return drawn;
}

} // namespace kalumo::report
