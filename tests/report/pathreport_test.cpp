// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "facts.h"
#include "pace.h"
#include "pathreport.h"

#include <gtest/gtest.h>

namespace kalumo::report {
namespace {

const long long kJan4 = *dayFromText("2027-01-04");

void know(FactTempo& fact) {
    fact.add(true, 1200, {kJan4, kJan4 * 86400 + 9 * 3600});
    fact.add(true, 1200, {kJan4 + 1, (kJan4 + 1) * 86400 + 9 * 3600});
}

// Lena knows 37 of Stufe 1's 51 facts: 4 more open Stufe 2.
ChildData lena() {
    ChildData child;
    child.name = "Lena";
    child.answers.present = true;
    PathRecord path = startingPath();
    path.reached = {kJan4};
    child.path = path;
    int known = 0;
    for (int line = 0; line < kFacts && known < 37; ++line)
        if (stageOf({Kind::Times, line}) == 1) {
            know(child.answers.facts[static_cast<std::size_t>(line)]);
            ++known;
        }
    return child;
}

TEST(PathReportTest, TellsTheStageSinceWhenAndWhatIsStillToKnow) {
    const auto sentences = pathSentences(lena());
    ASSERT_EQ(sentences.size(), 4u);
    EXPECT_EQ(sentences[0], "Lena folgt dem Lernweg: Stufe 1 von 5, „Mit 1, 2 und 10“, seit dem "
                            "04.01.2027.");
    EXPECT_EQ(sentences[1], "Noch 4 Aufgaben sicher wissen bis Stufe 2.");
    // The 14 open facts not yet known, named as the window writes them.
    EXPECT_EQ(sentences[2].rfind("Noch nicht sicher: ", 0), 0u);
    EXPECT_NE(sentences[2].find("9 · 2"), std::string::npos) << sentences[2];
    EXPECT_EQ(std::count(sentences[2].begin(), sentences[2].end(), ','), 12);
    EXPECT_EQ(sentences[3].rfind("Das nächste Spiel bringt neu: ", 0), 0u);

    ChildData rows = lena();
    rows.path->follows = false;
    EXPECT_TRUE(pathSentences(rows).empty()) << "a child by rows has no stage";

    ChildData last = lena();
    last.path->last = 1;
    EXPECT_EQ(pathSentences(last)[1], "Die Lehrkraft hat den Lernweg bei Stufe 1 enden lassen.");
}

TEST(PathReportTest, TheClassPageCountsTheChildrenInEachStage) {
    EXPECT_EQ(stageCounts({0, 0}), "");
    EXPECT_EQ(stageCounts({1, 0, 2, 1, 5}),
              "Auf dem Lernweg: 2 Kinder in Stufe 1, 1 Kind in Stufe 2 und 1 Kind in Stufe 5.");
    ChildData child = lena();
    EXPECT_EQ(childStage(child), 1);
    child.path->reached.push_back(kJan4 + 3);
    EXPECT_EQ(childStage(child), 2);
    child.path.reset();
    EXPECT_EQ(childStage(child), 0);
}

} // namespace
} // namespace kalumo::report
