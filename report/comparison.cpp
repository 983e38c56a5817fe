// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "comparison.h"

#include "gamelog.h"
#include "linefile.h"
#include "logread.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace kalumo::report {

namespace {

// Lines of either log are short; a longer one is damage and is skipped whole.
constexpr std::size_t kMaxLine = 4096;

int wholePerMinute(const PlayedGame& game) {
    return game.length > 0 ? static_cast<int>(std::lround(game.right * 60.0 / game.length)) : 0;
}

// "2026-12-15T09:14:03" for a child's window's "15.12.2026" and "09:14:03",
// the time its game log gives the same game; "" for a date written
// otherwise (the program started in a folder writes the user's format).
std::string isoOf(const ResultsEntry& entry) {
    const std::string& d = entry.date;
    const std::string& t = entry.time;
    const auto digitsAt = [](const std::string& s, std::initializer_list<std::size_t> at) {
        for (std::size_t i : at)
            if (s[i] < '0' || s[i] > '9') return false;
        return true;
    };
    if (d.size() != 10 || d[2] != '.' || d[5] != '.' || !digitsAt(d, {0, 1, 3, 4, 6, 7, 8, 9}) ||
        t.size() != 8 || t[2] != ':' || t[5] != ':' || !digitsAt(t, {0, 1, 3, 4, 6, 7}))
        return "";
    std::string iso = d.substr(6, 4);
    iso.append("-").append(d.substr(3, 2)).append("-").append(d.substr(0, 2));
    iso.append("T").append(t);
    return iso;
}

struct Record {
    GameRecord game;
    bool matched = false;
};

// The same game in both logs has the same key: written in one step, at one time.
std::string keyOf(std::string_view iso, int seconds, int right, int wrong, int late) {
    std::string key(iso);
    for (int n : {seconds, right, wrong, late})
        key.append(";").append(std::to_string(n));
    return key;
}

// The game log's lines of one key, oldest first, and the first not yet
// named by a results line: each results line costs one look-up, however
// many lines a planted log repeats.
struct SameKey {
    std::vector<std::size_t> records;
    std::size_t next = 0;
};

} // namespace

void EarlierGames::add(const PlayedGame& game) {
    last_[game.calm] = game;
    rightOfLength_[game.calm][game.length] = game.right;
}

std::optional<PlayedGame> EarlierGames::last(bool calm, int length) const {
    const auto found = rightOfLength_[calm].find(length);
    if (found == rightOfLength_[calm].end()) return std::nullopt;
    return PlayedGame{length, found->second, calm};
}

std::string comparison(const EarlierGames& earlier, const PlayedGame& game) {
    constexpr std::string_view kLastTime = " als beim letzten Mal.";
    if (const auto same = earlier.last(game.calm, game.length)) {
        const int more = game.right - same->right;
        if (more == 0) return "Genauso viele wie beim letzten Mal.";
        if (more > 0) return std::to_string(more).append(" mehr").append(kLastTime);
        return std::string("Beim letzten Mal waren es ")
            .append(std::to_string(same->right))
            .append(".")
            .append(kAnyway);
    }
    if (const auto& other = earlier.last(game.calm)) {
        const int now = wholePerMinute(game);
        const int before = wholePerMinute(*other);
        std::string text = "Pro Minute " + std::to_string(now) + " richtige, ";
        if (now == before) return text.append("genauso viele wie beim letzten Mal.");
        if (now > before)
            return text.append(std::to_string(now - before)).append(" mehr").append(kLastTime);
        return text.append("beim letzten Mal ")
            .append(std::to_string(before))
            .append(".")
            .append(kAnyway);
    }
    if (!earlier.any()) return "Das war dein erstes Spiel.";
    return game.calm ? "Das war dein erstes ruhiges Spiel." : "Das war dein erstes Spiel mit Uhr.";
}

EarlierGames gamesBefore(const ChildFolder& folder, const ResultsEntry& game) {
    EarlierGames before;
    // The game log first, whole within its bound: a results line may name
    // any of its lines.
    std::vector<Record> records;
    std::unordered_map<std::string, SameKey> byKey;
    const LogReading recordsRead = readGameRecords(
        folder,
        [&](GameRecord&& record) {
            byKey[keyOf(record.when, record.seconds, record.right, record.wrong, record.late)]
                .records.push_back(records.size());
            records.push_back({std::move(record)});
        },
        before.skippedRecords);
    before.recordsCut = recordsRead.olderLeftOut;

    // Every game but the last one read so far, which may be this one.
    struct Seen {
        PlayedGame game;
        int wrong = 0;
        int late = 0;
        std::string date, time; // as the results line gives them; "" for a record alone
    };
    std::optional<Seen> last;
    const auto add = [&](Seen next) {
        if (last) before.add(last->game);
        last = std::move(next);
    };
    std::size_t unmatched = 0; // the game log's lines up to here not named by a results line
    const auto addRecordsBefore = [&](const std::string& iso) {
        for (; unmatched < records.size(); ++unmatched) {
            const GameRecord& r = records[unmatched].game;
            if (!iso.empty() && r.when >= iso) break;
            if (!records[unmatched].matched)
                add({{r.seconds, r.right, r.calm}, r.wrong, r.late, "", ""});
        }
    };
    const LogReading resultsRead = readLog(
        folder, kResultsFile, LineEnds::AsSaved, kMaxLine, kResultsLogBound, [&](const LogLine& l) {
            auto entry = l.tooLong || l.nul ? std::nullopt : parseResultsLine(l.text);
            if (!entry) {
                ++before.skippedResults;
                return;
            }
            const std::string iso = isoOf(*entry);
            bool calm = false;
            if (!iso.empty()) {
                const auto same =
                    byKey.find(keyOf(iso, entry->length, entry->right, entry->wrong, entry->slow));
                if (same != byKey.end() && same->second.next < same->second.records.size()) {
                    Record& record = records[same->second.records[same->second.next++]];
                    record.matched = true;
                    calm = record.game.calm;
                }
                // Games only the game log holds, from before this one.
                addRecordsBefore(iso);
            }
            add({{entry->length, entry->right, calm},
                 entry->wrong,
                 entry->slow,
                 std::move(entry->date),
                 std::move(entry->time)});
        });
    before.resultsCut = resultsRead.olderLeftOut;
    addRecordsBefore("");
    const bool isThisGame = last && last->game.length == game.length &&
                            last->game.right == game.right && last->wrong == game.wrong &&
                            last->late == game.slow &&
                            (game.date.empty() || last->date.empty() || last->date == game.date) &&
                            (game.time.empty() || last->time.empty() || last->time == game.time);
    if (last && !isThisGame) before.add(last->game);
    return before;
}

} // namespace kalumo::report
