// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfolder.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kalumo::profiles {

// One child: the name the teacher gave and the folder with the child's four
// data files.
struct Child {
    std::string name;
    std::string folder;
    // Another child's name reads the same; `name` then carries the folder.
    bool twin = false;
    // A pupil's folder in their own home: the account that owns the home,
    // to which everything the teacher makes there is given (see giving.h).
    std::optional<uid_t> pupil = std::nullopt;
    // That pupil's home, which `folder` lies in; "" for any other child.
    std::string home = {};
};

// The name a folder records, or the folder's own name when it records none
// (a class folder on a shared drive, say).
// name.txt keeps the name (UTF-8, one line), whatever the folder is called.
std::string childName(const std::string& folder);
// The last part of the folder's path.
std::string folderOwnName(const std::string& folder);

// Why the game could not save the scores of `childName` in `folder`, in
// German; "" when it can.
std::string saveProblem(const ChildFolder& folder, const std::string& childName);

// What a folder given to the report means: a folder that holds kinder/ (an
// account's or a class's) its children, kinder/ itself the children in it,
// entfernt/ none (its children were removed: `note` says so), any other
// folder one child.
struct GivenFolder {
    std::vector<Child> children;
    std::string note; // German, "" when nothing is left out
};
GivenFolder childrenIn(const std::string& path);

// Copies each starting file that `folder` lacks from `startingFiles`. A copy
// goes to a temporary name and is renamed into place only when complete, so
// a full disk never leaves a half-written file that a later start would keep.
// kalumo::Error in German when a file cannot be read or written.
void seed(const std::string& folder, const std::string& startingFiles);

// A new child follows the learning path (lernweg.txt from Stufe 1, or
// from the stages the children on it share), unless the children in
// `others` all play by rows: then it plays by rows as they do. A folder of
// them that cannot be read says nothing either way.
void startPath(const std::string& folder, const std::vector<std::string>& others);

// The children of one user account under its data folder, or of a class in
// its folder on the school's file server; the same layout in both:
//   kinder/<folder>/    one folder per child
//   entfernt/<folder>-<date>/  what "Entfernen" moved aside; nothing is deleted
// Every change is a rename or an atomic write, so an interruption leaves
// either the old or the new state. New entries take the group's bits of the
// folder they are made in, never any for others.
class Children {
public:
    enum class Store {
        Account, // private to the account (0700); an old installation moves in
        Class,   // the administrator's folder: it must exist, and Kalumo
                 // changes nothing of it but adds kinder/ and entfernt/
    };

    explicit Children(std::string root, Store store = Store::Account);

    Store store() const { return store_; }
    const std::string& root() const { return root_; }

    // Sorted by name, ignoring case.
    std::vector<Child> list() const;

    // Finishes moving a single-folder installation (Kalumo before children)
    // into a first child's folder named `firstName` (or "firstName 2", ...).
    // Never in a class folder, where a folder played by itself may lie.
    void finishMove(std::string_view firstName);

    // The start of a game: finishMove, then a first child named `firstName`
    // when there is none; returns the children. Two starts at once are
    // serialised, so only one does the work. A class folder gets no child
    // from a login name (a shared login such as "schueler" is no child).
    std::vector<Child> prepare(std::string_view firstName);

    // The folders a report of this account reads, without changing anything:
    // the children, and the files of a single-folder installation that has
    // not been moved yet, as `firstName`'s.
    std::vector<Child> forReading(std::string_view firstName) const;

    // A new child, on the learning path unless the others all play by rows.
    Child add(std::string_view typedName);
    void rename(const Child& child, std::string_view typedName);
    // Moves the child's folder under entfernt/ and returns where it went;
    // kalumo::Error with the busy sentence while the child plays.
    std::string remove(const Child& child, const std::tm& now);

    // The children "Entfernen" moved aside, by folder name (which ends in
    // the date of removal).
    std::vector<Child> removed() const;
    // Deletes a removed child's folder and every file in it for good (a
    // school must be able to when a pupil leaves). Only folders in
    // entfernt/; kalumo::Error in German otherwise or when it fails.
    void erase(const Child& removedChild) const;

    std::string childrenFolder() const { return root_ + "/kinder"; }
    std::string removedFolder() const { return root_ + "/entfernt"; }

private:
    void openStore() const;
    void migrate(std::string_view firstName);
    std::vector<std::string> names(const Child* except) const;

    std::string root_;
    Store store_;
};

} // namespace kalumo::profiles
