// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "answerlog.h"



namespace kalumo {

namespace {

std::string_view verdictWord(AnswerRecord::Verdict v) {
    switch (v) {
    case AnswerRecord::Verdict::Right:
        return "richtig";
    case AnswerRecord::Verdict::Wrong:
        return "falsch";
    case AnswerRecord::Verdict::Late:
        break;
    }
    return "zu langsam";
}

} // namespace

std::string csvCell(std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string answerLine(const AnswerRecord& r) {
    std::string line = r.when;
    line.append(";").append(std::to_string(r.a));
    line.append(";").append(std::to_string(r.b));
    line.append(";").append(csvCell(r.typed));
    line.append(";").append(verdictWord(r.verdict));
    line.append(";").append(r.repeat ? "ja" : "nein");
    line.append(";").append(r.firstChange < 0 ? std::string() : std::to_string(r.firstChange));
    line.append(";").append(std::to_string(r.answered));
    return line;
}

} // namespace kalumo
