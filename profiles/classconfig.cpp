// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "classconfig.h"

#include "encoding.h"
#include "errors.h"
#include "homes.h"
#include "linefile.h"
#include "shown.h"
#include "sysfiles.h"

#include <algorithm>
#include <condition_variable>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kalumo::profiles {

namespace {

constexpr std::size_t kConfigLimit = 64 * 1024;
constexpr std::string_view kKeys[] = {"klassenordner", "klasse", "eigener-ordner",
                                      "schueler-gruppe", "klassen-homes"};

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string defaultProbe(const std::string& folder, const std::string& from) {
    const std::string named =
        "Der Klassenordner „" + shownValue(folder) + "“ " + (from.empty() ? "" : "(" + from + ") ");
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return named + "ist nicht erreichbar (" + systemReason(errno) +
               "). Bitte prüfen, ob das Netzlaufwerk verbunden ist und der Pfad stimmt.";
    if (!S_ISDIR(st.st_mode)) return named + "ist kein Ordner. Bitte den Pfad prüfen.";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr || ::access(folder.c_str(), R_OK | X_OK) != 0) {
        const int error = errno;
        if (dir != nullptr) ::closedir(dir);
        return named + "kann nicht gelesen werden (" + systemReason(error) +
               "). Bitte prüfen, ob dieses Benutzerkonto zur Gruppe der Klasse gehört.";
    }
    ::closedir(dir);
    return "";
}

} // namespace

std::optional<ConfigValues> readConfig(const std::string& file) {
    if (file.empty() || !pathExists(file)) return std::nullopt;
    const ReadResult read = tryReadBytes(file, Reach::FollowLinks, kConfigLimit + 1);
    if (read.error != 0)
        throw Error("Kalumo kann die Einstellungsdatei „" + file + "“ nicht lesen (" +
                    systemReason(read.error) + ").");
    if (read.bytes.size() > kConfigLimit)
        throw Error("Die Einstellungsdatei „" + file + "“ ist zu groß.");
    return parseConfig(read.bytes, file);
}

ConfigValues parseConfig(std::string_view text, const std::string& file) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a byte-order mark
    const std::string broken = "Die Einstellungsdatei „" + shownValue(file) + "“ ist fehlerhaft: ";
    if (!isValidUtf8(text)) throw Error(broken + "sie ist nicht in UTF-8 geschrieben.");
    ConfigValues values;
    values.file = file;
    // The line each known key was first written on. A second line would
    // decide silently which one holds; an empty value would silently mean
    // "not set", and a classroom computer keep its scores locally.
    std::map<std::string, int, std::less<>> seen;
    int number = 0;
    forEachLine(text, [&](std::string_view line) {
        ++number;
        const std::string where = "Zeile " + std::to_string(number);
        line = trimmed(line);
        if (line.empty() || line.front() == '#') return;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            throw Error(broken + where + " hat nicht die Form schlüssel=wert.");
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string value(trimmed(line.substr(equals + 1)));
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
            throw Error(broken + where + ": unbekannter Schlüssel „" + shownValue(key) +
                        "“ (bekannt sind klassenordner, klasse, eigener-ordner, "
                        "schueler-gruppe und klassen-homes).");
        if (value.empty())
            throw Error(broken + where + ": „" + std::string(key) +
                        "“ hat keinen Wert. Bitte den Wert eintragen oder die Zeile löschen.");
        if (const auto [first, isNew] = seen.emplace(std::string(key), number); !isNew)
            throw Error(broken + where + ": „" + std::string(key) + "“ steht schon in Zeile " +
                        std::to_string(first->second) +
                        ". Bitte nur eine der beiden Zeilen stehen lassen.");
        // Quotes would be part of the path or the name, and "muss ein
        // absoluter Pfad sein" would not say why.
        if (inQuotes(value))
            throw Error(broken + where + ": der Wert von „" + std::string(key) +
                        "“ steht in Anführungszeichen, die Kalumo als Teil des Werts läse. Bitte "
                        "ohne Anführungszeichen schreiben: " +
                        std::string(key) + "=" + shownValue(withoutQuotes(value)));
        values.lineOf.emplace(std::string(key), number);
        if (key == "klassenordner") {
            if (value.front() != '/')
                throw Error(broken + where + ": der Klassenordner muss ein absoluter Pfad sein.");
            values.klassenordner = value;
        } else if (key == "klasse") {
            values.klasse = value;
        } else if (key == "eigener-ordner") {
            if (const auto problem = ownFolderProblem(value); !problem.empty())
                throw Error(broken + where + ": " + problem);
            values.eigenerOrdner = value;
        } else if (key == "schueler-gruppe") {
            if (value.find_first_of(" \t/:") != std::string::npos)
                throw Error(broken + where + ": „" + shownValue(value) + "“ ist kein Gruppenname.");
            values.schuelerGruppe = value;
        } else if (key == "klassen-homes") {
            if (value.front() != '/')
                throw Error(broken + where +
                            ": der Ordner mit den persönlichen Ordnern der Klasse muss ein "
                            "absoluter Pfad sein.");
            values.klassenHomes = value;
        }
    });
    return values;
}

std::optional<ClassFolder> findClassFolder(const std::string& commandLine,
                                           const ConfigFiles& files) {
    // Both files are read, so that a broken one is told even when the other
    // decides.
    const auto system = readConfig(files.system);
    const auto user = readConfig(files.user);
    if (!commandLine.empty()) return ClassFolder{commandLine, "", "--children-folder"};
    for (const auto& values : {system, user})
        if (values && !values->klassenordner.empty())
            return ClassFolder{values->klassenordner, values->klasse,
                               values->origin("klassenordner")};
    return std::nullopt;
}

std::string ConfigValues::origin(std::string_view key) const {
    const auto line = lineOf.find(key);
    return confOrigin(key, file, line == lineOf.end() ? 0 : line->second);
}

std::string answerWithin(std::chrono::milliseconds timeout, std::function<std::string()> work,
                         const std::string& silence) {
    // Shared with the worker, which may outlive this call on a hung mount.
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<std::string> answer;
    };
    auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, work = std::move(work)] {
        std::string answer = work();
        const std::lock_guard lock(outcome->mutex);
        outcome->answer = std::move(answer);
        outcome->done.notify_all();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    if (!outcome->done.wait_for(lock, timeout, [&] { return outcome->answer.has_value(); }))
        return silence;
    return *outcome->answer;
}

std::string classFolderProblem(const std::string& folder, std::chrono::milliseconds timeout,
                               FolderProbe probe, const std::string& from) {
    if (!probe) probe = [from](const std::string& f) { return defaultProbe(f, from); };
    return answerWithin(
        timeout, [folder, probe = std::move(probe)] { return probe(folder); },
        "Der Klassenordner „" + shownValue(folder) + "“ " +
            (from.empty() ? std::string() : "(" + from + ") ") +
            "antwortet nicht. Bitte prüfen, ob der Computer mit dem Schulserver verbunden "
            "ist, und Kalumo dann neu starten.");
}

} // namespace kalumo::profiles
