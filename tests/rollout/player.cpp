// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// One computer of a school that updates computer by computer: built from this
// source and from an earlier version's (see rollout.sh), it plays a child's
// folder as a child's window does and writes down, in a ledger outside the
// folder, what each game's end said it would save. `check` then replays the
// whole ledger against the folder's files, with nothing but this file's code.
//   player setup FOLDER                 a child's folder as a teacher sets it up
//   player play FOLDER LEDGER SEED [kill] one game; killed once its end is in the journal
//   player teach FOLDER LEDGER ja|nein  the teacher sets calm practice
//   player read FOLDER LEDGER           this version reads every file, and all the games
//   player dismiss FOLDER LEDGER        the teacher reads the notes (this version only)
//   player check START FOLDER LEDGER    the files hold every game exactly once
// Exit status 0 when all went as it should; a kill ends `play` by SIGKILL.
#include "childdata.h"
#include "childsave.h"
#include "clock.h"
#include "driver.h"
#include "errors.h"
#include "journal.h"
#include "kindsfile.h"
#include "savepoint.h"
#include "testpassword.h"
#if __has_include("notes.h")
#include "notes.h"
#define KALUMO_ROLLOUT_DISMISS 1
#endif
#if __has_include("folderfiles.h")
#include "folderfiles.h"
#define KALUMO_ROLLOUT_FOLDER_PARTS 1
#endif

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kalumo;

namespace {

constexpr const char* kVersion = KALUMO_ROLLOUT_VERSION;

// The folder's files as each version reaches them: through the folder's
// parts, or, in a version before them, through the folder itself.
#ifdef KALUMO_ROLLOUT_FOLDER_PARTS
constexpr std::string_view kJournal = kJournalFile;
void saveNameIn(const ChildFolder& folder, std::string_view name) {
    saveName(folder, name);
}
std::string nameIn(const ChildFolder& folder) {
    return recordedName(folder);
}
bool calmIn(const ChildFolder& folder) {
    return playsCalmly(folder);
}
std::string notesIn(const ChildFolder& folder) {
    return readNotes(folder).text;
}
#else
constexpr std::string_view kJournal = ChildFolder::kJournalFile;
void saveNameIn(const ChildFolder& folder, std::string_view name) {
    folder.saveName(name);
}
std::string nameIn(const ChildFolder& folder) {
    return folder.recordedName();
}
bool calmIn(const ChildFolder& folder) {
    return folder.calm();
}
std::string notesIn(const ChildFolder& folder) {
    return folder.notes();
}
#endif

// Tabs and line ends inside a field are written as escapes.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

std::string unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return out;
}

std::vector<std::string> fields(const std::string& line, char by) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, by))
        out.push_back(field);
    if (!line.empty() && line.back() == by) out.emplace_back();
    return out;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool present(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// What the ledger holds, in the order written.
struct Game {
    std::string version;
    bool killed = false;
    bool calm = false;                           // the setting in force when it was played
    std::vector<std::vector<std::string>> steps; // file, line, change
    std::map<std::string, std::pair<std::string, std::string>> appended; // log: lead, lines
};
struct Ledger {
    std::vector<Game> games;
    std::vector<std::string> notes; // written, oldest first
    std::vector<std::string> dismissed;
    bool calm = false;
};

Ledger readLedger(const std::string& path) {
    Ledger ledger;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto f = fields(line, '\t');
        if (f.empty()) continue;
        if (f[0] == "game" && f.size() == 3) {
            ledger.games.push_back(Game{f[1], f[2] == "kill", ledger.calm, {}, {}});
        } else if (f[0] == "step" && f.size() == 4 && !ledger.games.empty()) {
            ledger.games.back().steps.push_back({f[1], f[2], f[3]});
        } else if (f[0] == "append" && f.size() == 4 && !ledger.games.empty()) {
            ledger.games.back().appended[f[1]] = {unescaped(f[2]), unescaped(f[3])};
        } else if (f[0] == "note" && f.size() == 2) {
            ledger.notes.push_back(unescaped(f[1]));
        } else if (f[0] == "calm" && f.size() == 2) {
            ledger.calm = f[1] == "ja";
        } else if (f[0] == "dismissed" && f.size() == 2) {
            ledger.dismissed.push_back(unescaped(f[1]));
        } else {
            std::cerr << "ledger: a line that is none: " << line << "\n";
            std::exit(90);
        }
    }
    return ledger;
}

// The notes written and not dismissed, oldest first.
std::vector<std::string> keptNotes(const Ledger& ledger) {
    std::vector<std::string> notes = ledger.notes;
    for (const auto& d : ledger.dismissed) {
        const auto it = std::find(notes.begin(), notes.end(), d);
        if (it == notes.end()) {
            std::cerr << "ledger: dismissed a note never written: " << d << "\n";
            std::exit(93);
        }
        notes.erase(it);
    }
    return notes;
}

void write(const std::string& ledger, const std::string& line) {
    std::ofstream out(ledger, std::ios::app);
    out << line << "\n";
    out.flush();
    if (!out) std::exit(91);
}

int setup(const std::string& path) {
    ChildFolder folder(path, test::kStartingFiles);
    folder.save(kSettingsFile, test::crlf(test::settingsLines(30, 20, 1, 2, {3, 7})));
    folder.save(kScoreFile, test::crlf(std::vector<std::string>(100, "1")));
    folder.save(kDivisionScoreFile, startingDivisionScores());
    folder.save(kZeroScoreFile, startingZeroScores());
    folder.save(kKindsFile, "mal\r\ngeteilt\r\nnull\r\n");
    folder.save(kResultsFile, "");
    saveNameIn(folder, "Mia");
    folder.saveCalm(false);
    saveChildPace(folder, Pace{1500, daysFromCivil(2026, 12, 10), Pace::Mode::Fixed});
    return 0;
}

// The last version's driver asks its game, this one's asks the child's rules.
template <typename Driver> bool correcting(const Driver& driver) {
    if constexpr (requires { driver.correcting(); })
        return driver.correcting();
    else
        return driver.game.correcting();
}

int play(const std::string& path, const std::string& ledger, int seed, bool kill) {
    const std::string note = std::string("Hinweis ") + kVersion + " " + std::to_string(seed) +
                             ": „Mia“ übte am Computer " + std::to_string(seed) + ".";
    ChildFolder(path).appendNote(note);
    write(ledger, std::string("game\t") + kVersion + "\t" + (kill ? "kill" : "whole"));
    write(ledger, "note\t" + escaped(note));
    bool journaled = false;
    setSaveHook([&](SavePoint point, std::string_view) {
        if (point != SavePoint::JournalWritten || journaled) return;
        journaled = true;
        const auto entry = decodeEntry(ChildFolder(path).read(kJournal).bytes);
        if (!entry) std::exit(92);
        for (const auto& s : entry->scores)
            for (const auto& step : s.steps)
                write(ledger, "step\t" + std::string(step.file) + "\t" + std::to_string(step.line) +
                                  "\t" + std::to_string(step.change));
        for (const auto& a : entry->appends)
            write(ledger, "append\t" + std::string(a.log) + "\t" + escaped(a.lead) + "\t" +
                              escaped(a.lines));
        if (kill) ::kill(::getpid(), SIGKILL);
    });
    test::GameDriver game(test::GameDriver::SharedFolder{path});
    // Each game its own hour of 15 December 2026, in the order played.
    game.clock.time = std::chrono::system_clock::time_point(std::chrono::seconds(1797325200)) +
                      std::chrono::hours(seed);
    game.start();
    for (int turn = 0; turn < 400 && game.window.timerOn(); ++turn) {
        if (game.window.Edit1.enabled) {
            if (correcting(game))
                game.answerRight();
            else if (turn % 5 == 3)
                game.answerWrong();
            else
                game.answerRight();
        }
        game.tick(1);
    }
    for (const auto& e : game.errors)
        std::cerr << "error: " << e << "\n";
    for (const auto& m : game.window.messages)
        std::cerr << "told: " << m << "\n";
    if (!journaled) std::cerr << "the game's end wrote no journal\n";
    return game.errors.empty() && game.window.messages.empty() && journaled &&
                   !game.window.timerOn()
               ? 0
               : 12;
}

int teach(const std::string& path, const std::string& ledger, const std::string& calm) {
    ChildFolder(path).saveCalm(calm == "ja");
    write(ledger, "calm\t" + calm);
    return 0;
}

// Every file as this version reads it: none damaged, every game and answer counted.
int read(const std::string& path, const std::string& ledgerPath) {
    const Ledger ledger = readLedger(ledgerPath);
    long long games = 0, answers = 0;
    for (const auto& g : ledger.games) {
        games += g.appended.count(std::string(kResultsFile)) ? 1 : 0;
        const auto it = g.appended.find(std::string(kAnswerLogFile));
        if (it != g.appended.end())
            for (const auto& line : fields(it->second.second, '\n'))
                answers += !line.empty();
    }
    int bad = 0;
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok) {
            std::cerr << kVersion << " reads: " << what << "\n";
            ++bad;
        }
    };
    const ChildFolder folder(path, test::kStartingFiles);
    for (const auto& rule : kChildDataFiles)
        if (const auto damage = folder.damageSentence(rule.name)) expect(false, *damage);
    expect(calmIn(folder) == ledger.calm, "ruhig-ueben.txt not as the teacher set it");
    const auto pace = folder.pace();
    expect(pace && pace->extraMs == 1500 && pace->mode == Pace::Mode::Fixed,
           "zusatzzeit.txt not 1500 ms fixed");
    const auto data = report::readChild(path, "Mia", test::calendar(2026, 12, 20));
    for (const auto& p : data.problems)
        expect(false, "problem: " + p);
    expect(data.games.games == games,
           "games " + std::to_string(data.games.games) + " of " + std::to_string(games));
    expect(data.answers.lines == answers && data.answers.skipped == 0,
           "answers " + std::to_string(data.answers.lines) + " of " + std::to_string(answers) +
               ", skipped " + std::to_string(data.answers.skipped));
    long long timed = 0;
    for (const auto& run : data.timings.runs)
        timed += run.games;
    expect(data.timings.present && data.timings.skipped == 0 && data.timings.olderRuns == 0 &&
               timed == games,
           "spiele.csv: " + std::to_string(timed) + " of " + std::to_string(games) +
               " games, skipped " + std::to_string(data.timings.skipped));
    expect(data.divisionPresent && data.zeroPresent && data.kinds.division && data.kinds.zero,
           "the kinds' files");
    bool scores = true;
    for (const auto& s : data.scores)
        scores = scores && s.has_value();
    for (const auto& s : data.divisionScores)
        scores = scores && s.has_value();
    for (const auto& s : data.zeroScores)
        scores = scores && s.has_value();
    expect(scores, "a score line unread");
    expect(nameIn(folder) == "Mia", "name.txt");
    // The notes as the management shows them: the newest at least.
    const auto kept = keptNotes(ledger);
    expect(kept.empty() || notesIn(folder).find(kept.back()) != std::string::npos,
           "the newest note unread");
    return bad == 0 ? 0 : 20;
}

// The lines of a file as saved, without their ends.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        std::string line = bytes.substr(at, end == std::string::npos ? end : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

// Replays the ledger onto the folder as it was before the first game.
int check(const std::string& start, const std::string& path, const std::string& ledgerPath) {
    const Ledger ledger = readLedger(ledgerPath);
    int bad = 0;
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok) {
            std::cerr << "check: " << what << "\n";
            ++bad;
        }
    };
    const std::pair<const char*, std::size_t> scoreFiles[] = {
        {"basis.lrn", 100}, {"geteilt.lrn", 100}, {"null.lrn", 31}};
    for (const auto& [file, count] : scoreFiles) {
        auto scores = linesOf(fileBytes(start + "/" + file));
        expect(scores.size() >= count, std::string(file) + " at the start");
        scores.resize(std::max(scores.size(), count), "0");
        int steps = 0;
        for (const auto& g : ledger.games)
            for (const auto& s : g.steps) {
                if (s[0] != file) continue;
                ++steps;
                const auto line = static_cast<std::size_t>(std::stoi(s[1]));
                const long long score = std::stoll(scores.at(line));
                if (score >= 0)
                    scores[line] = std::to_string(std::max(0LL, score + std::stoi(s[2])));
            }
        expect(steps > 0, std::string("no game played ") + file);
        auto now = linesOf(fileBytes(path + "/" + file));
        now.resize(std::max(now.size(), count));
        for (std::size_t i = 0; i < count; ++i)
            expect(now[i] == scores[i], std::string(file) + " line " + std::to_string(i + 1) +
                                            ": " + now[i] + " instead of " + scores[i]);
    }
    // A log begun by a game starts with its header, as that game's version
    // writes it (a later one may add columns).
    const std::pair<const char*, const char*> logs[] = {
        {"resultate.txt", ""},
        {"antworten.csv", "zeit;a;b;antwort;urteil;"},
        {"spiele.csv", "zeit;sekunden;modus;"}};
    for (const auto& [log, header] : logs) {
        std::string expected = present(start + "/" + log) ? fileBytes(start + "/" + log) : "";
        if (!present(start + "/" + log) && *header != '\0') {
            const std::string now = fileBytes(path + "/" + log);
            const std::string first = now.substr(0, now.find('\n') + 1);
            expect(first.starts_with(header), std::string(log) + " begun without its header");
            expected = first;
        }
        for (const auto& g : ledger.games) {
            const auto it = g.appended.find(log);
            expect(it != g.appended.end() && !it->second.second.empty(),
                   std::string("a game of ") + g.version + " has nothing for " + log);
            if (it != g.appended.end()) expected += it->second.first + it->second.second;
        }
        const std::string now = fileBytes(path + "/" + log);
        expect(now == expected, std::string(log) + " is not every game's lines once, in order:\n" +
                                    now + "\ninstead of\n" + expected);
    }
    // How each game was played, as its own version read the teacher's files.
    for (const auto& g : ledger.games) {
        const auto it = g.appended.find("spiele.csv");
        if (it == g.appended.end()) continue;
        const auto record = fields(linesOf(it->second.second).front(), ';');
        expect(record.size() >= 8 && record[1] == "30" &&
                   record[2] == (g.calm ? "ruhig" : "zeit") && record[3] == "1500" &&
                   record.back() == "mal+geteilt+null",
               "a game of " + g.version + " played otherwise than set: " + it->second.second);
        const auto results = g.appended.find("resultate.txt");
        expect(results != g.appended.end() &&
                   results->second.second.find("Zeit: 30") != std::string::npos,
               "a results line not of a 30-second game");
    }
    const auto notes = keptNotes(ledger);
    const std::string noteBytes =
        present(path + "/hinweise.txt") ? fileBytes(path + "/hinweise.txt") : "";
    expect(linesOf(noteBytes) == notes,
           "hinweise.txt holds other notes than the games wrote:\n" + noteBytes);
    for (const char* same : {"einstellungen.lrn", "aufgaben.txt", "zusatzzeit.txt", "name.txt"})
        expect(fileBytes(path + "/" + same) == fileBytes(start + "/" + same),
               std::string(same) + " changed");
    expect(fileBytes(path + "/ruhig-ueben.txt") == (ledger.calm ? "ja\n" : "nein\n"),
           "ruhig-ueben.txt not as the teacher set it");
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            expect(name.find("beschaedigt") == std::string::npos &&
                       name.find("beiseite") == std::string::npos && name != ".kalumo-journal",
                   "left in the folder: " + name);
        }
        ::closedir(dir);
    }
    return bad == 0 ? 0 : 30;
}

#ifdef KALUMO_ROLLOUT_DISMISS
int dismiss(const std::string& path, const std::string& ledger) {
    const ChildFolder folder(path);
    const ShownNotes shown = readNotes(folder, 200);
    if (shown.text.empty() || !shown.olderLeftOut()) return 40;
    if (!dismissNotes(folder, shown, test::calendar(2026, 12, 15))) return 41;
    for (const auto& line : linesOf(shown.text))
        write(ledger, "dismissed\t" + escaped(line));
    return 0;
}
#endif

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "setup") return setup(args[1]);
        if ((args.size() == 4 || args.size() == 5) && args[0] == "play")
            return play(args[1], args[2], std::stoi(args[3]),
                        args.size() == 5 && args[4] == "kill");
        if (args.size() == 4 && args[0] == "teach") return teach(args[1], args[2], args[3]);
        if (args.size() == 3 && args[0] == "read") return read(args[1], args[2]);
#ifdef KALUMO_ROLLOUT_DISMISS
        if (args.size() == 3 && args[0] == "dismiss") return dismiss(args[1], args[2]);
#endif
        if (args.size() == 4 && args[0] == "check") return check(args[1], args[2], args[3]);
    } catch (const Error& e) {
        std::cerr << kVersion << ": " << e.what() << "\n";
        return 2;
    }
    std::cerr << "usage: see the comment at the top\n";
    return 64;
}
