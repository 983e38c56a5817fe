// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "speech.h"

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
    const std::string remember = w.Label11.visible ? std::string(" ") + sentence(w.Label11.text) : "";
    // What to type comes last: it is what the child does next.
    if (w.Hint.visible)
        return w.Label12.text + "." + remember + " " +
               (w.Hint.spoken.empty() ? spokenSums(w.Hint.sentence) : w.Hint.spoken) + " " +
               typeTheProduct(product);
    if (!w.Label11.visible) return w.Label12.text;
    return w.Label12.text + ", " + w.Edit1.text + "." + remember;
}

} // namespace kalumo
