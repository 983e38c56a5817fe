// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kalumo::profiles {

// A class's folder on the school's file server: it holds kinder/ and
// entfernt/ exactly as an account's own store does, so every classroom
// computer shows the same children.
struct ClassFolder {
    std::string folder; // absolute; the folder that holds kinder/
    std::string name;   // "klasse=", for headings; "" when not set
    // Where it was named, for messages: "--children-folder", or the key,
    // the file and the line (see confOrigin).
    std::string from = {};
};

// Where a class folder can be named: an administrator's file for every
// account of the computer, and a user's own.
struct ConfigFiles {
    std::string system; // /etc/kalumo/kalumo.conf
    std::string user;   // $XDG_CONFIG_HOME/kalumo/kalumo.conf
};

// The values of one configuration file: UTF-8 "key=value" lines, "#"
// comments and blank lines. kalumo::Error in German, naming `file` and the
// line, for an unknown key, a value that is empty, in quotes or cannot be
// used, or a key written twice (both lines named): none of these is passed
// over.
struct ConfigValues {
    std::string klassenordner; // a class folder, absolute
    std::string klasse;        // the class's name for headings
    // Each account is one child whose folder lies in its home on the
    // school's server (see homes.h for the forms a path may take).
    std::string eigenerOrdner;
    // Only members of this group play in their own folder (the
    // administrator's file alone may say so).
    std::string schuelerGruppe;
    // The folder that holds the pupils' homes of a class, absolute.
    std::string klassenHomes;

    std::string file;                               // as given to parseConfig
    std::map<std::string, int, std::less<>> lineOf; // each key's line, from 1
    // Where `key` stands, for messages (see confOrigin); `key` must be set.
    std::string origin(std::string_view key) const;
};
ConfigValues parseConfig(std::string_view text, const std::string& file);
// The values of the file, none when it is not there; kalumo::Error in German,
// naming the file, when it is there but cannot be read or parsed.
std::optional<ConfigValues> readConfig(const std::string& file);

// The class folder that holds for this run: `commandLine` (--children-folder)
// before the administrator's file before the user's; none when no one names
// one. A file that is there but cannot be read or parsed is a
// kalumo::Error in German with its name, the administrator's above all:
// it must never be passed over silently.
std::optional<ClassFolder> findClassFolder(const std::string& commandLine,
                                           const ConfigFiles& files);

// Why the class folder cannot be used, in German, naming `from` (where it
// was named, see ClassFolder) when given; "" when it can. The checks
// run on a worker thread that is given up after `timeout`: a hung network
// mount can block a file system call for minutes. `probe` does the checks
// (tests supply their own); by default it asks the file system.
using FolderProbe = std::function<std::string(const std::string& folder)>;
std::string classFolderProblem(const std::string& folder, std::chrono::milliseconds timeout,
                               FolderProbe probe = {}, const std::string& from = {});

// `work`'s answer, or `silence` when it gives none within `timeout`; the
// worker is then left to a hung mount and its answer dropped.
std::string answerWithin(std::chrono::milliseconds timeout, std::function<std::string()> work,
                         const std::string& silence);

} // namespace kalumo::profiles
