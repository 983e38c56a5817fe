// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "folderlogs.h"

#include "errors.h"
#include "linefile.h"
#include "logcopy.h"
#include "setaside.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalumo {

namespace {

// How far back from a log's end a line end is looked for. Lines the program
// writes are far shorter; a fragment longer than this is no line of ours
// and is ended with a line end instead of cut, so that no more than this is
// ever read, whatever the log's size.
constexpr std::size_t kFragmentBound = 64 * 1024;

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
    // Appended piece by piece: GCC 12 warns falsely on a literal + a temporary.
    std::string text;
    if (kept.count == 0)
        text = " und neu begonnen.";
    else if (kept.count == 1)
        text = " und ihre lesbare Zeile";
    else
        text.append(" und ihre ").append(std::to_string(kept.count)).append(" lesbaren Zeilen");
    if (kept.count > 0) text += " in eine neue Datei übernommen.";
    if (kept.left == 1)
        text += " Eine Zeile darin war beschädigt und fehlt";
    else if (kept.left > 1)
        text.append(" ").append(std::to_string(kept.left)).append(" Zeilen darin waren beschädigt und fehlen");
    if (kept.left > 0) text += " in der neuen Datei.";
    if (kept.olderLeftOut)
        text += " Ihre älteren Zeilen waren zu viele, um sie zu lesen; sie stehen nur in der "
                "beiseitegelegten Datei.";
    return text;
}

void beginLogAnew(const ChildFolder& folder, const LogRule& rule) {
    folder.save(rule.name, rule.header.empty() ? std::string()
                                               : std::string(rule.header).append(rule.lineEnd));
}

// The lines of the log, while its name still names `judged`.
ValidLines keptLines(const ChildFolder& folder, const LogRule& rule, const struct stat& judged,
                     const std::tm& now) {
    Fd fd(folder.open(rule.name, O_RDONLY));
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
void cutTornLine(const ChildFolder& folder, OpenLog& log, const LogRule& rule) {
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
            if (n <= 0) folder.fail("lesen", rule.name, n < 0 ? errno : EIO);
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
                    folder.fail("schreiben", rule.name, errno);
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

} // namespace

OpenLog openLog(const ChildFolder& folder, const StepLock&, const LogRule& rule, const std::tm& now,
                std::vector<std::string>& notes) {
    const std::string name(rule.name);
    const std::string told = "Die Datei „" + folder.shown(name) + "“ ";
    // Each round mends one thing; a name that keeps changing under us fails.
    for (int round = 0; round < 5; ++round) {
        Fd fd(::openat(folder.fd(), name.c_str(),
                       O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        std::string why;
        if (fd.get() < 0) {
            const int error = errno;
            if (error == ENOENT) {
                beginLogAnew(folder, rule);
                if (rule.missingIsDamage)
                    notes.push_back(told + "fehlte. Kalumo hat sie neu begonnen.");
                continue;
            }
            why = logProblem(error);
            if (why.empty() || ::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                folder.fail("schreiben", name, error);
        } else if (::fstat(fd.get(), &st) != 0) {
            folder.fail("schreiben", name, errno);
        } else if (!S_ISREG(st.st_mode)) {
            why = "war keine gewöhnliche Datei";
        } else if (st.st_nlink > 1) {
            // Another name's file would get this child's lines, or give its own.
            why = "war mit einer anderen Datei verknüpft (ein harter Link)";
        } else {
            OpenLog log;
            log.fd = std::move(fd);
            log.end = static_cast<std::uint64_t>(st.st_size);
            cutTornLine(folder, log, rule);
            return log;
        }
        fd.reset();
        // What a regular file holds of the child's history goes into the new
        // log; a link is never read through, its target is not the child's.
        std::optional<ValidLines> kept;
        if (S_ISREG(st.st_mode)) kept = keptLines(folder, rule, st, now);
        const auto moved = setAsideDamaged(folder.fd(), name, st, now);
        if (moved.outcome == SetAside::Outcome::Failed)
            folder.fail("beiseitelegen", name, moved.error);
        if (moved.outcome == SetAside::Outcome::Moved) {
            std::string done =
                told + why + ". Kalumo hat sie als „" + moved.as + "“ beiseitegelegt";
            if (kept && kept->error == 0) {
                folder.save(name,
                            (rule.header.empty() ? std::string()
                                                 : std::string(rule.header).append(rule.lineEnd)) +
                                kept->text);
                done += keptText(*kept);
            } else {
                beginLogAnew(folder, rule);
                done += " und neu begonnen.";
                if (kept) done += " Lesen konnte Kalumo sie nicht.";
            }
            notes.push_back(std::move(done));
        }
    }
    folder.fail("schreiben", name, EAGAIN);
}

std::uint64_t appendLog(const ChildFolder& folder, OpenLog& log, const LogRule& rule,
                        std::string_view text) {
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
        folder.fail("schreiben", rule.name, error);
    }
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < static_cast<off_t>(text.size())) folder.fail("schreiben", rule.name, errno);
    log.end = static_cast<std::uint64_t>(end);
    return log.end - text.size();
}

} // namespace kalumo
