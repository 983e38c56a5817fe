// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "names.h"

#include "encoding.h"
#include "errors.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace kalumo::profiles {

namespace {

// Checks the names typed for children, derives folder names from them, and orders and searches
// names the German way. Rules about single characters work on decoded code points, while
// normalization, case folding and collation go through UTF-16, as ICU wants it. foldCase gives the
// key by which a typed name or a folder name counts as already in use. Ordering and the loose
// search use two collators that are opened on first use and then shared, and both fall back to
// foldCase when a collator could not be opened.
constexpr std::size_t kMaxNameLength = 40; // characters: one big button's worth
// Counts bytes, which here are characters, as the folder name is plain ASCII. The "-2" of a clash
// is added after the cut and may go beyond it.
constexpr std::size_t kMaxFolderLength = 40;

// Decodes UTF-8; false for malformed input.
bool decode(std::string_view text, std::u32string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = decodeUtf8(text, i);
        // What was decoded before the malformed place stays in `out`; folderNameFor clears it for
        // that reason.
        if (!c) return false;
        out += c->codePoint;
        i += c->length;
    }
    return true;
}

// Maps one code point to one, for Latin-1 and Latin Extended-A; anything else comes back
// unchanged. It serves the spelling of folder names, while comparisons use ICU's full folding in
// foldCase.
char32_t lower(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32; // Latin-1
    // Latin Extended-A pairs upper and lower case as even and odd code points.
    if (cp >= 0x100 && cp <= 0x137 && cp % 2 == 0) return cp + 1;
    // From here to 0x148 the pairs sit the other way round, the upper case on the odd code point:
    // "Ł" (0x141) becomes "ł" (0x142).
    if (cp >= 0x139 && cp <= 0x148 && cp % 2 == 1) return cp + 1;
    if (cp >= 0x14A && cp <= 0x177 && cp % 2 == 0) return cp + 1;
    // "Ÿ" is the exception of its block: its lower case lies back in Latin-1.
    if (cp == 0x178) return 0xFF;
    if (cp >= 0x179 && cp <= 0x17E && cp % 2 == 1) return cp + 1;
    return cp;
}

// Besides the control ranges this covers U+2028 and U+2029, the line and paragraph separators,
// which would break a name over two lines.
bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// Format characters (bidirectional controls, zero-width characters, ...) are
// invisible: "Anna" with one of them would look like "Anna".
bool isInvisible(char32_t cp) {
    return u_charType(static_cast<UChar32>(cp)) == U_FORMAT_CHAR;
}

std::u16string utf16(std::string_view utf8) {
    // UTF-8 never becomes more UTF-16 units than it had bytes, so one pass is enough. Malformed
    // input makes ICU fail and gives an empty string, which is why foldCase decodes the text as a
    // check before it comes here.
    std::u16string out(utf8.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                  utf8.data(), static_cast<int32_t>(utf8.size()), &error);
    out.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
    return out;
}

std::string utf8(const std::u16string& text) {
    // A UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair needs four for its
    // two units, so this buffer cannot be too small.
    std::string out(text.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length,
                reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                &error);
    out.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
    return out;
}

// Runs one of ICU's string transformations, growing the buffer as it asks.
template <typename Transform> std::u16string transformed(const std::u16string& in, Transform f) {
    std::u16string out(in.size() + 8, u'\0');
    for (int round = 0; round < 2; ++round) {
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length =
            f(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
              reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()), &error);
        // On overflow ICU reports the length it needs, so the second round has a buffer that fits.
        // The length differs from the input's when, for example, folding turns "ß" into "ss".
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(length) + 1, u'\0');
            continue;
        }
        // A failed transformation hands back the input, so that a comparison still has the text to
        // work with instead of an empty string.
        if (U_FAILURE(error)) return in;
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    return in;
}

std::u16string nfc(const std::u16string& text) {
    UErrorCode error = U_ZERO_ERROR;
    // The instance belongs to ICU and must not be closed.
    const UNormalizer2* normalizer = unorm2_getNFCInstance(&error);
    if (U_FAILURE(error)) return text;
    return transformed(text, [normalizer](UChar* dest, int32_t cap, const UChar* src,
                                          int32_t length, UErrorCode* e) {
        return unorm2_normalize(normalizer, src, length, dest, cap, e);
    });
}

std::u16string folded(const std::u16string& text) {
    return transformed(
        text, [](UChar* dest, int32_t cap, const UChar* src, int32_t length, UErrorCode* e) {
            return u_strFoldCase(dest, cap, src, length, U_FOLD_CASE_DEFAULT, e);
        });
}

// The text as a reader sees it: composed characters (NFC).
std::string composed(std::string_view text) {
    return utf8(nfc(utf16(text)));
}

// How a letter is spelt in a folder name: ASCII letters and digits as they
// are, German umlauts spelt out, the common accented letters without accent.
std::string_view spelt(char32_t cp) {
    // Lowering first means that the cases need to list lower-case letters alone. An empty answer
    // means that no spelling is known, and folderNameFor then puts a dash: "ł" is such a letter.
    switch (lower(cp)) {
    case 0xE4:
        return "ae";
    case 0xF6:
        return "oe";
    case 0xFC:
        return "ue";
    case 0xDF:
        return "ss";
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3:
    case 0xE5:
        return "a";
    case 0xE7:
        return "c";
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEB:
        return "e";
    case 0xEC:
    case 0xED:
    case 0xEE:
    case 0xEF:
        return "i";
    case 0xF1:
        return "n";
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF8:
        return "o";
    case 0xF9:
    case 0xFA:
    case 0xFB:
        return "u";
    case 0xFD:
    case 0xFF:
        return "y";
    default:
        return {};
    }
}

} // namespace

std::string foldCase(std::string_view text) {
    std::u32string cps;
    // Malformed text is returned byte for byte; sent through utf16 it would become empty and equal
    // to every other malformed text.
    if (!decode(text, cps)) return std::string(text);
    // Full case folding makes "Strauß" and "STRAUSS" one name; NFC on both
    // sides makes a decomposed umlaut the same as a composed one.
    return utf8(nfc(folded(nfc(utf16(text)))));
}

// The order matters: characters are judged as typed, before composing and trimming, so a tab at
// the end is refused and not silently removed. Length and emptiness are judged last, on what is
// really kept.
std::string checkedName(std::string_view typed, const std::vector<std::string>& others) {
    std::u32string cps;
    if (!decode(typed, cps)) throw Error("Der Name enthält Zeichen, die Kalumo nicht lesen kann.");
    for (char32_t cp : cps)
        if (isControl(cp)) throw Error("Der Name darf keine Steuerzeichen enthalten.");
    for (char32_t cp : cps)
        if (isInvisible(cp))
            throw Error("Der Name darf keine unsichtbaren Zeichen enthalten (etwa ein "
                        "Leerzeichen ohne Breite oder eine Schreibrichtungsmarke).");
    cps.clear();
    // Composing comes before the count, so "u" with a combining diaeresis is one character of the
    // 40. The result of decode needs no check, as the same text was decoded above.
    decode(composed(typed), cps);
    // The ordinary, the no-break and the ideographic space. They are removed at the ends and stay
    // inside the name.
    const auto blank = [](char32_t cp) { return cp == ' ' || cp == 0xA0 || cp == 0x3000; };
    while (!cps.empty() && blank(cps.front()))
        cps.erase(cps.begin());
    while (!cps.empty() && blank(cps.back()))
        cps.pop_back();
    if (cps.empty()) throw Error("Bitte einen Namen eingeben.");
    if (cps.size() > kMaxNameLength)
        throw Error("Der Name darf höchstens " + std::to_string(kMaxNameLength) +
                    " Zeichen lang sein.");
    std::string name;
    for (char32_t cp : cps)
        appendUtf8(name, cp);
    const std::string folded = foldCase(name);
    for (const auto& other : others)
        if (foldCase(other) == folded)
            throw Error("Es gibt schon ein Kind mit dem Namen „" + other + "“.");
    return name;
}

// Each character becomes itself, its spelling or a dash. A dash is not put first or after another
// dash, so "Zoë & Max" gives "zoe-max": the blank makes the dash, "&" and the second blank add
// nothing.
std::string folderNameFor(std::string_view name, const std::vector<std::string>& taken) {
    std::u32string cps;
    // An unreadable name is treated like one without usable letters and ends as "kind".
    if (!decode(name, cps)) cps.clear();
    std::string base;
    for (char32_t cp : cps) {
        const char32_t c = lower(cp);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            base += static_cast<char>(c);
        else if (const auto s = spelt(c); !s.empty())
            base += s;
        else if (!base.empty() && base.back() != '-')
            base += '-';
        if (base.size() >= kMaxFolderLength) break;
    }
    // A spelling of two letters can overshoot: 39 characters and "ä" make 41, cut to 40 here.
    // Dashes are trimmed after the cut, as the cut may leave one at the end.
    base = base.substr(0, kMaxFolderLength);
    while (!base.empty() && base.back() == '-')
        base.pop_back();
    if (base.empty()) base = "kind";

    std::vector<std::string> folded;
    for (const auto& t : taken)
        folded.push_back(foldCase(t));
    std::string candidate = base;
    // The candidate is lower-case ASCII already, so only the taken names had to be folded. With
    // "anna" and "anna-2" taken, the loop ends at "anna-3".
    for (int n = 2; std::find(folded.begin(), folded.end(), candidate) != folded.end(); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

namespace {

// One collator per strength for the program's life; comparing is safe from
// several threads, as nothing changes it after opening.
UCollator* german(UCollationStrength strength) {
    auto open = [](UCollationStrength s) -> UCollator* {
        UErrorCode error = U_ZERO_ERROR;
        UCollator* c = ucol_open("de", &error);
        if (U_FAILURE(error)) return nullptr;
        ucol_setStrength(c, s);
        // Composed and decomposed accents sort alike.
        ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &error);
        return c;
    };
    // Static locals are initialized once even when several threads arrive together. A failed
    // opening is kept as nullptr for the rest of the run, so callers must test for it.
    static UCollator* const tertiary = open(UCOL_TERTIARY);
    static UCollator* const primary = open(UCOL_PRIMARY);
    return strength == UCOL_PRIMARY ? primary : tertiary;
}

UCollationResult collate(UCollator* c, const std::u16string& a, const std::u16string& b) {
    return ucol_strcoll(c, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                        reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
}

} // namespace

bool before(std::string_view a, std::string_view b) {
    UCollator* c = german(UCOL_TERTIARY);
    if (c == nullptr) return foldCase(a) < foldCase(b);
    // False for equal names, as a sort needs from its comparison. At tertiary strength accents and
    // case decide between names whose base letters are the same.
    return collate(c, utf16(a), utf16(b)) == UCOL_LESS;
}

bool beginsLike(std::string_view name, std::string_view typed) {
    UCollator* c = german(UCOL_PRIMARY);
    // The beginning that matches may have another length than the typed text, as "ß" collates like
    // "ss" at the primary level: "strass" is found in "Straße" after five letters. So the lengths
    // are tried one by one.
    const std::u16string n = nfc(utf16(name));
    const std::u16string t = nfc(utf16(typed));
    if (c == nullptr) return foldCase(name).starts_with(foldCase(typed));
    // The shortest beginning of the name that collates like the typed text.
    for (std::size_t length = 1; length <= n.size(); ++length)
        if (collate(c, n.substr(0, length), t) == UCOL_EQUAL) return true;
    // An empty text does not collate like a beginning with a letter in it, so the case of nothing
    // typed is answered here.
    return t.empty();
}

bool beginsExactly(std::string_view name, std::string_view typed) {
    const std::string n = foldCase(name);
    const std::string t = foldCase(typed);
    if (!n.starts_with(t)) return false;
    // The whole name was typed, so no mark can follow.
    if (t.size() == n.size()) return true;
    // A letter with an accent that has no composed form is the letter and a
    // combining mark: "n" is not the beginning of "n̈".
    const auto next = decodeUtf8(n, t.size());
    if (!next) return true;
    const auto type = u_charType(static_cast<UChar32>(next->codePoint));
    return type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK &&
           type != U_COMBINING_SPACING_MARK;
}

std::size_t typedMatch(const std::vector<std::string>& names, std::string_view typed) {
    // Two full passes, not one with both tests: for "o" among "Ömer", "Otto" a single pass would
    // stop at "Ömer", while the first pass here finds "Otto".
    for (std::size_t i = 0; i < names.size(); ++i)
        if (beginsExactly(names[i], typed)) return i;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (beginsLike(names[i], typed)) return i;
    return names.size();
}

} // namespace kalumo::profiles
