// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "datafiles.h"
#include "fd.h"
#include "linefile.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalumo {

// One child's folder. It may lie on a class share that every pupil of the
// class can write, so it is opened once, without following a link, and every
// file in it is reached relative to that handle: a link or a folder planted
// later can redirect nothing, a link is never followed, and only regular
// files are read (a planted pipe cannot hang a read). Every new entry gets
// the owner's bits and the folder's group bits, never any for others,
// whatever the umask. Saves are atomic and appends are rolled back when cut
// short. Failures are kalumo::Error in German, naming the file and the reason.
//
// The only place that knows a child's files; the program started in a folder
// reaches its four files by path, as it always did.
class ChildFolder {
public:
    static constexpr std::string_view kNameFile = "name.txt";
    // Notes for the teacher, one per line (UTF-8), until the teacher has read them.
    static constexpr std::string_view kNotesFile = "hinweise.txt";
    static constexpr std::string_view kLockFile = ".kalumo-sperre";
    // Serialises the short read-modify-write steps of two windows.
    static constexpr std::string_view kStepLockFile = ".kalumo-schritt";
    // "ja" when the child plays calmly: no answer runs out, and a miss is
    // typed right with a hint before the game goes on.
    static constexpr std::string_view kCalmFile = "ruhig-ueben.txt";
    // The last score and settings files that were saved whole.
    static constexpr std::string_view kGoodSuffix = ".gut";
    // A damaged file is moved aside under its name, this and the time.
    static constexpr std::string_view kDamagedMark = ".beschaedigt-";
    // Every file the folder holds by name, hidden ones included.
    static constexpr std::string_view kFiles[] = {
        kSettingsFile, kScoreFile, kResultsFile, kOverviewFile, kAnswerLogFile,
        kNameFile,     kNotesFile, kLockFile,    kStepLockFile, kCalmFile};

    // `startingFiles` is the installation's folder of starting files, from
    // which a damaged file without a good previous version is replaced.
    // kalumo::Error when `path` is no folder or is a link.
    explicit ChildFolder(std::string path, std::string startingFiles = {});

    // The same folder on a descriptor of its own, for a reader on another thread.
    ChildFolder sameFolder() const;

    const std::string& path() const { return path_; }
    int fd() const { return dir_.get(); }
    std::string shown(std::string_view name) const { return dataPath(path_, name); }

    // Whether the path still names the folder held; it may have been moved
    // away or restored from a backup meanwhile.
    bool stillAtPath() const;
    // Holds the folder that the path names now.
    void reopen();
    // Before a save: when the path names another folder now, holds that one
    // and returns the German sentence that says so; "" otherwise. A folder
    // that is gone stays held, and the save then says why it failed.
    std::string followPath();

    unsigned newFileMode() const;
    unsigned newFolderMode() const;

    // Whole files. `read` gives the errno value instead of throwing.
    ReadResult read(std::string_view name, std::size_t limit = SIZE_MAX) const;
    std::vector<std::string> lines(std::string_view name) const;
    int forEachLine(std::string_view name, std::size_t maxLine,
                    const std::function<void(const StreamedLine&)>& line,
                    LineEnds ends = LineEnds::Lf) const;
    void save(std::string_view name, std::string_view bytes) const;
    // Opens an entry that must be a regular file (never a link or a pipe);
    // -1 with errno set otherwise. A created one gets the entry mode.
    int open(std::string_view name, int flags) const;

    // The data files, each in the format the program started in a folder
    // uses, so that a child's folder can be played by it too.
    void saveSettings(const Settings& settings) const;
    // Score lines, saved, then kept as the previous good version.
    void saveScores(const std::vector<std::string>& lines) const;
    // Reads the score file and saves what `change` makes of its lines, with
    // no other window's read-modify-write in between where the file system
    // allows (see StepLock).
    void updateScores(const std::function<void(std::vector<std::string>&)>& change) const;
    // Appends one line to the results log, after a line end; the log must
    // exist, as for the program started in a folder.
    void appendResult(std::string_view line) const;
    // Appends the answers in one write, the header first in a new log.
    void appendAnswers(const std::vector<AnswerRecord>& records) const;
    void saveOverview(const std::vector<std::string>& lines) const;

    void appendNote(std::string_view note) const;
    std::string notes() const;
    void dismissNotes() const;

    // Whether the child plays calmly; a missing or unreadable file means no.
    bool calm() const;
    void saveCalm(bool on) const;

    // The first line of name.txt, "" when there is none to read.
    std::string recordedName() const;
    void saveName(std::string_view name) const;

    // Why the score or settings file cannot be played, in German; nothing
    // when it can. Missing, not a regular file, unreadable, too few lines,
    // or a line the format does not allow.
    std::optional<std::string> damage(std::string_view name) const;
    // Sets a damaged score or settings file aside and puts the previous good
    // version (or the starting file) in its place; one German sentence per
    // file repaired, for the teacher. Nothing when both are fine.
    std::vector<std::string> repair(const std::tm& now) const;

    // A short step that no other window's step interleaves with: an
    // open-file-description lock on kStepLockFile, waited for at most
    // `patience`, so that a hung mount never stops the window. Where the
    // file system keeps locks on one computer, or the wait runs out, the
    // step runs unserialised; `held()` tells.
    class StepLock {
    public:
        explicit StepLock(const ChildFolder& folder,
                          std::chrono::milliseconds patience = std::chrono::seconds(3));
        bool held() const { return fd_.get() >= 0; }

    private:
        Fd fd_;
    };

private:
    ChildFolder(std::string path, std::string startingFiles, Fd dir)
        : path_(std::move(path)), startingFiles_(std::move(startingFiles)), dir_(std::move(dir)) {}
    void appendLines(std::string_view name, std::string_view text, bool create,
                     std::string_view header, std::string_view lineEnd) const;
    void saveKeepingGoodCopy(std::string_view name, std::string_view bytes) const;
    [[noreturn]] void fail(std::string_view what, std::string_view name, int error) const;

    std::string path_;
    std::string startingFiles_;
    Fd dir_;
};

} // namespace kalumo
