// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "datafiles.h"

#include "childfiles.h"
#include "encoding.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>
#include <vector>

namespace kalumo {

std::string currentDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
        if (errno != ERANGE) return "."; // the directory is gone; let the open report it
        buffer.resize(buffer.size() * 2);
    }
}

std::string dataPath(std::string_view dir, std::string_view name) {
    std::string path;
    path.reserve(dir.size() + 1 + name.size());
    path.append(dir).append("/").append(name);
    return path;
}

struct TimeFormatter::Locale {
    explicit Locale(const char* name)
        : handle(::newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, nullptr)) {}
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;
    ~Locale() {
        if (handle != nullptr) ::freelocale(handle);
    }
    locale_t handle;
};

TimeFormatter::TimeFormatter(std::shared_ptr<Locale> locale, std::string dateFormat,
                             std::string timeFormat)
    : locale_(std::move(locale)), dateFormat_(std::move(dateFormat)),
      timeFormat_(std::move(timeFormat)) {
    if (locale_->handle != nullptr)
        utf8_ = std::string_view(::nl_langinfo_l(CODESET, locale_->handle)) == "UTF-8";
}

// Explicit formats use the C locale, whatever the process's global locale is.
TimeFormatter::TimeFormatter(std::string dateFormat, std::string timeFormat)
    : TimeFormatter(std::make_shared<Locale>("C"), std::move(dateFormat), std::move(timeFormat)) {}

TimeFormatter::TimeFormatter(const std::string& localeName, std::string dateFormat,
                             std::string timeFormat)
    : TimeFormatter(std::make_shared<Locale>(localeName.c_str()), std::move(dateFormat),
                    std::move(timeFormat)) {}

std::string timeLocaleName(const char* (*getenv)(const char*)) {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

TimeFormatter TimeFormatter::fromEnvironment() {
    return forLocale(
        timeLocaleName([](const char* name) -> const char* { return std::getenv(name); }));
}

TimeFormatter TimeFormatter::forLocale(const std::string& name) {
    // Formats and character set from one locale: mixing LC_TIME's formats with
    // another category's character set would put foreign bytes into the log.
    auto locale = std::make_shared<Locale>(name.c_str());
    if (locale->handle == nullptr) return TimeFormatter("%m/%d/%y", "%H:%M:%S");
    std::string date = ::nl_langinfo_l(D_FMT, locale->handle);
    std::string time = ::nl_langinfo_l(T_FMT, locale->handle);
    return TimeFormatter(std::move(locale), std::move(date), std::move(time));
}

std::string TimeFormatter::format(const std::tm& when, const std::string& pattern) const {
    char buffer[256];
    const std::size_t n =
        locale_->handle != nullptr
            ? ::strftime_l(buffer, sizeof buffer, pattern.c_str(), &when, locale_->handle)
            : 0;
    const std::string_view text(buffer, n);
    return utf8_ ? utf8ToCp1252(text) : std::string(text);
}

std::string TimeFormatter::date(const std::tm& when) const {
    return format(when, dateFormat_);
}
std::string TimeFormatter::time(const std::tm& when) const {
    return format(when, timeFormat_);
}

std::string resultsLine(std::string_view date, std::string_view time, int gameLength, int correct,
                        int wrong, int slow) {
    std::string line;
    line.append(date).append(" ").append(time);
    line.append(" Uhr: Zeit: ").append(std::to_string(gameLength));
    line.append("  //  Richtig: ").append(std::to_string(correct));
    line.append("  //   Falsch: ").append(std::to_string(wrong));
    line.append(" // zu langsam: ").append(std::to_string(slow));
    return line;
}

std::optional<ResultsEntry> parseResultsLine(std::string_view line) {
    // Date and time in whatever format the locale gave, then the fixed part.
    const auto marker = line.find(" Uhr: Zeit: ");
    if (marker == std::string_view::npos) return std::nullopt;
    const std::string_view when = line.substr(0, marker);
    const auto blank = when.find(' ');
    if (blank == 0 || blank == std::string_view::npos || blank + 1 == when.size())
        return std::nullopt;
    std::string_view rest = line.substr(marker + 12);

    auto number = [&rest](int& into) {
        std::size_t n = 0;
        into = 0;
        for (; n < rest.size() && rest[n] >= '0' && rest[n] <= '9'; ++n) {
            if (n == 9) return false; // beyond any count a game can reach
            into = into * 10 + (rest[n] - '0');
        }
        rest.remove_prefix(n);
        return n > 0;
    };
    auto literal = [&rest](std::string_view text) {
        if (!rest.starts_with(text)) return false;
        rest.remove_prefix(text.size());
        return true;
    };
    ResultsEntry game;
    if (!(number(game.length) && literal("  //  Richtig: ") && number(game.right) &&
          literal("  //   Falsch: ") && number(game.wrong) && literal(" // zu langsam: ") &&
          number(game.slow) && rest.empty()))
        return std::nullopt;
    // No game is longer than 600 s, and none has more answers than its clock allows.
    const long long clocked = static_cast<long long>(game.right) + game.slow;
    if (game.length > kGameLengthRange.max || clocked > game.length ||
        clocked + game.wrong > static_cast<long long>(kMaxAnswersPerSecond) * game.length)
        return std::nullopt;
    game.date = cp1252ToUtf8(when.substr(0, blank));
    game.time = cp1252ToUtf8(when.substr(blank + 1));
    return game;
}

std::string overviewLine(int a, int b, bool enabled, std::string_view scoreLine) {
    std::string line(enabled ? 0 : 20, ' ');
    line.append(std::to_string(a)).append(" x ").append(std::to_string(b)).append(" : ");
    line.append(scoreLine);
    return line;
}

} // namespace kalumo
