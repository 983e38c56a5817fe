// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "datafiles.h"

namespace kalumo {

// A counter parked above every value its setting can take keeps its check in
// the game clock from firing until it is reset to 0. This relies on the
// settings staying within the panel's ranges, which the game start enforces.
inline constexpr int kCorrectionParked = 100;
inline constexpr int kCorrectionAfterRight = 10; // one tick later beyond the largest correctionTime
inline constexpr int kFeedbackParked = 1000;
inline constexpr int kRepeatParked = 100;
inline constexpr int kRepeatDone = 10; // counting up from here never meets 2 again

// The one game record of the program. The settings and row flags change only
// at a game start; the counters carry their parking values between games.
struct GameState : Settings {
    bool gameOver = false;
    int elapsedSeconds = 0;
    int questionSeconds = 0;
    int feedbackSeconds = 0;
    int correctionSeconds = 0;
    int repeatCounter = 0;
    int missedIndex = 0;
    int factIndex = 0;
    int factScore = 0;
    int factorA = 0;
    int factorB = 0;
    int product = 0;
    int minScore = 0;
    bool factEnabled = false;
    int correctCount = 0;
    int wrongCount = 0;
    int slowCount = 0;
};

} // namespace kalumo
