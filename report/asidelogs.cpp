// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "asidelogs.h"

#include "childfolder.h"
#include "dates.h"
#include "fd.h"
#include "journal.h"
#include "logcopy.h"
#include "setaside.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unordered_set>

namespace kalumo::report {

namespace {

// Far more than a folder holds; the rest of a planted crowd is not looked at.
constexpr std::size_t kMaxEntries = 4096;
// Named one by one; beyond these, only counted.
constexpr std::size_t kNamedPerLog = 3;

struct AsideLog {
    const LogRule* rule;
    const char* what; // as a sentence names the file
};
const AsideLog kLogs[] = {{&kResultsLog, "das Spielprotokoll"},
                          {&kAnswerLog, "die Antwortzeiten"},
                          {&kGameLog, "die Eckdaten der Spiele"}};

std::vector<std::string> entriesOf(int dir) {
    std::vector<std::string> names;
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return names;
    DIR* entries = ::fdopendir(listed);
    if (entries == nullptr) {
        ::close(listed);
        return names;
    }
    for (std::size_t n = 0; n < kMaxEntries; ++n) {
        const dirent* entry = ::readdir(entries);
        if (entry == nullptr) break;
        names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    return names;
}

// "am 15.12.2026" from "…beschaedigt-2026-12-15-090000"; "" when the name
// holds no such date.
std::string dayOf(std::string_view stamp) {
    if (stamp.size() < 10 || stamp[4] != '-' || stamp[7] != '-') return "";
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (stamp[i] < '0' || stamp[i] > '9') return "";
    return " am " + germanDate(stamp.substr(0, 10));
}

// Why it was set aside, as far as the entry itself still tells.
std::string why(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "eine Verknüpfung war, keine Datei";
    if (!S_ISREG(st.st_mode)) return "keine gewöhnliche Datei war";
    if (st.st_nlink > 1) return "mit einer anderen Datei verknüpft war (ein harter Link)";
    if ((st.st_mode & 0222) == 0) return "schreibgeschützt war";
    return "nicht weitergeschrieben werden konnte";
}

std::string lines(long long n, const char* adjective = "") {
    return n == 1 ? "eine " + std::string(adjective) + "Zeile"
                  : std::to_string(n) + " " + adjective + "Zeilen";
}

// The valid lines of the log read now, to tell which of a set-aside one's
// stand in it.
std::unordered_set<std::uint64_t> linesNow(const ChildFolder& folder, const LogRule& rule,
                                           const std::tm& today) {
    std::unordered_set<std::uint64_t> seen;
    Fd fd(folder.open(rule.name, O_RDONLY));
    if (fd.get() < 0) return seen;
    const ValidLines now = validLinesIn(fd.get(), rule, today);
    std::string_view rest = now.text;
    while (!rest.empty()) {
        const auto end = rest.find(rule.lineEnd);
        seen.insert(checksum(rest.substr(0, end)));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + rule.lineEnd.size());
    }
    return seen;
}

std::string sentenceFor(const ChildFolder& folder, const AsideLog& log, const std::string& name,
                        const std::tm& today,
                        std::optional<std::unordered_set<std::uint64_t>>& now) {
    const std::string file(log.rule->name);
    struct stat st {};
    if (::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return "";
    std::string text =
        "„" + file + "“ (" + log.what + ") musste" +
        dayOf(std::string_view(name).substr(file.size() + kDamagedMark.size())) +
        " beiseitegelegt werden, weil die Datei " + why(st) + "; sie liegt als „" + name +
        "“ im Ordner des Kindes.";
    if (S_ISLNK(st.st_mode))
        return text + " Ihr Ziel liest der Bericht nicht: Es ist nicht die Datei des Kindes.";
    Fd fd(folder.open(name, O_RDONLY));
    if (fd.get() < 0) return text + " Der Bericht kann sie nicht lesen.";
    const ValidLines aside = validLinesIn(fd.get(), *log.rule, today);
    if (aside.error != 0) return text + " Der Bericht kann sie nicht lesen.";
    if (aside.count == 0) return text + " Sie enthält keine lesbare Zeile.";
    if (!now) now = linesNow(folder, *log.rule, today);
    long long counted = 0;
    std::string_view rest = aside.text;
    while (!rest.empty()) {
        const auto end = rest.find(log.rule->lineEnd);
        counted += now->count(checksum(rest.substr(0, end))) > 0;
        rest.remove_prefix(end == std::string_view::npos ? rest.size()
                                                         : end + log.rule->lineEnd.size());
    }
    const long long missing = aside.count - counted;
    text += " Sie enthält " + lines(aside.count, "lesbare ") +
            (aside.olderLeftOut ? " in ihrem neuesten Teil" : "") + ": ";
    if (missing == 0)
        text += aside.count == 1 ? "Sie steht auch in der neuen Datei und ist hier gezählt."
                                 : "Alle stehen auch in der neuen Datei und sind hier gezählt.";
    else if (counted == 0)
        text += aside.count == 1 ? "Sie fehlt in der neuen Datei und ist hier nicht gezählt."
                                 : "Sie fehlen in der neuen Datei und sind hier nicht gezählt.";
    else
        text += (counted == 1 ? std::string("Eine davon steht")
                              : std::to_string(counted) + " davon stehen") +
                " auch in der neuen Datei und " + (counted == 1 ? "ist" : "sind") +
                " hier gezählt, " + lines(missing) + " nicht.";
    return text;
}

} // namespace

std::vector<std::string> setAsideLogs(const ChildFolder& folder, const std::tm& today) {
    std::vector<std::string> sentences;
    const std::vector<std::string> names = entriesOf(folder.fd());
    for (const auto& log : kLogs) {
        const std::string prefix = std::string(log.rule->name).append(kDamagedMark);
        std::vector<std::string> aside;
        for (const auto& name : names)
            if (name.starts_with(prefix)) aside.push_back(name);
        // Newest first: the stamp sorts as the time does.
        std::sort(aside.rbegin(), aside.rend());
        std::optional<std::unordered_set<std::uint64_t>> now;
        for (std::size_t i = 0; i < aside.size() && i < kNamedPerLog; ++i)
            if (auto sentence = sentenceFor(folder, log, aside[i], today, now); !sentence.empty())
                sentences.push_back(std::move(sentence));
        if (aside.size() > kNamedPerLog)
            sentences.push_back("Dazu liegen " + std::to_string(aside.size() - kNamedPerLog) +
                                " ältere beiseitegelegte Fassungen von „" +
                                std::string(log.rule->name) + "“ im Ordner des Kindes.");
    }
    return sentences;
}

} // namespace kalumo::report
