// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "password.h"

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

void needSodium() {
    if (::sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The hash a file holds; "" when it holds none that libsodium knows, so that
// a damaged file lets no password in rather than every one.
std::string storedHash(const std::string& path) {
    try {
        const auto lines = readLines(path);
        if (!lines.empty() && lines.front().size() < crypto_pwhash_STRBYTES) return lines.front();
    } catch (const Error&) {
    }
    return "";
}

bool sameBytes(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::sodium_memcmp(a.data(), b.data(), a.size()) == 0;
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

std::string TeacherPassword::activeFile() const {
    if (fileExists(files_.system)) return files_.system;
    if (fileExists(files_.user)) return files_.user;
    return "";
}

bool TeacherPassword::matches(std::string_view typed) const {
    const std::string file = activeFile();
    if (file.empty()) return sameBytes(defaultPasswordDigest(typed), defaultCheck_);
    const std::string hash = storedHash(file);
    return !hash.empty() &&
           ::crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

void TeacherPassword::change(std::string_view current, std::string_view next,
                             std::string_view repeated, bool system) const {
    if (!system && fileExists(files_.system))
        throw Error("Das Passwort legt die Schule für diesen Computer fest (" + files_.system +
                    "). Es kann nur dort geändert werden.");
    if (!matches(current)) throw Error("Das bisherige Passwort stimmt nicht.");
    if (next.empty()) throw Error("Das neue Passwort darf nicht leer sein.");
    if (next != repeated) throw Error("Die beiden neuen Passwörter stimmen nicht überein.");

    const std::string& file = system ? files_.system : files_.user;
    makeFolder(file.substr(0, file.find_last_of('/')));
    writeLines(file, {hashPassword(next)});
    // Readable by everyone for a system file, so every account can check it;
    // the user's own otherwise. Only the hash is in it either way.
    ::chmod(file.c_str(), system ? 0644 : 0600);
}

} // namespace kalumo::profiles
