// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include "childfiles.h"
#include "datafiles.h"

#include <optional>
#include <string>
#include <string_view>

namespace kalumo {

class ChildFolder;
class StepLock;

// The kinds of facts a child's game can ask. Only a child's folder has a
// choice; the program started in a folder asks the multiplication facts.
enum class Kind {
    Times,    // a · b, a and b 1..10: basis.lrn
    Division, // (a · b) : b = a, a and b 1..10: geteilt.lrn
    Zero,     // 0 · b, a · 0 (0..10) and 0 : a (1..10): null.lrn
};
inline constexpr Kind kKinds[] = {Kind::Times, Kind::Division, Kind::Zero};
inline constexpr int kKindCount = 3;
constexpr int kindNumber(Kind kind) {
    return static_cast<int>(kind);
}

constexpr int factCount(Kind kind) {
    return kind == Kind::Zero ? kZeroFacts : kFacts;
}

// Each kind's word in the file ("mal", "geteilt", "null") and its name.
std::string_view kindWord(Kind kind);
std::string_view kindTitle(Kind kind); // "Geteiltaufgaben"

struct KindsChosen {
    bool times = true;
    bool division = false;
    // The rows that division keeps for itself; without them, the
    // multiplication rows of the settings file.
    std::optional<RowFlags> divisionRows;
    bool zero = false;

    bool has(Kind kind) const {
        return kind == Kind::Times ? times : kind == Kind::Division ? division : zero;
    }
    bool any() const { return times || division || zero; }
};

// Division's rows as a choice keeps them: its own only where they differ
// from the multiplication rows `times`; otherwise none, following those.
std::optional<RowFlags> ownDivisionRows(const RowFlags& division, const RowFlags& times);

// The bytes of aufgaben.txt: the kinds in the order above, a division's own
// rows ascending after its word, Windows-1252 with CR LF as every data file.
// kalumo::Error for a choice the file cannot hold (no kind, own rows none).
std::string kindsBytes(const KindsChosen& kinds);

// The bytes read back, or why they cannot be played, in German, to follow
// the file's name as a damage sentence does ("Zeile 2 nennt „mal“ ein
// zweites Mal"). Strict, because whatever a pupil plants must never pass
// for a choice: the exact lower-case words, each at most once; rows are
// the decimals 1 to 10 without sign or leading zero, each at most once,
// after "geteilt" only; at least one kind. Line ends may be CR LF, LF or
// CR (a teacher's editor may write any); blanks and tabs separate words
// and may stand around them. An empty line, a NUL byte or more bytes than
// kKindsFileLimit are damage.
struct KindsRead {
    std::optional<KindsChosen> kinds;
    std::string damage; // "" when the kinds were read
};
KindsRead parseKinds(std::string_view bytes);

// The longest file a choice can be is far below this; a longer one is no
// teacher's.
inline constexpr std::size_t kKindsFileLimit = 1024;

// The child's choice: a missing file means the multiplication facts alone,
// as before there was a choice. Anything else that cannot be read is damage.
KindsRead readKinds(const ChildFolder& folder);
// The teacher's choice, in a step, kept as its good version; a chosen
// kind's score file that is missing yet starts from 0 for every fact. The
// Malaufgaben alone remove the file and its good version: the folder is
// then as it was before there was a choice.
void saveKinds(const ChildFolder& folder, const KindsChosen& kinds);
// The same in the caller's step.
void saveKinds(const ChildFolder& folder, const StepLock& step, const KindsChosen& kinds);

// Whether a data file is in play for the choice read: a kind's score file
// only while its kind is chosen (a damaged choice is the Malaufgaben alone).
bool inPlay(const KindsRead& read, const DataFileRule& rule);

// "Die Aufgabendatei „…/aufgaben.txt“ <why>."
std::string kindsDamageSentence(const ChildFolder& folder, const std::string& why);

// Each kind's score file, judged as basis.lrn is (rows of childfiles.h).
const DataFileRule& scoreRule(Kind kind);

// A kind's score file as it starts: 0 for every fact, one a line, CR LF.
std::string startingScores(Kind kind);

} // namespace kalumo
