// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "terms.h"

#include <algorithm>
#include <vector>

namespace kalumo {

namespace {

bool isSign(std::string_view word) {
    return word == "·" || word == ":" || word == "+" || word == "−" || word == "=";
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number, perhaps with the mark that ends its sentence or clause
// ("49.", "7,", "0:", "10)"); a date or a decimal is no term's number.
bool isNumber(std::string_view word) {
    if (!word.empty() && std::string_view(".,:;)").find(word.back()) != std::string_view::npos)
        word.remove_suffix(1);
    return !word.empty() && std::all_of(word.begin(), word.end(), isDigit);
}

// A number that ends its chain: a mark after it, or no sign following.
bool endsChain(std::string_view word) {
    return word.back() < '0' || word.back() > '9';
}

} // namespace

std::string keepTermsTogether(std::string_view text) {
    // Each line on its own: a term never runs across a line's end.
    if (const std::size_t end = text.find('\n'); end != std::string_view::npos)
        return keepTermsTogether(text.substr(0, end)) + '\n' +
               keepTermsTogether(text.substr(end + 1));
    std::vector<std::string_view> words;
    for (std::size_t from = 0;;) {
        const std::size_t space = text.find(' ', from);
        words.push_back(text.substr(from, space - from));
        if (space == std::string_view::npos) break;
        from = space + 1;
    }
    // Whether another "=" follows the one at `i` in the same chain.
    const auto anotherEquals = [&words](std::size_t i) {
        for (std::size_t j = i + 1; j + 1 < words.size(); j += 2) {
            if (!isNumber(words[j]) || endsChain(words[j]) || !isSign(words[j + 1])) return false;
            if (words[j + 1] == "=") return true;
        }
        return false;
    };
    // How many numbers the sum at the sign `i` adds: a long one ("sechsmal
    // nichts" as 0 + 0 + 0 + 0 + 0 + 0) may break before a sign of it.
    const auto termsOfSum = [&words](std::size_t i) {
        const auto plusOrMinus = [](std::string_view w) { return w == "+" || w == "−"; };
        std::size_t first = i, last = i;
        while (first >= 2 && plusOrMinus(words[first - 2]) && isNumber(words[first - 1]))
            first -= 2;
        while (last + 2 < words.size() && !endsChain(words[last + 1]) &&
               plusOrMinus(words[last + 2]))
            last += 2;
        return (last - first) / 2 + 2;
    };
    std::string out(words.front());
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view before = words[i - 1], word = words[i];
        bool together = false;
        // "= 49", "bei · 7", but not the "·" that stands between a date and a count.
        if (isSign(before) && isNumber(word))
            together = i < 2 || isNumber(words[i - 2]) ||
                       std::none_of(words[i - 2].begin(), words[i - 2].end(), isDigit);
        if (isSign(word) && isNumber(before) && !endsChain(before)) {
            if (word == "=")
                together = !anotherEquals(i);
            else
                together = (word != "+" && word != "−") || termsOfSum(i) <= 3;
        }
        if (isSign(word) && !isNumber(before) && word == "=" && i + 1 < words.size() &&
            isNumber(words[i + 1]))
            together = !anotherEquals(i); // "7 Zehner = 70."
        out += together ? kNoBreakSpace : std::string_view(" ");
        out += word;
    }
    return out;
}

} // namespace kalumo
