// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// A child's folder as a pupil on a class share could leave it: the four data
// files, the answer log and name.txt, each any bytes. The input holds them
// in that order, separated by "@@@\n". Properties: nothing crashes, and
// every "<" in the report starts one of the report's own tags, so no byte
// of a file becomes markup; the report's size is bounded by the input's.
#include "childdata.h"
#include "children.h"
#include "csv.h"
#include "datafiles.h"
#include "html.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view kFiles[] = {kalumo::kScoreFile,    kalumo::kSettingsFile,
                                       kalumo::kResultsFile,  kalumo::kOverviewFile,
                                       "antworten.csv",       "name.txt",
                                       "zusatzzeit.txt"};

const std::string& folder() {
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string& path = *new std::string([] {
        char name[] = "/tmp/kalumo-report-fuzz-XXXXXX";
        if (::mkdtemp(name) == nullptr) std::abort();
        std::atexit([] {
            for (std::string_view file : kFiles)
                std::remove((folder() + "/" + std::string(file)).c_str());
            ::rmdir(folder().c_str());
        });
        return std::string(name);
    }());
    return path;
}

bool ownTag(std::string_view rest) {
    static constexpr std::string_view kTags[] = {
        "!DOCTYPE", "html", "head", "meta",  "title",    "style",   "body",    "section",
        "h1",       "h2",   "p",    "div",   "dl",       "dt",      "dd",      "table",
        "caption",  "thead", "tbody", "tr",  "th",       "td",      "span",    "ol",
        "ul",       "li",   "a",    "small", "figure",   "figcaption", "svg",  "line",
        "text",     "rect", "g",    "polyline", "circle"};
    if (rest.starts_with("/")) rest.remove_prefix(1);
    for (std::string_view tag : kTags)
        if (rest.starts_with(tag) && rest.size() > tag.size() &&
            (rest[tag.size()] == '>' || rest[tag.size()] == ' '))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::string_view file : kFiles) {
        const auto end = input.find("@@@\n");
        const std::string path = folder() + "/" + std::string(file);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(input.data(), static_cast<std::streamsize>(input.substr(0, end).size()));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 4);
    }
    std::tm today{};
    today.tm_year = 126;
    today.tm_mday = 15;
    const auto child =
        kalumo::report::readChild(folder(), kalumo::profiles::childName(folder()), today);
    // A class of two shows the class's page and the child's own.
    const std::string html = kalumo::report::renderReport({child, child}, today, child.name);
    for (auto at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1))
        if (!ownTag(std::string_view(html).substr(at + 1))) {
            std::fprintf(stderr, "not a tag of the report: %.60s\n", html.c_str() + at);
            std::abort();
        }
    // What a file claims drives no loop: the page grows with the input's
    // bytes (names and problems shown, escaped), never with its numbers.
    if (html.size() > (std::size_t{1} << 21) + 64 * size) {
        std::fprintf(stderr, "a report of %zu bytes from %zu bytes of input\n", html.size(), size);
        std::abort();
    }
    const std::string csv = kalumo::report::renderCsv({child});
    if (!csv.starts_with("\xEF\xBB\xBF")) std::abort();
    return 0;
}
