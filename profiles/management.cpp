// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "management.h"

#include "childfolder.h"
#include "classsettings.h"
#include "errors.h"
#include "giving.h"
#include "lock.h"

#include <string_view>

namespace kalumo::profiles {

namespace {

// Whether the notes hold anything but white space, as Qt trims it from a
// text shown (the ASCII blanks and the Unicode spaces in UTF-8).
bool anyText(std::string_view text) {
    static constexpr std::string_view kSpaces[] = {"\u0085", "\u00a0", "\u1680", "\u2000", "\u2001",
                                                   "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
                                                   "\u2007", "\u2008", "\u2009", "\u200a", "\u2028",
                                                   "\u2029", "\u202f", "\u205f", "\u3000"};
    while (!text.empty()) {
        if (std::string_view(" \t\n\v\f\r").find(text.front()) != std::string_view::npos) {
            text.remove_prefix(1);
            continue;
        }
        bool space = false;
        for (const std::string_view s : kSpaces)
            if (text.starts_with(s)) {
                text.remove_prefix(s.size());
                space = true;
                break;
            }
        if (!space) return true;
    }
    return false;
}

} // namespace

ShownNotes notesOf(const Child& child) {
    try {
        return readNotes(ChildFolder(child.folder));
    } catch (const Error&) {
        return {};
    }
}

std::vector<bool> withNotes(const std::vector<Child>& children) {
    std::vector<bool> with;
    with.reserve(children.size());
    for (const Child& child : children)
        with.push_back(anyText(notesOf(child).text));
    return with;
}

bool dismissNotes(const Child& child, const ShownNotes& shown, const std::tm& now) {
    const GiveNewEntriesTo giving(child.pupil);
    return kalumo::dismissNotes(ChildFolder(child.folder), shown, now);
}

std::string lockHolder(const Child& child) {
    return FolderLock::holderOf(child.folder);
}

bool freeLock(const Child& child) {
    return FolderLock::free(child.folder);
}

Settings startingSettings(const std::string& startingFiles) {
    try {
        return settingsIn(startingFiles);
    } catch (const Error&) {
        return Settings{120, 5, 2, 2, {}};
    }
}

void measureAgain(const Child& child) {
    const GiveNewEntriesTo giving(child.pupil);
    measureAgain(child.folder);
}

} // namespace kalumo::profiles
