// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "speech.h"

#include "childgame.h"
#include "game.h"
#include "hint.h"

namespace kalumo {

namespace {

std::string sentence(const std::string& text) {
    return text.empty() || text.back() == '.' ? text : text + ".";
}

} // namespace

std::string problemSpeech(const Window& w, bool correcting) {
    // The warm-up's own sentences say what to do and how many numbers come.
    if (w.WarmUp.visible) return w.SpokenWarmUp;
    // A calm correction is no new problem: the one after it is said anew.
    if (!w.Edit1.enabled || correcting) return "";
    // Without a kind's words the problem is a multiplication, as before kinds.
    return w.SpokenProblem.empty() ? w.lfa1.text + " mal " + w.lfa2.text : w.SpokenProblem;
}

std::string verdictSpeech(const Window& w, int product) {
    if (!w.Label12.visible) return "";
    // Appended, not added: GCC 12 warns falsely on a literal + a temporary.
    std::string remember;
    if (w.Label11.visible) remember.append(" ").append(sentence(w.Label11.text));
    // What to type comes last: it is what the child does next.
    if (w.Hint.visible)
        return w.Label12.text + "." + remember + " " +
               (w.Hint.spoken.empty() ? spokenSums(w.Hint.sentence) : w.Hint.spoken) + " " +
               typeTheProduct(product);
    if (!w.Label11.visible) return w.Label12.text;
    return w.Label12.text + ", " + w.Edit1.text + "." + remember;
}

WindowSpeech::Names WindowSpeech::names() const {
    const Window& w = game_.window();
    Names names;
    names.problem = w.lfa1.text.empty() ? "Aufgabe" : problemSpeech(w, false);
    const Label* counters[] = {&w.Label4, &w.Label6, &w.Label8, &w.Label10};
    for (std::size_t i = 0; i < names.counters.size(); ++i)
        names.counters[i] = std::string(kCounterNames[i]) + " " + counters[i]->text;
    names.verdict = w.Label12.text;
    return names;
}

WindowSpeech::News WindowSpeech::news() {
    const Window& w = game_.window();
    News news;
    // A warm-up's number is heard the same way, for it measures that too.
    const std::string problem = problemSpeech(w, child_ != nullptr && child_->correcting());
    if (problem != problem_) news.problem = problem_ = problem;
    const std::string verdict = verdictSpeech(w, game_.state.product);
    if (verdict != verdict_) {
        verdict_ = verdict;
        if (!verdict.empty()) news.verdict = verdict;
    }
    return news;
}

} // namespace kalumo
