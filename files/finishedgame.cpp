// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A finished game's one call into the save step (childsave.h).

#include "childsave.h"

#include <utility>

namespace kalumo {

SaveOutcome saveFinishedGame(ChildFolder& folder, FinishedGame game, const std::tm& now,
                             SaveWatch* watch) {
    GameEnd end;
    end.steps = std::move(game.steps);
    end.answers = std::move(game.answers);
    end.start = std::move(game.start);
    end.raisePath = std::move(game.raisePath);
    SaveOutcome saved;
    try {
        if (watch) watch->beforeSave();
    } catch (...) {
        // Only the window's check of its lock; the game is saved all the same.
    }
    try {
        end.resultsLine = childResultsLine(now, game.seconds, game.right, game.wrong, game.late);
        end.record = GameRecord{.when = recordTime(now),
                                .seconds = game.seconds,
                                .calm = game.calm,
                                .extraMs = game.extraMs,
                                .right = game.right,
                                .wrong = game.wrong,
                                .late = game.late};
        if (game.kinds) end.record->kinds = *game.kinds;
        saved = saveGameEnd(folder, end, now);
    } catch (...) {
        saved.problem = "Dieses Spiel konnte nicht gespeichert werden. Kalumo ist dabei auf einen "
                        "unerwarteten Fehler gestoßen.";
    }
    try {
        if (watch) watch->afterSave(saved.verified);
    } catch (...) {
        // Only the note for the teacher.
    }
    return saved;
}

} // namespace kalumo
