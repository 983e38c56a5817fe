// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childsave.h"

#include "errors.h"
#include "factcache.h"
#include "folderfiles.h"
#include "folderlogs.h"
#include "journal.h"
#include "kindsfile.h"
#include "notes.h"
#include "repair.h"
#include "savepoint.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace kalumo {

namespace {

// Rounds of a score file's read and save when another window saved in
// between (only where the step lock could not be had).
constexpr int kSaveRounds = 5;
constexpr std::string_view kScoresPart = "die Punkte";

// The German reason of whatever was thrown; the program's own errors say it
// themselves, anything else (a bug, memory) in one plain sentence.
std::string reasonOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        return e.what();
    } catch (...) {
        return "Kalumo ist dabei auf einen unerwarteten Fehler gestoßen.";
    }
}

// What of a game could not be saved and why, each told once.
class Losses {
public:
    void add(std::string_view part, const std::string& reason) {
        if (std::find(parts_.begin(), parts_.end(), part) == parts_.end())
            parts_.emplace_back(part);
        if (std::find(reasons_.begin(), reasons_.end(), reason) == reasons_.end())
            reasons_.push_back(reason);
    }
    // Runs `step`; anything it throws is a loss of `part`. False then.
    template <typename Step> bool attempt(std::string_view part, Step&& step) {
        try {
            step();
            return true;
        } catch (...) {
            add(part, reasonOf(std::current_exception()));
            return false;
        }
    }
    bool any() const { return !parts_.empty(); }
    bool lost(std::string_view part) const {
        return std::find(parts_.begin(), parts_.end(), part) != parts_.end();
    }
    // "Die Punkte und das Ergebnis dieses Spiels konnten nicht gespeichert
    // werden. …", the parts in the order `order` gives (unknown ones last).
    std::string text(std::string_view whose,
                     const std::vector<std::string_view>& order = {}) const {
        if (parts_.empty()) return "";
        auto parts = parts_;
        const auto rank = [&](const std::string& part) {
            return std::find(order.begin(), order.end(), part) - order.begin();
        };
        std::stable_sort(parts.begin(), parts.end(),
                         [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
        std::string text;
        for (std::size_t i = 0; i < parts.size(); ++i)
            text.append(i == 0 ? "" : i + 1 == parts.size() ? " und " : ", ").append(parts[i]);
        text[0] = 'D'; // every part begins with "die" or "das"
        const bool one = parts.size() == 1 && parts[0].starts_with("das ");
        text.append(" ").append(whose).append(one ? " konnte" : " konnten");
        text.append(" nicht gespeichert werden.");
        for (const auto& reason : reasons_)
            text += " " + reason;
        return text;
    }

private:
    std::vector<std::string> parts_;
    std::vector<std::string> reasons_;
};

// Everything one step finds to tell: the window's sentences and the teacher's notes.
struct Told {
    std::vector<std::string> window;
    std::vector<std::string> teacher;
};

const StartTable* startOf(const std::vector<StartTable>& tables, std::string_view file) {
    const auto found = std::find_if(tables.begin(), tables.end(),
                                    [&](const StartTable& t) { return t.file == file; });
    return found == tables.end() ? nullptr : &*found;
}

std::string applySteps(std::string_view bytes, const std::vector<ScoreStep>& steps) {
    auto lines = splitLines(bytes);
    for (const auto& step : steps)
        if (static_cast<std::size_t>(step.line) < lines.size())
            lines[static_cast<std::size_t>(step.line)] =
                stepped(lines[static_cast<std::size_t>(step.line)], step.change);
    return joinLines(lines);
}

// One score file's steps, applied once to the file as it is now. Whether the
// file read back holds them.
bool applyScores(const ChildFolder& folder, const StepLock& step,
                 const JournalEntry::Scores& scores, bool completing, const std::tm& now,
                 const StartTable* start, Told& told) {
    const DataFileRule& rule = *dataFileRule(scores.file);
    for (int round = 0; round < kSaveRounds; ++round) {
        const ChildFolder::Entry read = folder.readEntry(rule.name);
        reachSavePoint(SavePoint::ScoresRead, rule.name);
        if (read.error != 0 || formatDamage(rule, read.bytes)) {
            // Damaged since the step began: mended as before a game.
            bool restarted = false;
            if (auto mended = repairDataFile(folder, step, rule, now, start, &restarted)) {
                if (restarted) told.teacher.push_back(*mended);
                told.window.push_back(std::move(*mended));
            }
            continue;
        }
        // Only an entry left behind may have been applied already; the
        // game's own first application never asks, as another game's steps
        // may have made the same file.
        if (completing && checksum(read.bytes) == scores.after) {
            // Holds them already; the good copy is brought up to date all the same.
            if (folder.readEntry(goodCopyOf(rule.name)).bytes != read.bytes) {
                try {
                    folder.save(goodCopyOf(rule.name), read.bytes);
                } catch (const Error&) {
                    // Only a spare copy.
                }
            }
            return true;
        }
        const std::string bytes = applySteps(read.bytes, scores.steps);
        // Saved only while the file is still the one read; else read again.
        if (!saveDataFile(folder, step, rule, bytes, &read)) continue;
        reachSavePoint(SavePoint::ScoresSaved, rule.name);
        return folder.readEntry(rule.name).bytes == bytes;
    }
    throw Error(damageSentence(folder, rule, "wurde während des Speicherns immer wieder geändert") +
                " Kalumo konnte die Punkte dieses Spiels nicht dazuschreiben.");
}

// A kind's score file never made yet (its kind written by hand, say) starts
// from 0 for every fact, quietly: nothing of the child's was lost. Only
// where its good version stands did a pupil remove it, and then it is
// mended as damage.
void startKindFile(const ChildFolder& folder, const StepLock& step, const DataFileRule& rule,
                   const StartTable* start = nullptr) {
    // One the game began with was there: gone now, it is mended as damage.
    // Only a kind's file: lernweg.txt's starting text is for damage alone.
    if (rule.kind.empty() || rule.starting == nullptr || start != nullptr ||
        folder.readEntry(rule.name).present ||
        folder.readEntry(goodCopyOf(rule.name)).present)
        return;
    ChildFolder::Entry gone;
    gone.error = ENOENT;
    saveDataFile(folder, step, rule, rule.starting(), &gone);
}

bool stepsFor(const GameEnd& game, const DataFileRule& rule) {
    return std::any_of(game.steps.begin(), game.steps.end(),
                       [&](const ScoreStep& s) { return s.file == rule.name; });
}

// Whether the log holds `text` at `at`.
bool holds(int fd, std::uint64_t at, std::string_view text) {
    std::string there(text.size(), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n =
            ::pread(fd, there.data() + got, text.size() - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return there == text;
}

// One log's lines of an entry, appended once. Where the lines begin.
std::uint64_t applyAppend(const ChildFolder& folder, const StepLock& step, JournalEntry& entry,
                          std::size_t index, Journal* journal, bool completing, const std::tm& now,
                          Told& told) {
    JournalEntry::Append& a = entry.appends[index];
    const LogRule& rule = *logRule(a.log);
    // Opened as when the entry was made: the same mending and cutting find
    // the same end, unless the log changed since.
    OpenLog log = openLog(folder, step, rule, now, told.teacher);
    const int fd = log.fd.get();
    std::string whole = a.lead + a.lines;
    // Lines already there are this game's only for an entry left behind:
    // another game may have appended the very same text.
    if (completing && log.end >= a.at + whole.size() && holds(fd, a.at, whole))
        return a.at + a.lead.size(); // there already
    if (log.end == a.at || (completing && log.end > a.at && log.end - a.at < whole.size() &&
                            holds(fd, a.at, std::string_view(whole).substr(0, log.end - a.at)))) {
        // Not yet, or a write cut short: cut back and written whole.
        if (log.end > a.at && ::ftruncate(fd, static_cast<off_t>(a.at)) != 0)
            folder.fail("schreiben", rule.name, errno);
        log.end = a.at;
    } else {
        // The log changed otherwise since the entry was made (mended,
        // replaced): the lines go at its end, and the entry says so first.
        a.at = log.end;
        a.lead = log.lead;
        whole = a.lead + a.lines;
        if (journal != nullptr) journal->rewrite(entry);
    }
    const std::uint64_t landed = appendLog(folder, log, rule, whole);
    // Only another computer appending without the step lock moves it.
    if (landed != a.at) {
        a.at = landed;
        if (journal != nullptr) journal->rewrite(entry);
    }
    reachSavePoint(SavePoint::Appended, rule.name);
    return landed + a.lead.size();
}

// Applies an entry, each part on its own: a part that fails is a loss, the
// others are saved all the same. Where each append's lines begin, and
// whether everything was read back as the entry says.
struct Applied {
    std::vector<std::optional<std::uint64_t>> begins;
    bool verified = true;
};

Applied applyEntry(const ChildFolder& folder, const StepLock& step, JournalEntry& entry,
                   Journal* journal, bool completing, const std::tm& now, Told& told,
                   Losses& losses, const std::vector<StartTable>& start = {}) {
    Applied applied;
    for (const auto& scores : entry.scores) {
        bool readBack = false;
        losses.attempt(dataFileRule(scores.file)->part, [&] {
            readBack = applyScores(folder, step, scores, completing, now,
                                   startOf(start, scores.file), told);
        });
        applied.verified = applied.verified && readBack;
    }
    for (std::size_t i = 0; i < entry.appends.size(); ++i) {
        const LogRule& rule = *logRule(entry.appends[i].log);
        std::optional<std::uint64_t> begins;
        losses.attempt(rule.part, [&] {
            begins = applyAppend(folder, step, entry, i, journal, completing, now, told);
        });
        applied.verified = applied.verified && begins.has_value();
        applied.begins.push_back(begins);
    }
    return applied;
}

// A game's end that a killed window left behind, completed once.
void completeLeftBehind(const ChildFolder& folder, const StepLock& step, const std::tm& now,
                        Told& told) {
    // Without the lock, an entry may be another window's that it is applying
    // right now; a later step that has the lock finishes it if it was left.
    if (!step.serialises()) return;
    Journal journal(folder);
    auto found = journal.find();
    if (found.damaged) {
        if (auto note = journal.setAsideDamaged(now); !note.empty())
            told.teacher.push_back(std::move(note));
        return;
    }
    if (!found.entry) return;
    Losses losses;
    applyEntry(folder, step, *found.entry, &journal, true, now, told, losses);
    reachSavePoint(SavePoint::Applied, "");
    journal.remove();
    if (losses.any()) told.window.push_back(losses.text("eines unterbrochenen Spiels"));
}

void tellTeacher(const ChildFolder& folder, const StepLock* step, const Told& told,
                 const std::tm& now) {
    for (const auto& note : told.teacher) {
        try {
            if (step != nullptr)
                appendNote(folder, *step, note, now);
            else
                appendNote(folder, note);
        } catch (...) {
            // Only a note; the files themselves are mended.
        }
    }
}

std::string joined(const std::vector<std::string>& sentences, std::string text = "") {
    for (const auto& sentence : sentences)
        text += (text.empty() ? "" : "\n\n") + sentence;
    return text;
}

} // namespace

std::string childResultsLine(const std::tm& when, int length, int right, int wrong, int late) {
    char date[32];
    char time[32];
    std::strftime(date, sizeof date, "%d.%m.%Y", &when);
    std::strftime(time, sizeof time, "%H:%M:%S", &when);
    return resultsLine(date, time, length, right, wrong, late);
}

std::vector<StartTable> readStartTables(const ChildFolder& folder) {
    std::vector<StartTable> tables;
    for (const auto& rule : kChildDataFiles) {
        if (!rule.scores) continue;
        ChildFolder::Entry read = folder.readEntry(rule.name);
        if (read.error == 0 && !formatDamage(rule, read.bytes))
            tables.push_back({rule.name, std::move(read.bytes), read.st.st_mtim});
    }
    return tables;
}

std::vector<std::string> mendBeforePlay(ChildFolder& folder, const std::tm& now) {
    Told told;
    if (auto moved = folder.followPath(); !moved.empty()) told.window.push_back(std::move(moved));
    const StepLock step = folder.step();
    completeLeftBehind(folder, step, now, told);
    tellTeacher(folder, &step, told, now);
    told.teacher.clear();
    // aufgaben.txt is mended before the kinds' score files it puts in play.
    std::optional<KindsRead> kinds;
    for (const auto& rule : kChildDataFiles) {
        if (!rule.kind.empty()) {
            if (!kinds) kinds = readKinds(folder);
            if (!inPlay(*kinds, rule)) continue;
            startKindFile(folder, step, rule);
        }
        bool restarted = false;
        if (auto mended = repairDataFile(folder, step, rule, now, nullptr, &restarted)) {
            if (restarted) told.teacher.push_back(*mended);
            (rule.optional ? told.teacher : told.window).push_back(std::move(*mended));
        }
    }
    tellTeacher(folder, &step, told, now);
    return told.window;
}

SaveOutcome saveGameEnd(ChildFolder& folder, const GameEnd& game, const std::tm& now) {
    SaveOutcome out;
    Losses losses;
    Told told;
    std::optional<StepLock> step;
    // Every part of this game, so that a failure outside any part still names them.
    std::vector<std::string_view> parts{kScoresPart};
    // A kind's score file is this game's only where it has steps for it.
    const auto played = [&](const DataFileRule& rule) {
        return rule.kind.empty() || stepsFor(game, rule);
    };
    for (const auto& rule : kChildDataFiles)
        if (!rule.kind.empty() && played(rule)) parts.push_back(rule.part);
    std::vector<std::pair<const LogRule*, std::string>> texts;
    texts.emplace_back(&kResultsLog, game.resultsLine + std::string(kResultsLog.lineEnd));
    if (!game.answers.empty()) {
        std::string lines;
        for (const auto& record : game.answers)
            lines.append(answerLine(record)).append(kAnswerLog.lineEnd);
        texts.emplace_back(&kAnswerLog, std::move(lines));
    }
    if (game.record)
        texts.emplace_back(&kGameLog, gameRecordLine(*game.record).append(kGameLog.lineEnd));
    for (const auto& [rule, text] : texts)
        parts.push_back(rule->part);
    bool applied = false;
    try {
        if (auto moved = folder.followPath(); !moved.empty())
            told.window.push_back(std::move(moved));
        step.emplace(folder.step());
        completeLeftBehind(folder, *step, now, told);
        for (const auto& rule : kChildDataFiles) {
            // A kind's file the game began with is mended even without steps:
            // gone now, it would start from 0 quietly at the next game.
            if (!played(rule) && startOf(game.start, rule.name) == nullptr) continue;
            try {
                const StartTable* start = startOf(game.start, rule.name);
                startKindFile(folder, *step, rule, start);
                bool restarted = false;
                if (auto mended = repairDataFile(folder, *step, rule, now, start, &restarted)) {
                    if (restarted) told.teacher.push_back(*mended);
                    (rule.optional ? told.teacher : told.window).push_back(std::move(*mended));
                }
            } catch (...) {
                // Settings that cannot be mended cost this game nothing.
                if (rule.optional)
                    told.teacher.push_back(reasonOf(std::current_exception()));
                else if (rule.scores && played(rule))
                    losses.add(rule.part, reasonOf(std::current_exception()));
                else
                    told.window.push_back(reasonOf(std::current_exception()));
            }
        }

        JournalEntry entry;
        for (const auto& rule : kChildDataFiles) {
            if (!rule.scores || !played(rule) || losses.lost(rule.part)) continue;
            std::vector<ScoreStep> steps;
            for (const auto& s : game.steps)
                if (s.file == rule.name) steps.push_back({rule.name, s.line, s.change});
            losses.attempt(rule.part, [&] {
                const ChildFolder::Entry read = folder.readEntry(rule.name);
                const auto why = read.error != 0 ? std::optional(readProblem(read.error))
                                                 : formatDamage(rule, read.bytes);
                if (why) throw Error(damageSentence(folder, rule, *why));
                entry.scores.push_back({rule.name, checksum(read.bytes),
                                        checksum(applySteps(read.bytes, steps)), steps});
            });
        }
        for (const auto& [rule, text] : texts)
            losses.attempt(rule->part, [&, rule = rule, &text = text] {
                const auto log = openLog(folder, *step, *rule, now, told.teacher);
                entry.appends.push_back({rule->name, log.end, log.lead, text});
            });

        // In the journal first; where it cannot be written, the game is
        // saved all the same, only no longer safe from a kill in between.
        Journal journal(folder);
        bool journaled = false;
        try {
            // Another window's entry is there only where the step lock
            // failed: this game is then saved without one.
            journaled = journal.write(entry);
        } catch (const Error&) {
        }
        reachSavePoint(SavePoint::JournalWritten, "");
        const Applied done = applyEntry(folder, *step, entry, journaled ? &journal : nullptr, false,
                                        now, told, losses, game.start);
        applied = true;
        for (std::size_t i = 0; i < entry.appends.size(); ++i)
            if (entry.appends[i].log == kAnswerLog.name) out.answersFrom = done.begins[i];
        if (out.answersFrom) {
            try {
                saveFactCache(folder, *step, *out.answersFrom, now);
            } catch (...) {
                // Only a shortcut: the next reading reads the log.
            }
        }
        reachSavePoint(SavePoint::Applied, "");
        journal.remove();
        out.verified = done.verified && !losses.any();
        // Last: a kill before it loses nothing, as the answers just appended
        // raise the path again at the next start.
        if (game.raisePath) try {
                if (const auto path = readPath(folder); path && path->follows) {
                    const PathRecord raised = game.raisePath(folder, *path);
                    if (raised != *path) savePath(folder, *step, raised);
                    out.path = raised;
                }
            } catch (...) {
                told.window.push_back(reasonOf(std::current_exception()));
            }
    } catch (...) {
        // Outside any part: what was not applied is lost, and why.
        const std::string reason = reasonOf(std::current_exception());
        if (!applied)
            for (std::string_view part : parts)
                losses.add(part, reason);
        out.verified = false;
    }
    if (game.answers.empty() && !losses.lost(kAnswerLog.part)) {
        // No line of this game: its answers begin where the log ends.
        struct stat st {};
        const std::string name(kAnswerLog.name);
        out.answersFrom = ::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                              ? static_cast<std::uint64_t>(st.st_size)
                              : 0;
    }
    tellTeacher(folder, step ? &*step : nullptr, told, now);
    out.problem = joined(told.window, losses.text("dieses Spiels", parts));
    return out;
}

bool saveMeasuredPace(const ChildFolder& folder, const Pace& measured) {
    const StepLock step = folder.step();
    const DataFileRule& rule = *dataFileRule(kPaceFile);
    const ChildFolder::Entry read = folder.readEntry(kPaceFile);
    const auto now = read.error == 0 ? parsePace(read.bytes) : std::nullopt;
    // The teacher may have fixed the time or switched it off meanwhile.
    if (!now || now->mode != Pace::Mode::Measure) return false;
    Pace pace = measured;
    pace.mode = Pace::Mode::Measure;
    return saveDataFile(folder, step, rule, paceText(pace), &read);
}

void saveChildPace(const ChildFolder& folder, const std::optional<Pace>& pace) {
    saveChildPace(folder, folder.step(), pace);
}

void saveChildPace(const ChildFolder& folder, const StepLock& step,
                   const std::optional<Pace>& pace) {
    if (pace) {
        saveDataFile(folder, step, *dataFileRule(kPaceFile), paceText(*pace));
        return;
    }
    // The good copy goes first: mending brings a missing file back from it.
    for (const std::string& name : {goodCopyOf(kPaceFile), std::string(kPaceFile)})
        if (::unlinkat(folder.fd(), name.c_str(), 0) != 0 && errno != ENOENT)
            folder.fail("löschen", name, errno);
}

} // namespace kalumo
