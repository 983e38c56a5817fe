// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "journal.h"

#include "atomicwrite.h"
#include "errors.h"
#include "giving.h"
#include "setaside.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>

namespace kalumo {

namespace {

constexpr std::string_view kFirstLine = "kalumo-journal 1";
// Far more steps than any game makes; a bound for what a pupil may plant.
constexpr std::uint64_t kMaxSteps = 100000;

std::string hex(std::uint64_t value) {
    char text[17];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    return std::string(text, end);
}

// Reads an entry front to back; every step checks what it may take.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::string_view> line() {
        const auto end = bytes_.find('\n', at_);
        if (end == std::string_view::npos) return std::nullopt;
        const auto text = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        return text;
    }
    std::optional<std::string_view> take(std::uint64_t size) {
        if (size > bytes_.size() - at_) return std::nullopt;
        const auto text = bytes_.substr(at_, size);
        at_ += size;
        return text;
    }
    std::size_t at() const { return at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const auto blank = line.find(' ');
        out.push_back(line.substr(0, blank));
        if (blank == std::string_view::npos) break;
        line.remove_prefix(blank + 1);
    }
    return out;
}

std::optional<std::uint64_t> number(std::string_view text, int base = 10) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<JournalEntry::Scores> scoresFrom(const std::vector<std::string_view>& head,
                                               std::string_view stepLine) {
    const DataFileRule* rule = head.size() == 5 ? dataFileRule(head[1]) : nullptr;
    const auto before = head.size() == 5 ? number(head[2], 16) : std::nullopt;
    const auto after = head.size() == 5 ? number(head[3], 16) : std::nullopt;
    const auto count = head.size() == 5 ? number(head[4]) : std::nullopt;
    if (rule == nullptr || !rule->scores || !before || !after || !count || *count > kMaxSteps)
        return std::nullopt;
    JournalEntry::Scores scores{rule->name, *before, *after, {}};
    const auto steps = stepLine.empty() ? std::vector<std::string_view>() : words(stepLine);
    if (steps.size() != *count) return std::nullopt;
    for (std::string_view step : steps) {
        if (step.size() < 2 || (step.back() != '+' && step.back() != '-')) return std::nullopt;
        const auto line = number(step.substr(0, step.size() - 1));
        if (!line || *line >= rule->lines) return std::nullopt;
        scores.steps.push_back({rule->name, static_cast<int>(*line), step.back() == '+' ? 1 : -1});
    }
    return scores;
}

} // namespace

std::uint64_t checksum(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string encodeEntry(const JournalEntry& entry) {
    std::string out(kFirstLine);
    out += "\n";
    for (const auto& s : entry.scores) {
        out.append("punkte ").append(s.file).append(" ").append(hex(s.before)).append(" ");
        out.append(hex(s.after)).append(" ").append(std::to_string(s.steps.size())).append("\n");
        for (std::size_t i = 0; i < s.steps.size(); ++i)
            out.append(i == 0 ? "" : " ")
                .append(std::to_string(s.steps[i].line))
                .append(s.steps[i].change > 0 ? "+" : "-");
        out += "\n";
    }
    for (const auto& a : entry.appends) {
        out.append("anhang ").append(a.log).append(" ").append(std::to_string(a.at)).append(" ");
        out.append(std::to_string(a.lead.size())).append(" ");
        out.append(std::to_string(a.lines.size())).append("\n");
        out.append(a.lead).append(a.lines).append("\n");
    }
    const std::uint64_t sum = checksum(out);
    out.append("ende ").append(hex(sum)).append("\n");
    return out;
}

std::optional<JournalEntry> decodeEntry(std::string_view bytes) {
    Reader in(bytes);
    if (in.line() != kFirstLine) return std::nullopt;
    JournalEntry entry;
    for (;;) {
        const std::size_t start = in.at();
        const auto line = in.line();
        if (!line) return std::nullopt;
        const auto head = words(*line);
        if (head.size() == 2 && head[0] == "ende")
            return number(head[1], 16) == checksum(bytes.substr(0, start)) &&
                           in.at() == bytes.size()
                       ? std::optional(entry)
                       : std::nullopt;
        if (!head.empty() && head[0] == "punkte") {
            const auto steps = in.line();
            auto scores = steps ? scoresFrom(head, *steps) : std::nullopt;
            if (!scores) return std::nullopt;
            entry.scores.push_back(std::move(*scores));
            continue;
        }
        const LogRule* rule = head.size() == 5 && head[0] == "anhang" ? logRule(head[1]) : nullptr;
        const auto at = rule ? number(head[2]) : std::nullopt;
        const auto lead = rule ? number(head[3]) : std::nullopt;
        const auto size = rule ? number(head[4]) : std::nullopt;
        if (!at || !lead || !size) return std::nullopt;
        const auto leadBytes = in.take(*lead);
        const auto lines = leadBytes ? in.take(*size) : std::nullopt;
        if (!lines || in.take(1) != "\n") return std::nullopt;
        entry.appends.push_back({rule->name, *at, std::string(*leadBytes), std::string(*lines)});
    }
}

bool Journal::write(const JournalEntry& entry) {
    const int dir = folder_.fd();
    const std::string name(kJournalFile);
    // Named as a save's temporary file, so that one a kill left is cleared as
    // theirs are; never over another entry. The entry is there, flushed with
    // its folder, before anything it describes happens.
    AtomicWrite how;
    how.commit = Commit::CreateOnly;
    how.createMode = folder_.newFileMode();
    how.mode = how.createMode;
    how.removeStale = true;
    struct stat st {};
    if (const auto failure = writeAtomic(dir, name, encodeEntry(entry), how, &st)) {
        if (failure->error == EEXIST) return false;
        folder_.fail("schreiben", name, failure->error);
    }
    mine_ = st;
    have_ = true;
    return true;
}

void Journal::rewrite(const JournalEntry& entry) {
    if (!have_) return;
    const std::string name(kJournalFile);
    SaveIn how;
    how.newMode = folder_.newFileMode();
    how.noFollow = true;
    how.stillSame = [&] {
        struct stat now {};
        return ::fstatat(folder_.fd(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
               sameEntry(now, mine_);
    };
    if (saveIn(folder_.fd(), name, encodeEntry(entry), how)) return;
    struct stat now {};
    if (::fstatat(folder_.fd(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) mine_ = now;
}

Journal::Found Journal::find() {
    Found found;
    const ChildFolder::Entry e = folder_.readEntry(kJournalFile);
    if (!e.present) return found;
    mine_ = e.st;
    have_ = true;
    if (e.error == 0) found.entry = decodeEntry(e.bytes);
    found.damaged = !found.entry;
    return found;
}

std::string Journal::setAsideDamaged(const std::tm& now) {
    const std::string name(kJournalFile);
    const auto moved = kalumo::setAsideDamaged(folder_.fd(), name, mine_, now);
    have_ = false;
    if (moved.outcome != SetAside::Outcome::Moved) return "";
    return "Ein unterbrochenes Speichern („" + folder_.shown(name) +
           "“) war beschädigt. Kalumo hat es als „" + moved.as +
           "“ beiseitegelegt; einem Spiel fehlt deshalb vielleicht ein Teil.";
}

void Journal::remove() {
    if (!have_) return;
    have_ = false;
    const std::string name(kJournalFile);
    struct stat now {};
    if (::fstatat(folder_.fd(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameEntry(now, mine_) && ::unlinkat(folder_.fd(), name.c_str(), 0) == 0)
        ::fsync(folder_.fd());
}

} // namespace kalumo
