// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfolder.h"

#include "convert.h"
#include "errors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace kalumo {

namespace {

// Far beyond any score or settings file the program writes; a bigger one is
// damage and is never read whole.
constexpr std::size_t kDataFileLimit = std::size_t{4} << 20;

Fd openFolder(const std::string& path) {
    Fd dir = openFolderHandle(path);
    if (dir.get() < 0)
        throw Error("Kalumo kann den Ordner „" + path +
                    "“ nicht öffnen: " + systemReason(errno == ENOTDIR ? EINVAL : errno) + ".");
    return dir;
}

std::string_view fileTitle(std::string_view name) {
    return name == kScoreFile ? "Die Punktedatei" : "Die Einstellungsdatei";
}

// What the score or settings file's bytes lack to be played, or nothing.
std::optional<std::string> formatDamage(std::string_view name, std::string_view bytes) {
    const auto lines = splitLines(bytes);
    const bool scores = name == kScoreFile;
    const std::size_t needed = scores ? kFacts : kSettingsLines;
    if (lines.size() < needed)
        return "hat nur " + std::to_string(lines.size()) + " von " + std::to_string(needed) +
               " Zeilen";
    for (std::size_t i = 0; i < needed; ++i) {
        const bool number = scores || i < 4;
        const bool fine =
            number ? parseInt(lines[i]).has_value() : lines[i] == kRowOn || lines[i] == kRowOff;
        if (!fine)
            return "Zeile " + std::to_string(i + 1) +
                   (number ? " ist keine Zahl" : " ist weder „true“ noch „false“");
    }
    return std::nullopt;
}

std::string readProblem(int error) {
    switch (error) {
    case ENOENT:
        return "fehlt";
    case ELOOP:
        return "ist eine Verknüpfung, keine Datei";
    case EINVAL:
    case EISDIR:
        return "ist keine gewöhnliche Datei";
    case EFBIG:
        return "ist viel zu groß";
    default:
        return "kann nicht gelesen werden (" + systemReason(error) + ")";
    }
}

// Where the last good version of `name` is kept.
std::string goodCopyOf(std::string_view name) {
    std::string copy(".");
    copy.append(name).append(ChildFolder::kGoodSuffix);
    return copy;
}

bool lockUnsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

bool writeAll(int fd, std::string_view data, std::size_t& written) {
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

ChildFolder::ChildFolder(std::string path, std::string startingFiles)
    : path_(std::move(path)), startingFiles_(std::move(startingFiles)), dir_(openFolder(path_)) {}

ChildFolder ChildFolder::sameFolder() const {
    Fd copy(::fcntl(dir_.get(), F_DUPFD_CLOEXEC, 0));
    if (copy.get() < 0) fail("öffnen", "", errno);
    return ChildFolder(path_, startingFiles_, std::move(copy));
}

bool ChildFolder::stillAtPath() const {
    struct stat held {
    }, named{};
    return ::fstat(dir_.get(), &held) == 0 &&
           ::fstatat(AT_FDCWD, path_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void ChildFolder::reopen() {
    dir_ = openFolder(path_);
}

std::string ChildFolder::followPath() {
    if (stillAtPath()) return "";
    try {
        reopen();
    } catch (const Error&) {
        return "";
    }
    return "Der Ordner „" + path_ +
           "“ ist verschoben oder ersetzt worden, während das Fenster offen war. Kalumo "
           "speichert in den Ordner, der jetzt dort liegt.";
}

unsigned ChildFolder::newFileMode() const {
    struct stat st {};
    const unsigned group = ::fstat(dir_.get(), &st) == 0 ? st.st_mode & 060 : 0;
    return 0600 | group;
}

unsigned ChildFolder::newFolderMode() const {
    struct stat st {};
    const unsigned group = ::fstat(dir_.get(), &st) == 0 ? st.st_mode & 070 : 0;
    return 0700 | group;
}

void ChildFolder::fail(std::string_view what, std::string_view name, int error) const {
    throw Error("Kalumo kann „" + shown(name) + "“ nicht " + std::string(what) + ": " +
                systemReason(error) + ".");
}

int ChildFolder::open(std::string_view name, int flags) const {
    const std::string entry(name);
    // Non-blocking, so that a named pipe cannot hang the open; it is refused below.
    const int base = (flags & ~(O_CREAT | O_EXCL)) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(dir_.get(), entry.c_str(), base);
    if (fd < 0 && errno == ENOENT && (flags & O_CREAT) != 0) {
        const mode_t mode = static_cast<mode_t>(newFileMode());
        fd = ::openat(dir_.get(), entry.c_str(), base | O_CREAT | O_EXCL, mode);
        // Exactly the entry mode: the umask may have taken the group's bits.
        if (fd >= 0)
            (void)::fchmod(fd, mode);
        else if (errno == EEXIST)
            fd = ::openat(dir_.get(), entry.c_str(), base);
    }
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

ReadResult ChildFolder::read(std::string_view name, std::size_t limit) const {
    Fd fd(open(name, O_RDONLY));
    if (fd.get() < 0) return ReadResult{"", errno};
    return readFrom(fd.get(), limit);
}

std::vector<std::string> ChildFolder::lines(std::string_view name) const {
    // A planted giant is never read whole: no data file comes near the limit.
    ReadResult result = read(name, kDataFileLimit + 1);
    if (result.error == 0 && result.bytes.size() > kDataFileLimit) result.error = EFBIG;
    if (result.error != 0) fail("lesen", name, result.error);
    return splitLines(result.bytes);
}

int ChildFolder::forEachLine(std::string_view name, std::size_t maxLine,
                             const std::function<void(const StreamedLine&)>& line,
                             LineEnds ends) const {
    Fd fd(open(name, O_RDONLY));
    if (fd.get() < 0) return errno;
    return forEachLineIn(fd.get(), maxLine, line, ends);
}

void ChildFolder::save(std::string_view name, std::string_view bytes) const {
    SaveIn how;
    how.newMode = newFileMode();
    how.noFollow = true;
    how.removeStale = true;
    if (const auto failure = saveIn(dir_.get(), std::string(name), bytes, how))
        fail("speichern", name, failure->error);
}

void ChildFolder::saveKeepingGoodCopy(std::string_view name, std::string_view bytes) const {
    save(name, bytes);
    try {
        save(goodCopyOf(name), bytes);
    } catch (const Error&) {
        // Only a spare copy; the file itself is saved.
    }
}

void ChildFolder::saveSettings(const Settings& settings) const {
    saveKeepingGoodCopy(kSettingsFile, joinLines(settingsLines(settings)));
}

void ChildFolder::saveScores(const std::vector<std::string>& lines) const {
    saveKeepingGoodCopy(kScoreFile, joinLines(lines));
}

void ChildFolder::updateScores(const std::function<void(std::vector<std::string>&)>& change) const {
    const StepLock serialised(*this);
    std::vector<std::string> scores = lines(kScoreFile);
    change(scores);
    saveScores(scores);
}

void ChildFolder::appendLines(std::string_view name, std::string_view text, bool create,
                              std::string_view header, std::string_view lineEnd) const {
    Fd fd(open(name, O_RDWR | O_APPEND | (create ? O_CREAT : 0)));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) fail("schreiben", name, errno);
    std::string out;
    if (st.st_size == 0) {
        if (!header.empty()) out.append(header).append(lineEnd);
    } else {
        // Read back, as a crash may have torn the last line mid-way.
        char last = lineEnd.back();
        if (::pread(fd.get(), &last, 1, st.st_size - 1) == 1 && last != lineEnd.back() &&
            !(lineEnd == "\r\n" && last == '\r'))
            out.append(lineEnd);
    }
    out.append(text);
    std::size_t written = 0;
    if (!writeAll(fd.get(), out, written) || ::fsync(fd.get()) != 0) {
        const int error = errno;
        // A line cut short would read as a real one (4100 ms cut to 4): what
        // this append wrote goes, unless another window has appended since.
        const off_t end = ::lseek(fd.get(), 0, SEEK_CUR);
        if (written > 0 && end >= static_cast<off_t>(written)) {
            const StepLock serialised(*this);
            struct stat now {};
            if (::fstat(fd.get(), &now) == 0 && now.st_size == end)
                (void)::ftruncate(fd.get(), end - static_cast<off_t>(written));
        }
        fail("schreiben", name, error);
    }
    if (::close(fd.release()) != 0) fail("schreiben", name, errno);
}

void ChildFolder::appendResult(std::string_view line) const {
    // The results log must be there, as for the program started in a folder.
    appendLines(kResultsFile, std::string(line) + "\r\n", false, "", "\r\n");
}

void ChildFolder::appendAnswers(const std::vector<AnswerRecord>& records) const {
    if (records.empty()) return;
    std::string text;
    for (const auto& r : records)
        text.append(answerLine(r)).append("\n");
    appendLines(kAnswerLogFile, text, true, kAnswerLogHeader, "\n");
}

void ChildFolder::saveOverview(const std::vector<std::string>& lines) const {
    save(kOverviewFile, joinLines(lines));
}

void ChildFolder::appendNote(std::string_view note) const {
    appendLines(kNotesFile, std::string(note) + "\n", true, "", "\n");
}

std::string ChildFolder::notes() const {
    return read(kNotesFile, 65536).bytes;
}

void ChildFolder::dismissNotes() const {
    const std::string name(kNotesFile);
    if (::unlinkat(dir_.get(), name.c_str(), 0) != 0 && errno != ENOENT)
        fail("löschen", kNotesFile, errno);
}

std::string ChildFolder::recordedName() const {
    const ReadResult result = read(kNameFile, 4096);
    if (result.error != 0) return "";
    const auto lines = splitLines(result.bytes);
    return lines.empty() ? "" : lines.front();
}

bool ChildFolder::calm() const {
    const ReadResult result = read(kCalmFile, 64);
    if (result.error != 0) return false;
    const auto lines = splitLines(result.bytes);
    return !lines.empty() && lines.front() == "ja";
}

void ChildFolder::saveCalm(bool on) const {
    save(kCalmFile, on ? "ja\n" : "nein\n");
}

void ChildFolder::saveName(std::string_view name) const {
    save(kNameFile, std::string(name) + "\n");
}

std::optional<std::string> ChildFolder::damage(std::string_view name) const {
    const ReadResult result = read(name, kDataFileLimit + 1);
    if (result.error != 0) return readProblem(result.error);
    if (result.bytes.size() > kDataFileLimit) return readProblem(EFBIG);
    return formatDamage(name, result.bytes);
}

std::vector<std::string> ChildFolder::repair(const std::tm& now) const {
    std::vector<std::string> told;
    for (std::string_view name : {kSettingsFile, kScoreFile}) {
        const auto why = damage(name);
        if (!why) continue;
        std::string text = std::string(fileTitle(name)) + " „" + shown(name) + "“ " + *why + ".";
        const std::string entry(name);
        std::string done = " Kalumo hat ";
        struct stat st {};
        if (::fstatat(dir_.get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &now);
            std::string aside = entry + std::string(kDamagedMark) + stamp;
            for (int n = 2; ::fstatat(dir_.get(), aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
                 ++n)
                aside = entry + std::string(kDamagedMark) + stamp + "-" + std::to_string(n);
            if (::renameat(dir_.get(), entry.c_str(), dir_.get(), aside.c_str()) != 0)
                fail("beiseitelegen", name, errno);
            done += "sie als „" + aside + "“ beiseitegelegt und ";
        }
        // A previous version may have been planted too: it must pass the same check.
        const std::string good = goodCopyOf(name);
        const ReadResult previous = read(good, kDataFileLimit + 1);
        if (previous.error == 0 && previous.bytes.size() <= kDataFileLimit &&
            !formatDamage(name, previous.bytes)) {
            save(name, previous.bytes);
            text += done + "den zuletzt gespeicherten Stand wieder eingesetzt.";
        } else {
            std::string starting;
            try {
                starting = readBytes(dataPath(startingFiles_, name));
            } catch (const Error&) {
                throw Error(
                    text + " Die Startdatei „" + dataPath(startingFiles_, name) +
                    "“ fehlt oder kann nicht gelesen werden. Bitte Kalumo neu installieren.");
            }
            save(name, starting);
            text += done + (name == kScoreFile
                                ? "die Startdatei eingesetzt: Die Punkte dieses Kindes beginnen "
                                  "wieder bei 0."
                                : "die Starteinstellungen eingesetzt.");
        }
        told.push_back(text);
    }
    return told;
}

ChildFolder::StepLock::StepLock(const ChildFolder& folder, std::chrono::milliseconds patience)
    : fd_(folder.open(kStepLockFile, O_RDWR | O_CREAT)) {
    if (fd_.get() < 0) return;
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0;
        fl.l_len = 1;
        if (::fcntl(fd_.get(), F_OFD_SETLK, &fl) == 0) return;
        if (lockUnsupported(errno) || std::chrono::steady_clock::now() >= giveUp) {
            fd_.reset();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace kalumo
