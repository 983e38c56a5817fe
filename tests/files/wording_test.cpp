// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// What a screen reader hears of a shown caption or name, built below the
// windows: no sign a German synthesizer says as a word.

#include "wording.h"

#include "unheard.h"

#include <gtest/gtest.h>

namespace kalumo {
namespace {

TEST(SpokenTest, ShownTextsAreSaidWithoutTheirSigns) {
    const std::pair<const char*, const char*> cases[] = {
        {"Lehrerpasswort:", "Lehrerpasswort"},
        {"&Kinder:", "Kinder"},
        {"Zeit pro Durchgang (s):", "Zeit pro Durchgang in Sekunden"},
        {"1-er Reihe", "1er Reihe"},
        {"3-er-Reihe", "3er Reihe"},
        {"Anna – noch nicht gespielt – Hinweis", "Anna, noch nicht gespielt, Hinweis"},
        {"Ben (Ordner ben2)", "Ben, Ordner ben2"},
        {"Für diese &Kinder (keines angekreuzt: für alle):",
         "Für diese Kinder, keines angekreuzt, für alle"},
        {"wärmt sich auf; dabei misst", "wärmt sich auf, dabei misst"},
        {"Die Klasse „4a“", "Die Klasse 4a"},
        {"Spiel starten", "Spiel starten"},
        {"", ""},
        {": :", ""},
    };
    for (const auto& [shown, said] : cases) {
        EXPECT_EQ(spokenFrom(shown), said) << shown;
        EXPECT_EQ(test::readOutSign(said), "") << said;
    }
    // Only the signs go: a name's own letters and hyphen stay whole.
    EXPECT_EQ(spokenFrom("Müller-Lüdenscheidt (k2): "), "Müller-Lüdenscheidt, k2");
}

} // namespace
} // namespace kalumo
