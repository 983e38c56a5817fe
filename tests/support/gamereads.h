// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

// What the engine's game tests read back of a driven game: the fact the
// window asks and the answer log's records, each check failing the test
// that reads something the game could not have left.

#include "answerlog.h"
#include "convert.h"
#include "driver.h"
#include "kinds.h"
#include "linefile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kalumo::test {

// The fact the window asks now, read from what it shows.
inline Fact shownFact(const GameDriver& g) {
    const int left = textToInt(g.window.lfa1.text), right = textToInt(g.window.lfa2.text);
    const bool divided = g.window.Sign == ":";
    const auto fact =
        factOf({left, divided ? Operation::Op::Divided : Operation::Op::Times, right, g.product()});
    EXPECT_TRUE(fact) << left << g.window.Sign << right;
    return fact.value_or(Fact{});
}

// The fact an answer line names.
inline Fact factOfAnswer(const AnswerRecord& r) {
    const auto fact = factOf(
        {r.a, r.op == AnswerRecord::Op::Divided ? Operation::Op::Divided : Operation::Op::Times,
         r.b, resultOf(r)});
    EXPECT_TRUE(fact) << r.a << " " << r.b;
    return fact.value_or(Fact{});
}

// The answers of the answer log after its header, read back as the report reads them.
inline std::vector<AnswerRecord> loggedAnswers(const GameDriver& g) {
    std::vector<AnswerRecord> records;
    const std::vector<std::string> lines = readLines(g.dir.file(kAnswerLogFile));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto record = parseAnswerLine(lines[i]);
        EXPECT_TRUE(record) << lines[i];
        if (record) records.push_back(*record);
    }
    return records;
}

} // namespace kalumo::test
