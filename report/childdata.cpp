// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childdata.h"

#include "answerlog.h"
#include "asidelogs.h"
#include "childfolder.h"
#include "childsettings.h"
#include "convert.h"
#include "datafiles.h"
#include "encoding.h"
#include "errors.h"
#include "fd.h"
#include "folderfiles.h"
#include "kinds.h"
#include "linefile.h"
#include "logread.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace kalumo::report {

namespace {

std::string quoted(std::string_view file) {
    return "„" + std::string(file) + "“";
}

// "Zeilen 3, 7, 12 und 4 weitere": enough to find them, short enough to read.
// `lines` holds the first of `total` line numbers.
template <typename Number> std::string lineList(const std::vector<Number>& lines, long long total) {
    std::string text = total == 1 ? "Zeile " : "Zeilen ";
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i)
        text += (i > 0 ? ", " : "") + std::to_string(lines[i]);
    if (total > 5) text += " und " + std::to_string(total - 5) + " weitere";
    return text;
}

std::optional<std::vector<std::string>> load(const ChildFolder& folder, std::string_view file,
                                             ChildData& child, std::string_view what) {
    try {
        return folder.lines(file);
    } catch (const Error&) {
        child.problems.push_back(std::string(what) + " " + quoted(file) +
                                 " fehlt oder kann nicht gelesen werden.");
        return std::nullopt;
    }
}

// `what` names the file in a sentence ("Die Punktedatei"); `scores` gets
// what its lines hold.
template <std::size_t N>
void readScoreLines(const std::vector<std::string>& lines, std::string_view file,
                    std::string_view what, std::array<std::optional<int>, N>& scores,
                    ChildData& child) {
    std::vector<int> bad;
    for (std::size_t i = 0; i < scores.size() && i < lines.size(); ++i) {
        if (const auto v = parseInt(lines[i]))
            scores[i] = *v;
        else
            bad.push_back(static_cast<int>(i) + 1);
    }
    if (lines.size() < scores.size())
        child.problems.push_back(std::string(what) + " " + quoted(file) + " hat nur " +
                                 std::to_string(lines.size()) + " von " +
                                 std::to_string(scores.size()) +
                                 " Zeilen; die übrigen Aufgaben sind ohne Punktestand.");
    if (!bad.empty())
        child.problems.push_back(
            "In der " + std::string(what.substr(what.find(' ') + 1)) + " " + quoted(file) +
            (bad.size() == 1 ? " ist eine Zeile"
                             : " sind " + std::to_string(bad.size()) + " Zeilen") +
            " keine Zahl (" + lineList(bad, static_cast<long long>(bad.size())) + ").");
}

void readScores(const ChildFolder& folder, ChildData& child) {
    if (const auto lines = load(folder, kScoreFile, child, "Die Punktedatei"))
        readScoreLines(*lines, kScoreFile, "Die Punktedatei", child.scores, child);
}

// A kind's score file; false when the kind was never practised.
template <std::size_t N>
bool readKindScores(const ChildFolder& folder, const DataFileRule& rule,
                    std::array<std::optional<int>, N>& scores, ChildData& child) {
    // One read: a file that comes or goes meanwhile cannot be told twice.
    const ReadResult read = folder.read(rule.name, kDataFileLimit + 1);
    if (read.error == ENOENT) return false;
    if (read.error != 0 || read.bytes.size() > kDataFileLimit)
        child.problems.push_back(std::string(rule.title) + " " + quoted(rule.name) +
                                 " fehlt oder kann nicht gelesen werden.");
    else
        readScoreLines(splitLines(read.bytes), rule.name, rule.title, scores, child);
    return true;
}

void readRows(const ChildFolder& folder, ChildData& child) {
    const auto lines = load(folder, kSettingsFile, child, "Die Einstellungsdatei");
    const auto rows = lines ? rowsIn(*lines) : std::nullopt;
    if (rows) {
        child.rowEnabled = *rows;
        child.rowsKnown = true;
        return;
    }
    if (lines)
        child.problems.push_back("Die Einstellungsdatei " + quoted(kSettingsFile) + " hat nur " +
                                 std::to_string(lines->size()) + " von " +
                                 std::to_string(kSettingsLines) + " Zeilen.");
    child.problems.back() += " Alle Reihen werden als geübt gezeigt.";
    for (int row = 1; row <= 10; ++row)
        child.rowEnabled.set(row, true);
}

void readKindsChosen(const ChildFolder& folder, ChildData& child) {
    const KindsRead read = readKinds(folder);
    if (read.kinds) {
        child.kinds = *read.kinds;
    } else {
        child.problems.push_back(kindsDamageSentence(folder, read.damage) +
                                 " Der Bericht zeigt die Malaufgaben allein als eingestellt.");
    }
    if (child.kinds.division) child.divisionRows = divisionRows(child.kinds, child.rowEnabled);
}

bool isGame(const LogLine& line, std::optional<Game>& game) {
    game = line.tooLong || line.nul ? std::nullopt : parseResultsLine(line.text);
    return game.has_value();
}

void readGames(const ChildFolder& folder, ChildData& child) {
    // Read twice, in pieces: first to count the games and learn how their
    // dates are written, then to lay them out in the chart's runs. A log of
    // any length takes the same room.
    constexpr std::size_t kMaxLine = 1024; // far beyond any line the game writes
    long long count = 0;
    long long number = 0;
    long long badCount = 0;
    std::vector<long long> bad; // the first few, to find them
    DateOrder dates;
    std::optional<Game> game;
    const LogReading read = readLog(folder, kResultsFile, LineEnds::AsSaved, kMaxLine,
                                    kResultsLogBound, [&](const LogLine& line) {
                                        ++number;
                                        if (isGame(line, game)) {
                                            ++count;
                                            dates.learn(game->date);
                                        } else {
                                            ++badCount;
                                            if (bad.size() < 5) bad.push_back(number);
                                        }
                                    });
    if (read.error != 0) {
        child.problems.push_back("Das Spielprotokoll " + quoted(kResultsFile) +
                                 " fehlt oder kann nicht gelesen werden.");
        return;
    }
    HistoryBuilder history(count, dates);
    readLog(folder, kResultsFile, LineEnds::AsSaved, kMaxLine, kResultsLogBound,
            [&](const LogLine& line) {
                if (isGame(line, game)) history.add(*game);
            });
    child.games = history.finish();
    if (read.olderLeftOut)
        child.problems.push_back("Das Spielprotokoll " + quoted(kResultsFile) +
                                 " ist zu groß, um es ganz zu lesen: Der Bericht zeigt nur die "
                                 "neuesten Spiele, ältere Zeilen sind ausgelassen.");
    // Line numbers only count from the log's start.
    if (badCount > 0)
        child.problems.push_back(
            (badCount == 1 ? std::string("Eine Zeile") : std::to_string(badCount) + " Zeilen") +
            " im Spielprotokoll " + quoted(kResultsFile) + " " + (badCount == 1 ? "hat" : "haben") +
            " nicht das erwartete Format und " + (badCount == 1 ? "fehlt" : "fehlen") +
            " im Bericht" + (read.olderLeftOut ? "" : " (" + lineList(bad, badCount) + ")") + ".");
}

} // namespace

HistoryBuilder::HistoryBuilder(long long expected, DateOrder dates, std::size_t maxBars)
    : dates_(dates), expected_(expected),
      bars_(std::min<long long>(expected, static_cast<long long>(maxBars))) {}

void HistoryBuilder::add(const Game& played) {
    // Every date in German, whatever the locale of the computer that wrote it.
    Game game = played;
    game.date = dates_.german(played.date);
    // Bar b holds games b*N/B up to (b+1)*N/B, in the order played.
    if (h_.games == nextBoundary_ && static_cast<long long>(h_.bars.size()) < bars_) {
        h_.bars.push_back({game.date, game.date, 0});
        nextBoundary_ = static_cast<long long>(h_.bars.size()) * expected_ / bars_;
    }
    if (h_.bars.empty()) h_.bars.push_back({game.date, game.date, 0}); // more than expected
    HistoryBar& bar = h_.bars.back();
    bar.to = game.date;
    ++bar.games;
    bar.right += game.right;
    bar.wrong += game.wrong;
    bar.slow += game.slow;
    ++h_.games;
    h_.seconds += game.length;
    h_.right += game.right;
    h_.wrong += game.wrong;
    h_.slow += game.slow;
    h_.lastGame = game.date;
}

GameHistory HistoryBuilder::finish() {
    for (auto& bar : h_.bars) {
        bar.right /= bar.games;
        bar.wrong /= bar.games;
        bar.slow /= bar.games;
    }
    return std::move(h_);
}

ChildData readChild(const std::string& folder, const std::string& name, const std::tm& today) {
    ChildData child;
    child.name = name;
    child.folder = folder;
    std::optional<ChildFolder> opened;
    try {
        opened.emplace(folder);
    } catch (const Error&) {
        struct stat st {};
        child.unreadableFolder = ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        // A link in its place is not followed: it could lead anywhere.
        child.problems.emplace_back("Der Ordner des Kindes fehlt, ist eine Verknüpfung oder kann "
                                    "nicht gelesen werden. Alle Reihen werden als geübt gezeigt.");
        for (int row = 1; row <= 10; ++row)
            child.rowEnabled.set(row, true);
        return child;
    }
    {
        // A folder the reader may not list is reached only as a handle: its
        // files cannot be read either, nor can anyone tell whether the child played.
        const Fd listed(::openat(opened->fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        child.unreadableFolder = listed.get() < 0 && errno == EACCES;
    }
    readScores(*opened, child);
    child.divisionPresent =
        readKindScores(*opened, scoreRule(Kind::Division), child.divisionScores, child);
    child.zeroPresent = readKindScores(*opened, scoreRule(Kind::Zero), child.zeroScores, child);
    readRows(*opened, child);
    readKindsChosen(*opened, child);
    child.path = readPath(*opened);
    readGames(*opened, child);
    child.pace = extraTime(*opened);
    child.timings = readTimings(*opened);
    if (auto damaged = damageSentence(*opened, kPaceFile)) child.problems.push_back(*damaged);
    child.answers = readAnswers(*opened, today);
    if (!child.answers.problem.empty()) child.problems.push_back(child.answers.problem);
    if (child.answers.olderLeftOut)
        child.problems.push_back("Die Antwortzeiten " + quoted(kAnswerLogFile) +
                                 " sind zu groß, um sie ganz zu lesen: Der Bericht zeigt nur die "
                                 "neuesten Antworten, ältere Zeilen sind ausgelassen.");
    if (const long long n = child.answers.skipped; n > 0)
        child.problems.push_back(
            (n == 1 ? std::string("Eine Zeile") : std::to_string(n) + " Zeilen") +
            " in den Antwortzeiten " + quoted(kAnswerLogFile) + " " + (n == 1 ? "ist" : "sind") +
            " beschädigt und " + (n == 1 ? "fehlt" : "fehlen") + " im Bericht.");
    // A history moved aside is never missing from the page without a word.
    for (auto& sentence : setAsideLogs(*opened, today))
        child.problems.push_back(std::move(sentence));
    return child;
}

} // namespace kalumo::report
