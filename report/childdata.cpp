// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childdata.h"

#include "convert.h"
#include "datafiles.h"
#include "encoding.h"
#include "errors.h"
#include "linefile.h"
#include "answerlog.h"

#include <algorithm>

namespace kalumo::report {

namespace {

std::string quoted(std::string_view file) {
    return "„" + std::string(file) + "“";
}

// "Zeilen 3, 7, 12 und 4 weitere": enough to find them, short enough to read.
std::string lineList(const std::vector<int>& lines) {
    std::string text = lines.size() == 1 ? "Zeile " : "Zeilen ";
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i)
        text += (i > 0 ? ", " : "") + std::to_string(lines[i]);
    if (lines.size() > 5) text += " und " + std::to_string(lines.size() - 5) + " weitere";
    return text;
}

std::optional<std::vector<std::string>> load(const std::string& folder, std::string_view file,
                                             ChildData& child, std::string_view what) {
    try {
        // A pupil may have planted a link or a pipe on a class share.
        return readLines(dataPath(folder, file), Reach::OwnFilesOnly);
    } catch (const Error&) {
        child.problems.push_back(std::string(what) + " " + quoted(file) +
                                 " fehlt oder kann nicht gelesen werden.");
        return std::nullopt;
    }
}

void readScores(const std::string& folder, ChildData& child) {
    const auto lines = load(folder, kScoreFile, child, "Die Punktedatei");
    if (!lines) return;
    std::vector<int> bad;
    for (std::size_t i = 0; i < child.scores.size() && i < lines->size(); ++i) {
        if (const auto v = parseInt((*lines)[i]))
            child.scores[i] = *v;
        else
            bad.push_back(static_cast<int>(i) + 1);
    }
    if (lines->size() < child.scores.size())
        child.problems.push_back("Die Punktedatei " + quoted(kScoreFile) + " hat nur " +
                                 std::to_string(lines->size()) +
                                 " von 100 Zeilen; die übrigen Aufgaben sind ohne Punktestand.");
    if (!bad.empty())
        child.problems.push_back("In der Punktedatei " + quoted(kScoreFile) +
                                 (bad.size() == 1
                                      ? " ist eine Zeile"
                                      : " sind " + std::to_string(bad.size()) + " Zeilen") +
                                 " keine Zahl (" + lineList(bad) + ").");
}

void readRows(const std::string& folder, ChildData& child) {
    const auto lines = load(folder, kSettingsFile, child, "Die Einstellungsdatei");
    if (lines && lines->size() >= kSettingsLines) {
        for (int row = 1; row <= 10; ++row)
            child.rowEnabled.set(row, (*lines)[static_cast<std::size_t>(3 + row)] == "true");
        child.rowsKnown = true;
        return;
    }
    if (lines)
        child.problems.push_back("Die Einstellungsdatei " + quoted(kSettingsFile) + " hat nur " +
                                 std::to_string(lines->size()) + " von 14 Zeilen.");
    child.problems.back() += " Alle Reihen werden als geübt gezeigt.";
    for (int row = 1; row <= 10; ++row)
        child.rowEnabled.set(row, true);
}

void readGames(const std::string& folder, ChildData& child) {
    std::string bytes;
    try {
        bytes = readBytes(dataPath(folder, kResultsFile), Reach::OwnFilesOnly);
    } catch (const Error&) {
        child.problems.push_back("Das Spielprotokoll " + quoted(kResultsFile) +
                                 " fehlt oder kann nicht gelesen werden.");
        return;
    }
    // Thousands of lines: read as views, without a copy of each.
    child.games.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::vector<int> bad;
    int number = 0;
    forEachLine(bytes, [&](std::string_view line) {
        ++number;
        if (auto game = parseResultsLine(line))
            child.games.push_back(std::move(*game));
        else
            bad.push_back(number);
    });
    if (!bad.empty())
        child.problems.push_back(
            (bad.size() == 1 ? std::string("Eine Zeile") : std::to_string(bad.size()) + " Zeilen") +
            " im Spielprotokoll " + quoted(kResultsFile) + " " +
            (bad.size() == 1 ? "hat" : "haben") + " nicht das erwartete Format und " +
            (bad.size() == 1 ? "fehlt" : "fehlen") + " im Bericht (" + lineList(bad) + ").");
}

} // namespace

std::optional<Game> parseResultsLine(std::string_view line) {
    // Date and time in whatever format the locale gave, then the fixed part.
    const auto marker = line.find(" Uhr: Zeit: ");
    if (marker == std::string_view::npos) return std::nullopt;
    const std::string_view when = line.substr(0, marker);
    const auto blank = when.find(' ');
    if (blank == 0 || blank == std::string_view::npos || blank + 1 == when.size())
        return std::nullopt;
    std::string_view rest = line.substr(marker + 12);

    auto number = [&rest](int& into) {
        std::size_t n = 0;
        into = 0;
        for (; n < rest.size() && rest[n] >= '0' && rest[n] <= '9'; ++n) {
            if (n == 9) return false; // beyond any count a game can reach
            into = into * 10 + (rest[n] - '0');
        }
        rest.remove_prefix(n);
        return n > 0;
    };
    auto literal = [&rest](std::string_view text) {
        if (!rest.starts_with(text)) return false;
        rest.remove_prefix(text.size());
        return true;
    };
    Game game;
    if (!(number(game.length) && literal("  //  Richtig: ") && number(game.right) &&
          literal("  //   Falsch: ") && number(game.wrong) && literal(" // zu langsam: ") &&
          number(game.slow) && rest.empty()))
        return std::nullopt;
    game.date = cp1252ToUtf8(when.substr(0, blank));
    game.time = cp1252ToUtf8(when.substr(blank + 1));
    return game;
}

ChildData readChild(const std::string& folder, const std::string& name) {
    ChildData child;
    child.name = name;
    child.folder = folder;
    readScores(folder, child);
    readRows(folder, child);
    readGames(folder, child);
    child.answers = readAnswers(folder);
    if (!child.answers.problem.empty()) child.problems.push_back(child.answers.problem);
    if (const long long n = child.answers.skipped; n > 0)
        child.problems.push_back(
            (n == 1 ? std::string("Eine Zeile") : std::to_string(n) + " Zeilen") +
            " in den Antwortzeiten " + quoted(kAnswerLogFile) + " " + (n == 1 ? "ist" : "sind") +
            " beschädigt und " + (n == 1 ? "fehlt" : "fehlen") + " im Bericht.");
    return child;
}

} // namespace kalumo::report
