// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "window.h"

#include <string>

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

} // namespace kalumo
