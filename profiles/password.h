// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <string>
#include <string_view>

namespace kalumo::profiles {

// Where the teacher password's hash lives: a school's administrator writes
// the system file, which then holds for every account of the computer; a
// teacher changes the user file of their own account.
struct PasswordFiles {
    std::string system;
    std::string user;
};

// The teacher password. Only an Argon2id hash with its own salt is ever
// stored (libsodium's crypto_pwhash_str); the password itself is never
// written anywhere. Without a file, the build's default password holds.
class TeacherPassword {
public:
    // `defaultCheck` is the build's digest of the default password (see
    // defaultPasswordDigest).
    TeacherPassword(PasswordFiles files, std::string defaultCheck);

    // Exact: byte by byte, case-sensitive, untrimmed.
    bool matches(std::string_view typed) const;

    // Sets a new password after checking the current one; kalumo::Error in
    // German when the current one is wrong, the new one is empty or its two
    // copies differ, or the user file is overruled by the system file.
    // `system` writes the system file (for administrators).
    void change(std::string_view current, std::string_view next, std::string_view repeated,
                bool system) const;

    // The file that holds, or "" while the default holds.
    std::string activeFile() const;

    const PasswordFiles& files() const { return files_; }

private:
    PasswordFiles files_;
    std::string defaultCheck_;
};

// The digest a build keeps of its default password: SHA-256 in hex of a
// fixed prefix and the password, so the same source builds the same program.
std::string defaultPasswordDigest(std::string_view password);

// Argon2id hash of `password` in libsodium's string form, with a new salt.
std::string hashPassword(std::string_view password);

} // namespace kalumo::profiles
