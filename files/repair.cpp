// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "repair.h"

#include "errors.h"
#include "folderfiles.h"
#include "savepoint.h"
#include "setaside.h"

#include <cerrno>
#include <unistd.h>

namespace kalumo {

namespace {

bool later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

bool childsOwnCopy(const ChildFolder& folder, const struct stat& st) {
    struct stat dir {};
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
    return st.st_uid == ::geteuid() || (::fstat(folder.fd(), &dir) == 0 && st.st_uid == dir.st_uid);
}

std::optional<std::string> repairDataFile(const ChildFolder& folder, const StepLock& step,
                                          const DataFileRule& rule, const std::tm& now,
                                          const StartTable* start, bool* restarted) {
    const std::string name(rule.name);
    // Each round judges what the name names now; another window may have
    // mended it meanwhile, and then nothing of its work is undone.
    for (int round = 0; round < 5; ++round) {
        const ChildFolder::Entry judged = folder.readEntry(name);
        const auto why = judged.error != 0 ? std::optional(readProblem(judged.error))
                                           : formatDamage(rule, judged.bytes);
        if (!why) return std::nullopt;
        // A file the child may do without is missing when none was chosen;
        // only where its good version stands did a pupil remove it.
        if (rule.optional && !judged.present) {
            const ChildFolder::Entry good = folder.readEntry(goodCopyOf(name));
            if (good.error != 0 || !childsOwnCopy(folder, good.st) ||
                formatDamage(rule, good.bytes))
                return std::nullopt;
        }
        std::string text = damageSentence(folder, rule, *why);
        std::string done = " Kalumo hat ";
        if (judged.present) {
            reachSavePoint(SavePoint::Judged, name);
            const auto moved = setAsideDamaged(folder.fd(), name, judged.st, now);
            if (moved.outcome == SetAside::Outcome::NoLongerThere) continue;
            if (moved.outcome == SetAside::Outcome::Failed)
                folder.fail("beiseitelegen", name, moved.error);
            done += "sie als „" + moved.as + "“ beiseitegelegt und ";
        }
        // Put in place only while nothing else stands at the name.
        ChildFolder::Entry gone;
        gone.error = ENOENT;
        // A previous version may have been planted too: it must pass the same check.
        const ChildFolder::Entry good = folder.readEntry(goodCopyOf(name));
        const bool goodFits =
            good.error == 0 && childsOwnCopy(folder, good.st) && !formatDamage(rule, good.bytes);
        const bool startFits = start != nullptr && !formatDamage(rule, start->bytes);
        if (goodFits && (!startFits || later(good.st.st_mtim, start->modified))) {
            if (!saveDataFile(folder, step, rule, good.bytes, &gone)) continue;
            return text + done + "eine frühere Fassung wieder eingesetzt.";
        }
        if (startFits) {
            if (!saveDataFile(folder, step, rule, start->bytes, &gone)) continue;
            return text + done +
                   "die Punkte wieder eingesetzt, mit denen dieses Spiel begonnen hat.";
        }
        // An optional file with a starting text of its own is begun anew from it.
        if (rule.optional && rule.starting == nullptr)
            return text + done + std::string(rule.restarted);
        const std::string startingFile = dataPath(folder.startingFiles(), name);
        std::string starting;
        try {
            starting = rule.starting != nullptr ? rule.starting() : readBytes(startingFile);
        } catch (const Error&) {
            throw Error(text + " Die Startdatei „" + startingFile +
                        "“ fehlt oder kann nicht gelesen werden. Bitte Kalumo neu installieren.");
        }
        if (!saveDataFile(folder, step, rule, starting, &gone)) continue;
        if (restarted != nullptr) *restarted = rule.scores;
        return text + done + std::string(rule.restarted);
    }
    throw Error(damageSentence(folder, rule, "wird immer wieder verändert") +
                " Kalumo konnte sie nicht ersetzen.");
}

} // namespace kalumo
