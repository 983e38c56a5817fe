// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

// The game log of a child's folder: one line per game saved, saying how it
// was played, which the results log does not (a comparison must not set a
// calm game beside a timed one). UTF-8, semicolons, a header line:
//   zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsam;aufgaben
//   2026-12-15T09:14:03;120;zeit;0;12;3;1
//   2026-12-16T09:20:41;120;ruhig;0;10;2;0;mal+geteilt
// Later versions add columns at the end; a reader takes what it knows.
inline constexpr std::string_view kGameLogFile = "spiele.csv";
// The first line of a new log. A log begun before the kinds' column had a
// name keeps its header of the first seven (kGameLogFirstHeader): a log is
// never rewritten, and both read alike.
inline constexpr std::string_view kGameLogHeader =
    "zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsam;aufgaben";
inline constexpr std::string_view kGameLogFirstHeader =
    "zeit;sekunden;modus;extra_ms;richtig;falsch;zu_langsam";

struct GameRecord {
    std::string when; // local date and time of the game's end, "2026-12-15T09:14:03"
    int seconds = 0;  // the game's length
    bool calm = false;
    long long extraMs = 0; // the child's extra time per problem in force
    int right = 0;
    int wrong = 0;
    int late = 0;
    // The kinds of facts asked, as aufgaben.txt names them, joined by "+"
    // ("mal+geteilt+null"). A column of its own only for a game with more
    // than the Malaufgaben; a line without it is one of the Malaufgaben.
    std::string kinds = "mal";
};

// "2026-12-15T09:14:03"
std::string recordTime(const std::tm& when);

// One line of the log, without its line end.
std::string gameRecordLine(const GameRecord& record);

// A line as gameRecordLine writes it, further columns after the known ones
// ignored (the kinds' column read when it is one); nothing when it is not one: a time that is no
// such time or before kFirstAnswerYear, a mode the log does not know, a length beyond any game,
// more answers than its clock allows (as for a results line) or an extra time beyond kAbsurdMs.
std::optional<GameRecord> parseGameRecordLine(std::string_view line);

// Whether a line is the log's header: of the first seven names, of
// today's eight, or of a later version's with more after them.
bool isGameLogHeader(std::string_view line);

} // namespace kalumo
