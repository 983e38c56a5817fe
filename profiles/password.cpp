// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "password.h"

#include <algorithm>
#include <unistd.h>

#include "errors.h"
#include "linefile.h"
#include "sysfiles.h"

#include <sodium.h>
#include <sys/stat.h>

#include <stdexcept>

namespace kalumo::profiles {

namespace {

// Interactive limits: one check takes about a tenth of a second on a school
// computer, short enough to run on the window's thread.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

constexpr std::string_view kDigestPrefix = "kalumo-lehrer-passwort:";
constexpr std::string_view kHashPrefix = "$argon2id$";

void needSodium() {
    if (::sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

bool sameBytes(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string folderOf(const std::string& file) {
    return file.substr(0, file.find_last_of('/'));
}

// The hash a file holds, or the German reason why it holds none.
struct StoredHash {
    std::string hash;
    std::string problem;
};

StoredHash storedHash(const std::string& file, bool system) {
    const std::string advice =
        system ? " Die Schul-IT sollte die Rechte prüfen (Ordner 0755, Datei 0644) oder das "
                 "Passwort mit „sudo kalumo --set-password --system“ neu setzen."
               : " Wird die Datei gelöscht, gilt wieder das vorige Passwort.";
    const std::string start = "Das Lehrerpasswort kann nicht geprüft werden: ";
    const std::string end = " Bis dahin öffnet kein Passwort die Einstellungen." + advice;
    const ReadResult read = tryReadBytes(file, Reach::FollowLinks, 4096);
    if (read.error != 0)
        return {"", start + "Kalumo kann die Datei „" + file + "“ nicht lesen (" +
                        systemReason(read.error) + ")." + end};
    const auto lines = splitLines(read.bytes);
    // needs_rehash parses the whole string and answers -1 for one it cannot.
    if (lines.empty() || !lines.front().starts_with(kHashPrefix) ||
        lines.front().size() >= crypto_pwhash_STRBYTES ||
        ::crypto_pwhash_str_needs_rehash(lines.front().c_str(), kOpsLimit, kMemLimit) == -1)
        return {"", start + "die Datei „" + file + "“ enthält kein gültiges Passwort." + end};
    return {lines.front(), ""};
}

} // namespace

std::string defaultPasswordDigest(std::string_view password) {
    needSodium();
    std::string input(kDigestPrefix);
    input.append(password);
    unsigned char digest[crypto_hash_sha256_BYTES];
    ::crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(input.data()),
                         input.size());
    char hex[2 * sizeof digest + 1];
    ::sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    ::sodium_memzero(input.data(), input.size());
    return hex;
}

std::string hashPassword(std::string_view password) {
    needSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (::crypto_pwhash_str_alg(hash, password.data(), password.size(), kOpsLimit, kMemLimit,
                                crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Error("Kalumo hat nicht genug Speicher, um das Passwort zu sichern.");
    return hash;
}

TeacherPassword::TeacherPassword(PasswordFiles files, std::string defaultCheck)
    : files_(std::move(files)), defaultCheck_(std::move(defaultCheck)) {
    needSodium();
}

TeacherPassword::Decision TeacherPassword::decide() const {
    for (const bool system : {true, false}) {
        const std::string& file = system ? files_.system : files_.user;
        if (file.empty() || !pathExists(file)) continue;
        StoredHash stored = storedHash(file, system);
        return {{file, system, std::move(stored.problem)}, std::move(stored.hash)};
    }
    return {};
}

PasswordSource TeacherPassword::source() const {
    return decide().source;
}

bool TeacherPassword::matches(std::string_view typed) const {
    // The file is read once, so that what decides is what is checked.
    const Decision d = decide();
    if (d.source.file.empty()) return sameBytes(defaultPasswordDigest(typed), defaultCheck_);
    return d.source.problem.empty() &&
           ::crypto_pwhash_str_verify(d.hash.c_str(), typed.data(), typed.size()) == 0;
}

namespace {
std::size_t characters(std::string_view utf8) {
    // Continuation bytes start no character.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}
} // namespace

void TeacherPassword::checkChangeable(bool system) const {
    if (system) {
        // Said before any password is asked for: only the administrator can.
        const std::string& file = files_.system;
        std::string folder = folderOf(file);
        while (!folder.empty() && folder != "/" && !pathExists(folder))
            folder = folderOf(folder);
        const bool writable = pathExists(file) ? ::access(file.c_str(), W_OK) == 0 &&
                                                     ::access(folderOf(file).c_str(), W_OK) == 0
                                               : ::access(folder.c_str(), W_OK) == 0;
        if (!writable)
            throw Error("Das Passwort für alle Benutzerkonten (" + file +
                        ") kann nur die Administration ändern: bitte mit „sudo kalumo "
                        "--set-password --system“.");
    }
    const PasswordSource from = source();
    if (!system && from.system)
        throw Error("Das Passwort legt die Schule für diesen Computer fest (" + files_.system +
                    "). Die Administration ändert es mit „sudo kalumo --set-password --system“.");
    if (!from.problem.empty()) throw Error(from.problem);
}

void TeacherPassword::checkCurrent(std::string_view current, bool system) const {
    checkChangeable(system);
    if (!matches(current)) throw Error("Das bisherige Passwort stimmt nicht.");
}

void TeacherPassword::checkNew(std::string_view next) {
    if (next.empty()) throw Error("Das neue Passwort darf nicht leer sein.");
    if (characters(next) < kShortestPassword)
        throw Error("Das neue Passwort muss mindestens " + std::to_string(kShortestPassword) +
                    " Zeichen lang sein.");
}

std::string TeacherPassword::publishedFirstPassword() const {
    return sameBytes(defaultPasswordDigest(kPublishedPassword), defaultCheck_)
               ? std::string(kPublishedPassword)
               : "";
}

bool TeacherPassword::firstInForce() const {
    const Decision d = decide();
    if (d.source.file.empty()) return true;
    // A file set to the published password again keeps it in force; a build's
    // own first password is known only by its digest, which a file never holds.
    const std::string first = publishedFirstPassword();
    return d.source.problem.empty() && !first.empty() &&
           ::crypto_pwhash_str_verify(d.hash.c_str(), first.data(), first.size()) == 0;
}

void TeacherPassword::change(std::string_view current, std::string_view next,
                             std::string_view repeated, bool system) const {
    checkCurrent(current, system);
    checkNew(next);
    if (next != repeated) throw Error("Die beiden neuen Passwörter stimmen nicht überein.");

    const std::string& file = system ? files_.system : files_.user;
    if (file.empty())
        throw Error("Kalumo weiß nicht, wo das Passwort dieses Benutzerkontos liegt (die "
                    "Umgebungsvariable HOME ist nicht gesetzt).");
    const std::string folder = folderOf(file);
    if (system) {
        // Every account must be able to reach the file, whatever the
        // administrator's umask: a folder only root may search would lock
        // every teacher out.
        makeFolder(folder, 0755);
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 ||
            ((st.st_mode & 0755) != 0755 && ::chmod(folder.c_str(), st.st_mode | 0755) != 0))
            throw Error("Kalumo kann den Ordner „" + folder + "“ nicht für alle lesbar machen: " +
                        systemReason(errno) + ".");
    } else {
        makeFolder(folder, 0700);
    }
    try {
        writeLines(file, {hashPassword(next)}, {Reach::FollowLinks, system ? 0644u : 0600u});
    } catch (const Error&) {
        throw Error("Kalumo kann das Passwort nicht in „" + file + "“ speichern. Fehlt die "
                    "Berechtigung" + std::string(system ? " (als root ausführen)" : "") + "?");
    }
}

} // namespace kalumo::profiles
