// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "pathfile.h"

#include "childfolder.h"
#include "folderfiles.h"
#include "linefile.h"
#include "pace.h"

#include <cerrno>

namespace kalumo {

namespace {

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

// A decimal from `low` to `high` as written: no sign, no leading zero.
std::optional<int> numberOf(std::string_view word, int low, int high) {
    if (word.empty() || word.size() > 3 || (word.size() > 1 && word[0] == '0'))
        return std::nullopt;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string onLine(std::size_t line) {
    return "Zeile " + std::to_string(line + 1);
}

std::string quoted(std::string_view text) {
    return std::string("„").append(text).append("“");
}

// Only the file's own words are shown: anything else may be a pupil's plant.
std::string expected(std::size_t line, std::string_view word) {
    return onLine(line) + " beginnt nicht mit " + quoted(word);
}

} // namespace

PathRecord startingPath(int start, int last) {
    PathRecord path;
    path.start = start;
    path.last = last;
    return path;
}

std::string pathBytes(const PathRecord& path) {
    std::vector<std::string> lines{std::string("lernweg ") + (path.follows ? "ja" : "nein"),
                                   "ab " + std::to_string(path.start),
                                   "bis " + std::to_string(path.last)};
    for (std::size_t i = 0; i < path.reached.size(); ++i)
        lines.push_back("stufe " + std::to_string(i + 1) + " " + dayText(path.reached[i]));
    std::string divisions;
    for (int line = 0; line < kFacts; ++line)
        if (path.divisions[static_cast<std::size_t>(line)])
            divisions.append(" ").append(std::to_string(line));
    if (!divisions.empty()) lines.push_back("geteilt" + divisions);
    return joinLines(lines);
}

PathRead parsePath(std::string_view bytes) {
    if (bytes.size() > kPathFileLimit) return {std::nullopt, "ist viel zu groß"};
    if (bytes.find('\0') != std::string_view::npos) return {std::nullopt, "enthält ein Nullbyte"};
    const std::vector<std::string> lines = splitLines(bytes);
    if (lines.empty()) return {std::nullopt, "ist leer"};
    PathRecord path;
    std::size_t i = 0;
    const auto words = [&](std::size_t at) { return wordsOf(lines[at]); };
    for (; i < lines.size(); ++i)
        if (words(i).empty()) return {std::nullopt, onLine(i) + " ist leer"};
    if (lines.size() < 3) return {std::nullopt, "hat nur " + std::to_string(lines.size()) + " von 3 Zeilen"};

    auto w = words(0);
    if (w[0] != "lernweg") return {std::nullopt, expected(0, "lernweg")};
    if (w.size() != 2 || (w[1] != "ja" && w[1] != "nein"))
        return {std::nullopt, "Zeile 1 sagt nicht „ja“ oder „nein“"};
    path.follows = w[1] == "ja";
    w = words(1);
    const auto start = w.size() == 2 && w[0] == "ab" ? numberOf(w[1], 1, kStages) : std::nullopt;
    if (!start) return {std::nullopt, "Zeile 2 nennt keine Stufe von 1 bis 5 nach „ab“"};
    path.start = *start;
    w = words(2);
    const auto last = w.size() == 2 && w[0] == "bis" ? numberOf(w[1], 1, kStages) : std::nullopt;
    if (!last) return {std::nullopt, "Zeile 3 nennt keine Stufe von 1 bis 5 nach „bis“"};
    if (*last < path.start) return {std::nullopt, "Zeile 3 endet vor der Stufe, bei der der Weg beginnt"};
    path.last = *last;

    i = 3;
    for (; i < lines.size(); ++i) {
        w = words(i);
        if (w[0] != "stufe") break;
        const int stage = path.stagesReached() + 1;
        if (stage > kStages) return {std::nullopt, onLine(i) + " nennt mehr als 5 Stufen"};
        if (w.size() != 3 || numberOf(w[1], 1, kStages) != stage)
            return {std::nullopt, onLine(i) + " nennt nicht die Stufe " + std::to_string(stage) +
                                      " mit ihrem Tag"};
        const auto day = dayFromText(w[2]);
        if (!day) return {std::nullopt, onLine(i) + " nennt keinen Tag (JJJJ-MM-TT)"};
        if (!path.reached.empty() && *day < path.reached.back())
            return {std::nullopt, onLine(i) + " liegt vor der Stufe davor"};
        path.reached.push_back(*day);
    }
    if (i < lines.size()) {
        w = words(i);
        if (w[0] != "geteilt" || w.size() < 2)
            return {std::nullopt, expected(i, path.reached.size() < kStages ? "stufe" : "geteilt")};
        int previous = -1;
        for (std::size_t k = 1; k < w.size(); ++k) {
            const auto line = numberOf(w[k], 0, kFacts - 1);
            if (!line || *line <= previous)
                return {std::nullopt, onLine(i) + " nennt die Geteiltaufgaben nicht als "
                                                  "aufsteigende Zeilen von 0 bis 99"};
            path.divisions[static_cast<std::size_t>(*line)] = true;
            previous = *line;
        }
        ++i;
    }
    if (i < lines.size()) return {std::nullopt, onLine(i) + " ist zu viel"};
    return {path, ""};
}

std::optional<std::string> pathFileProblem(std::string_view bytes) {
    PathRead read = parsePath(bytes);
    if (read.path) return std::nullopt;
    return std::move(read.damage);
}

std::string startingPathBytes() {
    return pathBytes(startingPath());
}

std::optional<PathRecord> readPath(const ChildFolder& folder) {
    const ReadResult read = folder.read(kPathFile, kPathFileLimit + 1);
    if (read.error != 0) return std::nullopt;
    return parsePath(read.bytes).path;
}

void savePath(const ChildFolder& folder, const StepLock& step, const PathRecord& path) {
    saveDataFile(folder, step, *dataFileRule(kPathFile), pathBytes(path));
}

void savePath(const ChildFolder& folder, const PathRecord& path) {
    savePath(folder, folder.step(), path);
}

} // namespace kalumo
