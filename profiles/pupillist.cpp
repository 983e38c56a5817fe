// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "pupillist.h"

#include "encoding.h"
#include "errors.h"
#include "names.h"
#include "shown.h"

#include <map>
#include <optional>
#include <utility>

namespace kalumo::profiles {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The fields of one line, split at ";" outside double quotes; nothing for
// a quote that is never closed.
std::optional<std::vector<std::string>> fieldsOf(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"')
                fields.back() += c;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += '"', ++i;
            else
                quoted = false;
        } else if (c == '"' && trimmed(fields.back()).empty()) {
            fields.back().clear();
            quoted = true;
        } else if (c == ';') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted) return std::nullopt;
    for (auto& field : fields)
        field = std::string(trimmed(field));
    return fields;
}

// What a spreadsheet's export writes above the logins; no login of a
// school's pupil is one of these.
bool namesAColumn(std::string_view field) {
    static constexpr std::string_view kColumns[] = {
        "name",     "benutzername", "anmeldename", "login", "loginname", "benutzer",
        "username", "user",         "kennung",     "konto", "account"};
    std::string lower(field);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const auto column : kColumns)
        if (lower == column) return true;
    return false;
}

} // namespace

std::string loginProblem(std::string_view login) {
    if (login.empty()) return "der Anmeldename fehlt";
    if (login == "." || login == "..") return "„" + std::string(login) + "“ ist kein Anmeldename";
    for (const char c : login)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "ein Anmeldename enthält kein „/“ und keine Steuerzeichen";
    return "";
}

std::vector<PupilLine> parsePupilList(std::string_view text, const std::string& file,
                                      std::string* header) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (header != nullptr) header->clear();
    bool first = true;
    std::vector<PupilLine> pupils;
    std::map<std::string, std::size_t> logins, names;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const auto fail = [&](const std::string& why) {
            std::string message = "In der Schülerliste „";
            message.append(file).append("“, Zeile ").append(std::to_string(number));
            message.append(": ").append(why).append(".");
            return Error(message);
        };
        if (!isValidUtf8(line)) throw fail("die Zeile ist kein UTF-8-Text");
        if (trimmed(line).empty() || trimmed(line).starts_with('#')) continue;
        const auto fields = fieldsOf(line);
        if (!fields) throw fail("ein Anführungszeichen wird nicht geschlossen");
        if (std::exchange(first, false) && namesAColumn(fields->front())) {
            if (header != nullptr)
                *header = "Zeile " + std::to_string(number) + " der Schülerliste „" +
                          shownValue(file) + "“ („" + shownValue(trimmed(line)) +
                          "“) nennt die Spalten; Kalumo überspringt sie.";
            continue;
        }
        std::size_t used = fields->size();
        while (used > 2 && (*fields)[used - 1].empty())
            --used;
        if (used < 2)
            throw fail("es fehlt das „;“ zwischen Anmeldename und Name (etwa „mia.k;Mia K.“)");
        if (used > 2)
            throw fail("nach dem Namen steht noch etwas; eine Zeile ist „Anmeldename;Name“");
        const std::string& login = (*fields)[0];
        if (const auto problem = loginProblem(login); !problem.empty()) throw fail(problem);
        std::string name;
        try {
            name = checkedName((*fields)[1], {});
        } catch (const Error& e) {
            std::string why = e.what();
            if (why.ends_with('.')) why.pop_back();
            throw fail("der Name „" + (*fields)[1] + "“ geht nicht: " + why);
        }
        if (const auto twice = logins.find(login); twice != logins.end())
            throw fail("der Anmeldename „" + login + "“ steht schon in Zeile " +
                       std::to_string(twice->second));
        if (const auto twice = names.find(foldCase(name)); twice != names.end())
            throw fail("„" + name + "“ steht schon in Zeile " + std::to_string(twice->second));
        logins.emplace(login, number);
        names.emplace(foldCase(name), number);
        pupils.push_back({number, login, name});
    }
    return pupils;
}

} // namespace kalumo::profiles
