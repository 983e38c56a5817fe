// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "window.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

// What a screen reader hears of the game, built from the window model apart
// from what it shows. A German speech synthesizer reads colons, dashes,
// slashes, brackets and the like out as words, which a seeing child never
// reads; these sentences hold none of them, only words, numbers, commas and
// full stops.

// The problem being asked, or the warm-up's number: "42 geteilt durch 7",
// "3 mal 4"; "" while none is asked.
std::string problemSpeech(const Window& window, bool correcting);

// The verdict with what the child sees beside it: "RICHTIG"; a timed miss
// with the product and the reminder ("FALSCH, 12. Merke dir die Aufgabe.");
// a calm miss with the reminder, the hint's words and what to type. "" while
// no verdict is shown.
std::string verdictSpeech(const Window& window, int product);

class ChildGame;
class Game;

// The counters' captions as a screen reader names them, without the colon
// the window shows: "Zeit", "Richtig", "Falsch", "Nicht gelöst".
inline constexpr std::array<std::string_view, 4> kCounterNames{"Zeit", "Richtig", "Falsch",
                                                               "Nicht gelöst"};

// What a window's screen reader is told as its model is drawn.
class WindowSpeech {
public:
    // `child`: a child's window's rules; none in the program started in a folder.
    WindowSpeech(const Game& game, const ChildGame* child) : game_(game), child_(child) {}

    struct Names {
        // The problem said as words; "Aufgabe" while none is asked.
        std::string problem;
        // Label4, Label6, Label8 and Label10, each after its caption: "Zeit 12 s".
        std::array<std::string, 4> counters;
        // The verdict as it stands.
        std::string verdict;
    };
    Names names() const;

    // What is new since the last call, each heard once as it appears: the
    // problem ("" once none is asked any more; a calm correction is no new
    // problem) and the verdict (never "").
    struct News {
        std::optional<std::string> problem;
        std::optional<std::string> verdict;
    };
    News news();

private:
    const Game& game_;
    const ChildGame* child_;
    std::string problem_;
    std::string verdict_;
};

} // namespace kalumo
