// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "warmup.h"

#include "convert.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kalumo {

namespace {

// German number words of 0 to 100, as a synthesizer says them.
std::string numberWords(int n) {
    static constexpr std::array<std::string_view, 20> kOnes = {
        "null",     "eins",     "zwei",     "drei",     "vier",     "fünf",    "sechs",
        "sieben",   "acht",     "neun",     "zehn",     "elf",      "zwölf",   "dreizehn",
        "vierzehn", "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
    static constexpr std::array<std::string_view, 10> kTens = {
        "",        "",        "zwanzig", "dreißig", "vierzig",
        "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};
    if (n < 0 || n >= 100) return "hundert"; // nothing asked is larger
    if (n < 20) return std::string(kOnes[static_cast<std::size_t>(n)]);
    const std::string tens(kTens[static_cast<std::size_t>(n / 10)]);
    if (n % 10 == 0) return tens;
    return (n % 10 == 1 ? std::string("ein")
                        : std::string(kOnes[static_cast<std::size_t>(n % 10)])) +
           "und" + tens;
}

// a e i o u y and the umlauts' second UTF-8 bytes (ä ö ü, Ä Ö Ü).
bool vowel(unsigned char c, unsigned char before) {
    if (before == 0xC3)
        return c == 0xA4 || c == 0xB6 || c == 0xBC || c == 0x84 || c == 0x96 || c == 0x9C;
    const char l = static_cast<char>(std::tolower(c));
    return l == 'a' || l == 'e' || l == 'i' || l == 'o' || l == 'u' || l == 'y';
}

int syllables(std::string_view words) {
    int count = 0;
    bool inVowels = false;
    unsigned char before = 0;
    for (unsigned char c : words) {
        if (c == 0xC3) {
            before = c;
            continue; // an umlaut's first byte: its second decides
        }
        const bool v = vowel(c, before);
        if (v && !inVowels) ++count;
        inVowels = v;
        before = c;
    }
    return count;
}

} // namespace

int extraFromWarmUp(std::vector<long long> times) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const long long median = n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2] + 1) / 2;
    return static_cast<int>(std::clamp<long long>(median - kQuickTypistMs, 0, kMaxExtraMs));
}

bool warmUpDue(const std::optional<Pace>& pace, long long today) {
    if (!pace || pace->mode != Pace::Mode::Measure) return false;
    return !pace->day || *pace->day > today || today - *pace->day > kPaceDays;
}

int hearingLength(std::string_view spoken) {
    int length = 0;
    std::string words;
    for (std::size_t i = 0; i < spoken.size();) {
        const char c = spoken[i];
        if (c >= '0' && c <= '9') {
            int n = 0;
            while (i < spoken.size() && spoken[i] >= '0' && spoken[i] <= '9' && n <= 100)
                n = n * 10 + (spoken[i++] - '0');
            words += ' ' + numberWords(n) + ' ';
            continue;
        }
        if (c == '.' || c == ',' || c == '!' || c == '?') ++length;
        words += c;
        ++i;
    }
    return length + syllables(words);
}

int longestProblemHeard(const std::vector<Fact>& asked) {
    int longest = 0;
    for (const Fact& fact : asked) {
        const Operation op = operationOf(fact);
        // The problem appears a second or more after its verdict (at a tick
        // of a correction of two seconds at least): that second is about as
        // long as the reminder, left out here. The synthesizer pauses
        // between the two announcements as at a sentence's end: one more.
        const std::string heard =
            "ZU LANGSAM, " + intToText(op.result) + ". Aufgabe " + spokenProblem(fact) + ".";
        longest = std::max(longest, hearingLength(heard) + 1);
    }
    return longest;
}

WarmUp::WarmUp(std::uint32_t seed, int listening) : listening_(listening) {
    // Two digits each, as most products have, none twice in a row.
    Random random(seed);
    int last = 0;
    for (int& n : numbers_) {
        do {
            n = 12 + random.draw(88);
        } while (n == last);
        last = n;
    }
}

std::string WarmUp::shown() const {
    return "Zum Aufwärmen: " + intToText(number());
}

std::string WarmUp::spoken() const {
    const int left = kWarmUpItems - std::min(done_, kWarmUpItems - 1);
    std::string said;
    if (done_ == 0)
        said = "Zum Aufwärmen kommen " + intToText(kWarmUpItems) +
               " Zahlen, danach beginnt das Spiel.";
    else if (left == 1)
        said = "Die letzte Zahl, danach beginnt das Spiel.";
    else
        said = "Noch " + intToText(left) + " Zahlen.";
    const std::string number = " Tippe die Zahl " + intToText(this->number()) + " ab.";
    // As long as the longest problem, hardly longer: the extra time is
    // counted off every answer's time in the report.
    static constexpr std::array<std::string_view, 4> kWait = {
        " Hör gut zu.", " Die Zahl kommt am Schluss.", " Pass gut auf.", " Gleich kommt sie."};
    for (std::size_t i = 0; hearingLength(said + number) < listening_; ++i)
        said += kWait[i % kWait.size()];
    return said + number;
}

bool WarmUp::entered(long long ms) {
    times_.push_back(ms);
    return ++done_ < kWarmUpItems;
}

} // namespace kalumo
