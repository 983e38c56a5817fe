// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "answerlog.h"
#include "childfiles.h"
#include "datafiles.h"
#include "factcache.h"
#include "fd.h"
#include "linefile.h"
#include "logcopy.h"
#include "pace.h"
#include "setaside.h"
#include "steplock.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace kalumo {

// Far beyond any score or settings file the program writes; a bigger one is
// damage and is never read whole.
inline constexpr std::size_t kDataFileLimit = std::size_t{4} << 20;

// One child's folder. It may lie on a class share that every pupil of the
// class can write, so it is opened once, without following a link, and every
// file in it is reached relative to that handle: a link or a folder planted
// later can redirect nothing, a link is never followed, and only regular
// files are read (a planted pipe cannot hang a read). Every new entry gets
// the owner's bits and the folder's group bits, never any for others,
// whatever the umask. Saves are atomic; no file is written in place while
// it has another link. Failures are kalumo::Error in German, naming the
// file and the reason.
//
// The only place that knows a child's files (see childfiles.h for the data
// files and logs a step changes, childsave.h for the steps); the program
// started in a folder reaches its four files by path, as it always did.
class ChildFolder {
public:
    static constexpr std::string_view kNameFile = "name.txt";
    static constexpr std::string_view kNotesFile = kNotesLog.name;
    static constexpr std::string_view kLockFile = ".kalumo-sperre";
    // Serialises the steps that change the child's files (see StepLock).
    static constexpr std::string_view kStepLockFile = ".kalumo-schritt";
    // A game's end written down before it is applied (see journal.h).
    static constexpr std::string_view kJournalFile = ".kalumo-journal";
    // "ja" when the child plays calmly: no answer runs out, and a miss is
    // typed right with a hint before the game goes on.
    static constexpr std::string_view kCalmFile = "ruhig-ueben.txt";
    // The last score and settings files that were saved whole.
    static constexpr std::string_view kGoodSuffix = ".gut";
    // A damaged file is moved aside under its name, this and the time.
    static constexpr std::string_view kDamagedMark = kalumo::kDamagedMark;
    // Every file the folder holds by name, hidden ones included.
    static constexpr std::string_view kFiles[] = {
        kSettingsFile, kScoreFile, kResultsFile,       kOverviewFile, kAnswerLogFile, kGameLogFile,
        kNameFile,     kNotesFile, kLockFile,          kStepLockFile, kJournalFile,   kCalmFile,
        kPaceFile,     kKindsFile, kDivisionScoreFile, kZeroScoreFile, kFactCacheFile,
        kPathFile};
    // Whether `name` is a file of the folder's: one of kFiles, the last good
    // copy of one, or one set aside as damaged. Nothing but the folder's own
    // code may write such a name (the report refuses it as its output).
    static bool ownsName(std::string_view name);
    // How long a step waits for another window's step (see StepLock).
    static constexpr std::chrono::milliseconds kStepPatience{3000};

    // `startingFiles` is the installation's folder of starting files, from
    // which a damaged file without a good previous version is replaced.
    // kalumo::Error when `path` is no folder or is a link.
    explicit ChildFolder(std::string path, std::string startingFiles = {});

    // The same folder on a descriptor of its own, for a reader on another thread.
    ChildFolder sameFolder() const;

    const std::string& path() const { return path_; }
    const std::string& startingFiles() const { return startingFiles_; }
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

    unsigned newFileMode() const { return newEntryMode(dir_.get()); }

    // Whole files. `read` gives the errno value instead of throwing.
    ReadResult read(std::string_view name, std::size_t limit = SIZE_MAX) const;
    std::vector<std::string> lines(std::string_view name) const;
    void save(std::string_view name, std::string_view bytes) const;
    // Opens an entry that must be a regular file (never a link or a pipe);
    // -1 with errno set otherwise. A created one gets the entry mode.
    int open(std::string_view name, int flags) const;

    // The step lock of this folder, held for one whole step and handed to
    // everything the step does; waits at most the step patience.
    StepLock step() const { return StepLock(dir_.get(), kStepLockFile, patience_); }
    // Tests shorten it to see a step that could not be had.
    void setStepPatience(std::chrono::milliseconds patience) { patience_ = patience; }

    // A data file read through one descriptor, with which file it was, so
    // that a later save or set-aside can tell whether the name still names
    // it. `error` as `read` gives it (EFBIG for one far too big to be ours).
    struct Entry {
        bool present = false; // something stands at the name
        struct stat st {};    // what, when present
        int error = 0;
        std::string bytes;
    };
    Entry readEntry(std::string_view name) const;
    // Whether the name names the same file, unchanged, as when `entry` was read.
    bool unchanged(std::string_view name, const Entry& entry) const;

    // Why a score or settings file cannot be played, in German; nothing
    // when it can. Missing, not a regular file, unreadable, too few lines,
    // or a line the format does not allow. Its mode is never damage: the
    // game only reads it.
    std::optional<std::string> damage(std::string_view name) const;
    // The same as one sentence ("Die Punktedatei „…“ fehlt.").
    std::optional<std::string> damageSentence(std::string_view name) const;
    std::string damageSentence(const DataFileRule& rule, const std::string& why) const;

    // Saves a data file in a step and keeps it as the good version. A file
    // the user may not write is replaced where the folder takes new files.
    // With `readFrom`, only while the name still names that file unchanged:
    // false when it does not (another window saved meanwhile).
    bool saveDataFile(const StepLock& step, const DataFileRule& rule, std::string_view bytes,
                      const Entry* readFrom = nullptr) const;

    // A log opened in a step for this step's appends, mended first: one that
    // is missing where it should be, read-only, no regular file or linked to
    // another name is set aside and begun anew (a note for the teacher each
    // in `notes`), with the lines the game can have written of a regular
    // one that can be read (a link is never read through); a fragment
    // without a line end at its end, torn by a crash, is cut. `lead` is what must precede the next line: the header
    // of an empty log, or a line end after a fragment too long to be ours.
    struct OpenLog {
        Fd fd;
        std::uint64_t end = 0;
        std::string lead;
    };
    OpenLog openLog(const StepLock& step, const LogRule& rule, const std::tm& now,
                    std::vector<std::string>& notes) const;
    // Appends `text` (whole lines) in one write; what a write cut short put
    // there is taken back. Returns where `text` begins.
    std::uint64_t append(OpenLog& log, const LogRule& rule, std::string_view text) const;

    void saveOverview(const std::vector<std::string>& lines) const;

    // A note for the teacher, in a step of its own or in the caller's.
    void appendNote(std::string_view note) const;
    void appendNote(const StepLock& step, std::string_view note, const std::tm& now) const;
    // The newest notes (see notes.h for their reading and dismissal).
    std::string notes() const;

    // The child's extra time; none for a missing, unreadable or damaged file
    // (see childsave.h for its saves, childfiles.h for its mending).
    std::optional<Pace> pace() const;

    // Whether the child plays calmly; a missing or unreadable file means no.
    bool calm() const;
    void saveCalm(bool on) const;

    // The first line of name.txt, "" when there is none to read.
    std::string recordedName() const;
    void saveName(std::string_view name) const;

    [[noreturn]] void fail(std::string_view what, std::string_view name, int error) const;

private:
    ChildFolder(std::string path, std::string startingFiles, Fd dir)
        : path_(std::move(path)), startingFiles_(std::move(startingFiles)), dir_(std::move(dir)) {}
    void beginLogAnew(const LogRule& rule) const;
    void cutTornLine(OpenLog& log, const LogRule& rule) const;
    // The lines of the log, while its name still names `judged`.
    ValidLines keptLines(const LogRule& rule, const struct stat& judged, const std::tm& now) const;

    std::string path_;
    std::string startingFiles_;
    Fd dir_;
    std::chrono::milliseconds patience_ = kStepPatience;
};

// Where the last good version of a data file is kept.
std::string goodCopyOf(std::string_view name);

} // namespace kalumo
