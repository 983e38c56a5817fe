// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <string_view>

namespace kalumo::profiles {

// Where the teacher password's hash lives: a school's administrator writes
// the system file, which then holds for every account of the computer; a
// teacher changes the user file of their own account. Only the system file
// protects against pupils: whoever owns an account can delete its user file.
struct PasswordFiles {
    std::string system;
    std::string user;
};

// Which password holds. A file that is there decides, even when it cannot
// be read: a school's password must never fall back to a weaker one because
// of a folder that may not be searched or a dangling link.
struct PasswordSource {
    std::string file;    // "" while the build's default holds
    bool system = false; // the administrator's file decides
    std::string problem; // German: why no password is accepted; "" when the file is usable
};

// The teacher password. Only an Argon2id hash with its own salt is ever
// stored (libsodium's crypto_pwhash_str); the password itself is never
// written anywhere. Without a file, the build's default password holds.
inline constexpr std::size_t kShortestPassword = 6;
// The first password of an installation built with the default settings, as
// the handbook names it.
inline constexpr std::string_view kPublishedPassword = "Kreide";

class TeacherPassword {
public:
    // `defaultCheck` is the build's digest of the default password (see
    // defaultPasswordDigest).
    TeacherPassword(PasswordFiles files, std::string defaultCheck);

    PasswordSource source() const;

    // Exact: byte by byte, case-sensitive, untrimmed. Never true while the
    // deciding file cannot be used.
    bool matches(std::string_view typed) const;

    // The steps of a change, so that a teacher is told before typing
    // anything in vain: kalumo::Error in German when a user's change is
    // overruled by the system file or the deciding file cannot be used, and
    // then when `current` is wrong.
    void checkChangeable(bool system) const;
    void checkCurrent(std::string_view current, bool system) const;

    // kalumo::Error in German when `next` is empty or shorter than
    // kShortestPassword characters: told before it is typed a second time.
    static void checkNew(std::string_view next);

    // Whether the installation's first password still opens the settings:
    // no file decides yet, or the deciding file's hash takes the published
    // first password (checked against the hash; nothing is stored to say so).
    bool firstInForce() const;
    // The first password when it is the one the project publishes
    // (kPublishedPassword), for a terminal to name; "" when the build chose
    // its own, which must never be shown.
    std::string publishedFirstPassword() const;

    // Sets a new password after checkCurrent; kalumo::Error in German also
    // as checkNew, or when its two copies differ. `system` writes the
    // system file (for administrators): its folder gets mode 0755 and the
    // file 0644, so every account can check it. The user's file gets 0600
    // from its creation on.
    void change(std::string_view current, std::string_view next, std::string_view repeated,
                bool system) const;

    const PasswordFiles& files() const { return files_; }

private:
    // Which file decides and the hash it holds, from one reading.
    struct Decision {
        PasswordSource source;
        std::string hash;
    };
    Decision decide() const;

    PasswordFiles files_;
    std::string defaultCheck_;
};

// The digest a build keeps of its default password: SHA-256 in hex of a
// fixed prefix and the password, so the same source builds the same program.
std::string defaultPasswordDigest(std::string_view password);

// Argon2id hash of `password` in libsodium's string form, with a new salt.
std::string hashPassword(std::string_view password);

} // namespace kalumo::profiles
