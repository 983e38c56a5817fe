// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "childfolder.h"

#include "childsettings.h"
#include "errors.h"
#include "giving.h"
#include "logcopy.h"
#include "notes.h"
#include "setaside.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

namespace kalumo {

namespace {

// How far back from a log's end a line end is looked for. Lines the program
// writes are far shorter; a fragment longer than this is no line of ours
// and is ended with a line end instead of cut, so that no more than this is
// ever read, whatever the log's size.
constexpr std::size_t kFragmentBound = 64 * 1024;

Fd openFolder(const std::string& path) {
    Fd dir = openFolderHandle(path);
    if (dir.get() < 0)
        throw Error("Kalumo kann den Ordner „" + path +
                    "“ nicht öffnen: " + systemReason(errno == ENOTDIR ? EINVAL : errno) + ".");
    return dir;
}

// Why a log cannot be appended to as it stands, from the open's errno.
std::string logProblem(int error) {
    switch (error) {
    case ELOOP:
        return "war eine Verknüpfung, keine Datei";
    case EACCES:
    case EPERM:
        return "war schreibgeschützt";
    case EISDIR:
    case ENXIO:
        return "war keine gewöhnliche Datei";
    default:
        return "";
    }
}

// How the note goes on after "Kalumo hat sie als „…“ beiseitegelegt".
std::string keptText(const ValidLines& kept) {
    std::string text = kept.count == 0 ? std::string(" und neu begonnen.")
                       : kept.count == 1
                           ? std::string(" und ihre lesbare Zeile")
                           : " und ihre " + std::to_string(kept.count) + " lesbaren Zeilen";
    if (kept.count > 0) text += " in eine neue Datei übernommen.";
    if (kept.left > 0)
        text += kept.left == 1
                    ? std::string(" Eine Zeile darin war beschädigt und fehlt")
                    : " " + std::to_string(kept.left) + " Zeilen darin waren beschädigt und fehlen";
    if (kept.left > 0) text += " in der neuen Datei.";
    if (kept.olderLeftOut)
        text += " Ihre älteren Zeilen waren zu viele, um sie zu lesen; sie stehen nur in der "
                "beiseitegelegten Datei.";
    return text;
}

} // namespace

std::string goodCopyOf(std::string_view name) {
    std::string copy(".");
    copy.append(name).append(ChildFolder::kGoodSuffix);
    return copy;
}

bool ChildFolder::ownsName(std::string_view name) {
    for (const std::string_view file : kFiles) {
        if (name == file || name == goodCopyOf(file)) return true;
        if (name.size() > file.size() + kDamagedMark.size() && name.starts_with(file) &&
            name.substr(file.size()).starts_with(kDamagedMark))
            return true;
    }
    return false;
}

ChildFolder::ChildFolder(std::string path, std::string startingFiles)
    : path_(std::move(path)), startingFiles_(std::move(startingFiles)), dir_(openFolder(path_)) {}

ChildFolder ChildFolder::sameFolder() const {
    Fd copy(::fcntl(dir_.get(), F_DUPFD_CLOEXEC, 0));
    if (copy.get() < 0) fail("öffnen", "", errno);
    ChildFolder same(path_, startingFiles_, std::move(copy));
    same.patience_ = patience_;
    return same;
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
        if (fd >= 0) {
            if (const int refused = settleNewFile(dir_.get(), entry.c_str(), fd, mode)) {
                errno = refused;
                return -1;
            }
        } else if (errno == EEXIST)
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

void ChildFolder::save(std::string_view name, std::string_view bytes) const {
    SaveIn how;
    how.newMode = newFileMode();
    how.noFollow = true;
    how.removeStale = true;
    // The child's own files: a pupil's chmod does not keep the child from saving.
    how.replaceUnwritable = true;
    if (const auto failure = saveIn(dir_.get(), std::string(name), bytes, how))
        fail("speichern", name, failure->error);
}

ChildFolder::Entry ChildFolder::readEntry(std::string_view name) const {
    const std::string entry(name);
    Entry e;
    // A file replaced between the two looks is looked at again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        e = Entry{};
        if (::fstatat(dir_.get(), entry.c_str(), &e.st, AT_SYMLINK_NOFOLLOW) != 0) {
            e.error = errno;
            return e;
        }
        e.present = true;
        Fd fd(open(name, O_RDONLY));
        struct stat opened {};
        if (fd.get() < 0) {
            e.error = errno;
            return e;
        }
        if (::fstat(fd.get(), &opened) != 0 || !sameEntry(opened, e.st)) continue;
        ReadResult result = readFrom(fd.get(), kDataFileLimit + 1);
        e.error = result.error;
        e.bytes = std::move(result.bytes);
        if (e.error == 0 && e.bytes.size() > kDataFileLimit) {
            e.error = EFBIG;
            e.bytes.clear();
        }
        return e;
    }
    e.error = EAGAIN;
    return e;
}

bool ChildFolder::unchanged(std::string_view name, const Entry& entry) const {
    const Entry now = readEntry(name);
    return now.present == entry.present && (!now.present || sameEntry(now.st, entry.st)) &&
           now.error == entry.error && now.bytes == entry.bytes;
}

std::optional<std::string> ChildFolder::damage(std::string_view name) const {
    const DataFileRule* rule = dataFileRule(name);
    if (rule == nullptr) return std::nullopt;
    const Entry entry = readEntry(name);
    if (rule->optional && !entry.present) return std::nullopt;
    if (entry.error != 0) return readProblem(entry.error);
    return formatDamage(*rule, entry.bytes);
}

std::optional<std::string> ChildFolder::damageSentence(std::string_view name) const {
    const auto why = damage(name);
    if (!why) return std::nullopt;
    return damageSentence(*dataFileRule(name), *why);
}

std::string ChildFolder::damageSentence(const DataFileRule& rule, const std::string& why) const {
    return std::string(rule.title) + " „" + shown(rule.name) + "“ " + why + ".";
}

bool ChildFolder::saveDataFile(const StepLock&, const DataFileRule& rule, std::string_view bytes,
                               const Entry* readFrom) const {
    SaveIn how;
    how.newMode = newFileMode();
    how.noFollow = true;
    how.removeStale = true;
    how.replaceUnwritable = true;
    if (readFrom != nullptr) how.stillSame = [&] { return unchanged(rule.name, *readFrom); };
    if (const auto failure = saveIn(dir_.get(), std::string(rule.name), bytes, how)) {
        if (failure->changed) return false;
        fail("speichern", rule.name, failure->error);
    }
    try {
        save(goodCopyOf(rule.name), bytes);
    } catch (const Error&) {
        // Only a spare copy; the file itself is saved.
    }
    return true;
}

void ChildFolder::beginLogAnew(const LogRule& rule) const {
    save(rule.name,
         rule.header.empty() ? std::string() : std::string(rule.header).append(rule.lineEnd));
}

ChildFolder::OpenLog ChildFolder::openLog(const StepLock&, const LogRule& rule, const std::tm& now,
                                          std::vector<std::string>& notes) const {
    const std::string name(rule.name);
    const std::string told = "Die Datei „" + shown(name) + "“ ";
    // Each round mends one thing; a name that keeps changing under us fails.
    for (int round = 0; round < 5; ++round) {
        Fd fd(::openat(dir_.get(), name.c_str(),
                       O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        std::string why;
        if (fd.get() < 0) {
            const int error = errno;
            if (error == ENOENT) {
                beginLogAnew(rule);
                if (rule.missingIsDamage)
                    notes.push_back(told + "fehlte. Kalumo hat sie neu begonnen.");
                continue;
            }
            why = logProblem(error);
            if (why.empty() || ::fstatat(dir_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                fail("schreiben", name, error);
        } else if (::fstat(fd.get(), &st) != 0) {
            fail("schreiben", name, errno);
        } else if (!S_ISREG(st.st_mode)) {
            why = "war keine gewöhnliche Datei";
        } else if (st.st_nlink > 1) {
            // Another name's file would get this child's lines, or give its own.
            why = "war mit einer anderen Datei verknüpft (ein harter Link)";
        } else {
            OpenLog log;
            log.fd = std::move(fd);
            log.end = static_cast<std::uint64_t>(st.st_size);
            cutTornLine(log, rule);
            return log;
        }
        fd.reset();
        // What a regular file holds of the child's history goes into the new
        // log; a link is never read through, its target is not the child's.
        std::optional<ValidLines> kept;
        if (S_ISREG(st.st_mode)) kept = keptLines(rule, st, now);
        const auto moved = setAsideDamaged(dir_.get(), name, st, now);
        if (moved.outcome == SetAside::Outcome::Failed) fail("beiseitelegen", name, moved.error);
        if (moved.outcome == SetAside::Outcome::Moved) {
            std::string done =
                told + why + ". Kalumo hat sie als „" + moved.as + "“ beiseitegelegt";
            if (kept && kept->error == 0) {
                save(name, (rule.header.empty() ? std::string()
                                                : std::string(rule.header).append(rule.lineEnd)) +
                               kept->text);
                done += keptText(*kept);
            } else {
                beginLogAnew(rule);
                done += " und neu begonnen.";
                if (kept) done += " Lesen konnte Kalumo sie nicht.";
            }
            notes.push_back(std::move(done));
        }
    }
    fail("schreiben", name, EAGAIN);
}

ValidLines ChildFolder::keptLines(const LogRule& rule, const struct stat& judged,
                                  const std::tm& now) const {
    Fd fd(open(rule.name, O_RDONLY));
    struct stat opened {};
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !sameEntry(opened, judged)) {
        ValidLines none;
        none.error = fd.get() < 0 ? errno : EAGAIN;
        return none;
    }
    return validLinesIn(fd.get(), rule, now, kCopyTime);
}

// A line torn by a crash must not be completed by the next append into a
// line that reads as a real one: it is cut, found by reading back from the
// end at most kFragmentBound bytes.
void ChildFolder::cutTornLine(OpenLog& log, const LogRule& rule) const {
    const bool crlf = rule.lineEnd == "\r\n";
    const int fd = log.fd.get();
    if (log.end > 0) {
        const std::size_t span =
            static_cast<std::size_t>(std::min<std::uint64_t>(log.end, kFragmentBound));
        const off_t from = static_cast<off_t>(log.end - span);
        std::string tail(span, '\0');
        std::size_t got = 0;
        while (got < span) {
            const ssize_t n =
                ::pread(fd, tail.data() + got, span - got, from + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail("lesen", rule.name, n < 0 ? errno : EIO);
            got += static_cast<std::size_t>(n);
        }
        const auto lastEnd = tail.find_last_of(crlf ? "\r\n" : "\n");
        if (lastEnd + 1 != span) {
            std::uint64_t keep = 0;
            if (lastEnd != std::string::npos)
                keep = static_cast<std::uint64_t>(from) + lastEnd + 1;
            else if (span < log.end)
                keep = log.end; // too long to be a line of ours: ended, not cut
            if (keep < log.end) {
                if (::ftruncate(fd, static_cast<off_t>(keep)) != 0 || ::fsync(fd) != 0)
                    fail("schreiben", rule.name, errno);
                log.end = keep;
            } else {
                log.lead = rule.lineEnd;
            }
        }
        // A CR LF line torn between its two ends only lacks the LF.
        if (crlf && log.end > 0 && log.lead.empty()) {
            char last = 0;
            if (::pread(fd, &last, 1, static_cast<off_t>(log.end - 1)) == 1 && last == '\r')
                log.lead.assign(1, '\n');
        }
    }
    if (log.end == 0 && !rule.header.empty())
        log.lead = std::string(rule.header).append(rule.lineEnd);
}

std::uint64_t ChildFolder::append(OpenLog& log, const LogRule& rule, std::string_view text) const {
    const int fd = log.fd.get();
    std::size_t written = 0;
    if (!writeAll(fd, text, -1, &written) || ::fsync(fd) != 0) {
        const int error = errno;
        // A line cut short would read as a real one (4100 ms cut to 4): what
        // this append wrote goes, unless another window has appended since.
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        struct stat now {};
        if (written > 0 && end >= static_cast<off_t>(written) && ::fstat(fd, &now) == 0 &&
            now.st_size == end)
            (void)::ftruncate(fd, end - static_cast<off_t>(written));
        fail("schreiben", rule.name, error);
    }
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < static_cast<off_t>(text.size())) fail("schreiben", rule.name, errno);
    log.end = static_cast<std::uint64_t>(end);
    return log.end - text.size();
}

void ChildFolder::saveOverview(const std::vector<std::string>& lines) const {
    save(kOverviewFile, joinLines(lines));
}

void ChildFolder::appendNote(std::string_view note) const {
    const StepLock serialised = step();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    appendNote(serialised, note, local);
}

void ChildFolder::appendNote(const StepLock& step, std::string_view note,
                             const std::tm& now) const {
    std::vector<std::string> mended;
    OpenLog log = openLog(step, kNotesLog, now, mended);
    std::string text = log.lead;
    for (const auto& line : mended)
        text.append(line).append("\n");
    text.append(note).append("\n");
    append(log, kNotesLog, text);
}

std::string ChildFolder::notes() const {
    return readNotes(*this).text;
}

std::string ChildFolder::recordedName() const {
    const ReadResult result = read(kNameFile, 4096);
    if (result.error != 0) return "";
    const auto lines = splitLines(result.bytes);
    return lines.empty() ? "" : lines.front();
}

std::optional<Pace> ChildFolder::pace() const {
    const ReadResult result = read(kPaceFile, 4096);
    if (result.error != 0) return std::nullopt;
    return parsePace(result.bytes);
}

bool ChildFolder::calm() const {
    const ReadResult result = read(kCalmFile, kCalmLimit);
    return result.error == 0 && calmOf(result.bytes);
}

void ChildFolder::saveCalm(bool on) const {
    save(kCalmFile, calmBytes(on));
}

void ChildFolder::saveName(std::string_view name) const {
    save(kNameFile, std::string(name) + "\n");
}

} // namespace kalumo
