// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "kindsfile.h"

#include "childfolder.h"
#include "encoding.h"
#include "errors.h"
#include "folderfiles.h"
#include "linefile.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace kalumo {

namespace {

constexpr std::string_view kTitle = "Die Aufgabendatei";
constexpr std::size_t kShownLetters = 20;

std::string quoted(std::string_view text) {
    return std::string("„").append(text).append("“");
}

// A word a pupil may have planted, as a sentence can show it: no control
// characters, and not so long that the sentence is lost behind it.
std::string shownWord(std::string_view bytes) {
    const std::string text = cp1252ToUtf8(bytes);
    std::string shown;
    std::size_t letters = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (letters == kShownLetters) return quoted(shown.append("…"));
        const auto c = decodeUtf8(text, i);
        const std::size_t length = c ? c->length : 1;
        if (!c || c->codePoint < 0x20 || (c->codePoint >= 0x7F && c->codePoint < 0xA0))
            shown += '?';
        else
            shown.append(text, i, length);
        i += length;
        ++letters;
    }
    return quoted(shown);
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        const std::size_t end = line.find_first_of(" \t", i);
        words.push_back(line.substr(i, end == std::string_view::npos ? line.size() - i : end - i));
        i = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

// "1" to "10" as written, nothing else: no sign, no leading zero, no hex.
std::optional<int> rowOf(std::string_view word) {
    if (word == "10") return 10;
    if (word.size() == 1 && word[0] >= '1' && word[0] <= '9') return word[0] - '0';
    return std::nullopt;
}

std::optional<Kind> kindOf(std::string_view word) {
    for (Kind kind : kKinds)
        if (kindWord(kind) == word) return kind;
    return std::nullopt;
}

std::string onLine(std::size_t line) {
    return "Zeile " + std::to_string(line + 1);
}

} // namespace

std::string_view kindWord(Kind kind) {
    switch (kind) {
    case Kind::Times:
        return "mal";
    case Kind::Division:
        return "geteilt";
    case Kind::Zero:
        break;
    }
    return "null";
}

std::string_view kindTitle(Kind kind) {
    switch (kind) {
    case Kind::Times:
        return "Malaufgaben";
    case Kind::Division:
        return "Geteiltaufgaben";
    case Kind::Zero:
        break;
    }
    return "Aufgaben mit 0";
}

std::string kindsBytes(const KindsChosen& kinds) {
    if (!kinds.any()) throw Error("Bitte mindestens eine Aufgabenart ankreuzen.");
    if (kinds.division && kinds.divisionRows && !kinds.divisionRows->any())
        throw Error("Bitte für die Geteiltaufgaben mindestens eine Reihe ankreuzen.");
    std::vector<std::string> lines;
    for (Kind kind : kKinds) {
        if (!kinds.has(kind)) continue;
        std::string line(kindWord(kind));
        if (kind == Kind::Division && kinds.divisionRows)
            for (int row = 1; row <= 10; ++row)
                if ((*kinds.divisionRows)[row]) line.append(" ").append(std::to_string(row));
        lines.push_back(std::move(line));
    }
    return joinLines(lines);
}

KindsRead parseKinds(std::string_view bytes) {
    if (bytes.size() > kKindsFileLimit) return {std::nullopt, "ist viel zu groß"};
    // splitLines would end the file at a NUL; here it is a plant, not an end.
    if (bytes.find('\0') != std::string_view::npos) return {std::nullopt, "enthält ein Nullbyte"};
    const std::vector<std::string> lines = splitLines(bytes);
    if (lines.empty()) return {std::nullopt, "ist leer"};
    KindsChosen kinds;
    kinds.times = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto words = wordsOf(lines[i]);
        if (words.empty()) return {std::nullopt, onLine(i) + " ist leer"};
        const auto kind = kindOf(words[0]);
        if (!kind)
            return {std::nullopt, onLine(i) + ": " + shownWord(words[0]) +
                                      " ist keine Aufgabenart (erlaubt sind „mal“, "
                                      "„geteilt“ und „null“)"};
        if (kinds.has(*kind))
            return {std::nullopt,
                    onLine(i) + " nennt " + quoted(kindWord(*kind)) + " ein zweites Mal"};
        if (*kind != Kind::Division && words.size() > 1)
            return {std::nullopt, onLine(i) + ": nach " + quoted(kindWord(*kind)) + " steht noch " +
                                      shownWord(words[1])};
        if (*kind == Kind::Times) kinds.times = true;
        if (*kind == Kind::Zero) kinds.zero = true;
        if (*kind != Kind::Division) continue;
        kinds.division = true;
        if (words.size() == 1) continue;
        RowFlags rows;
        for (std::size_t w = 1; w < words.size(); ++w) {
            const auto row = rowOf(words[w]);
            if (!row)
                return {std::nullopt,
                        onLine(i) + ": " + shownWord(words[w]) + " ist keine Reihe von 1 bis 10"};
            if (rows[*row])
                return {std::nullopt,
                        onLine(i) + " nennt die Reihe " + std::to_string(*row) + " zweimal"};
            rows.set(*row, true);
        }
        kinds.divisionRows = rows;
    }
    return {kinds, ""};
}

KindsRead readKinds(const ChildFolder& folder) {
    const ReadResult read = folder.read(kKindsFile, kKindsFileLimit + 1);
    if (read.error == ENOENT) return {KindsChosen{}, ""};
    if (read.error != 0) return {std::nullopt, readProblem(read.error)};
    return parseKinds(read.bytes);
}

void saveKinds(const ChildFolder& folder, const KindsChosen& kinds) {
    kindsBytes(kinds); // refused before the step is taken
    saveKinds(folder, folder.step(), kinds);
}

void saveKinds(const ChildFolder& folder, const StepLock& step, const KindsChosen& kinds) {
    const std::string bytes = kindsBytes(kinds);
    if (kinds.times && !kinds.division && !kinds.zero) {
        // The good copy goes first: mending brings a missing file back from it.
        for (const std::string& name : {goodCopyOf(kKindsFile), std::string(kKindsFile)})
            if (::unlinkat(folder.fd(), name.c_str(), 0) != 0 && errno != ENOENT)
                folder.fail("löschen", name, errno);
        return;
    }
    for (Kind kind : kKinds) {
        const DataFileRule& rule = scoreRule(kind);
        if (!kinds.has(kind) || rule.kind.empty() || folder.readEntry(rule.name).present) continue;
        saveDataFile(folder, step, rule, startingScores(kind));
    }
    saveDataFile(folder, step, *dataFileRule(kKindsFile), bytes);
}

bool inPlay(const KindsRead& read, const DataFileRule& rule) {
    if (rule.kind.empty()) return true;
    if (!read.kinds) return false;
    for (Kind kind : kKinds)
        if (kindWord(kind) == rule.kind) return read.kinds->has(kind);
    return false;
}

std::optional<std::string> kindsFileProblem(std::string_view bytes) {
    KindsRead read = parseKinds(bytes);
    if (read.kinds) return std::nullopt;
    return std::move(read.damage);
}

std::string startingDivisionScores() {
    return startingScores(Kind::Division);
}

std::string startingZeroScores() {
    return startingScores(Kind::Zero);
}

std::string kindsDamageSentence(const ChildFolder& folder, const std::string& why) {
    return std::string(kTitle) + " " + quoted(folder.shown(kKindsFile)) + " " + why + ".";
}

const DataFileRule& scoreRule(Kind kind) {
    switch (kind) {
    case Kind::Times:
        return *dataFileRule(kScoreFile);
    case Kind::Division:
        return *dataFileRule(kDivisionScoreFile);
    case Kind::Zero:
        break;
    }
    return *dataFileRule(kZeroScoreFile);
}

std::string startingScores(Kind kind) {
    return joinLines(std::vector<std::string>(static_cast<std::size_t>(factCount(kind)), "0"));
}

std::optional<RowFlags> ownDivisionRows(const RowFlags& division, const RowFlags& times) {
    if (division == times) return std::nullopt;
    return division;
}

} // namespace kalumo
