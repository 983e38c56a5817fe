// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "html.h"

#include "childpage.h"
#include "classpage.h"
#include "encoding.h"
#include "style.h"
#include "summary.h"
#include "terms.h"

#include <algorithm>

namespace kalumo::report {

std::string escapeHtml(std::string_view text) {
    // Most text needs nothing: plain ASCII without markup characters.
    const bool plain = std::all_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    });
    if (plain) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = decodeUtf8(text, i);
        const char32_t cp = c ? c->codePoint : 0xFFFD;
        i += c ? c->length : 1;
        if ((cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp <= 0x9F)) {
            appendUtf8(out, 0xFFFD);
            continue;
        }
        switch (cp) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            appendUtf8(out, cp);
        }
    }
    return out;
}

namespace {

// Each term of the page's text held on one line where it is printed; the
// tags and their attributes (a cell's title, what a screen reader reads)
// keep their plain spaces.
std::string termsTogetherInText(const std::string& page) {
    std::string out;
    out.reserve(page.size() + page.size() / 16);
    for (std::size_t i = 0; i < page.size();) {
        if (page[i] == '<') {
            // The style sheet is no text.
            const bool style = page.compare(i, 6, "<style") == 0;
            const std::size_t end = page.find(style ? "</style>" : ">", i);
            const std::size_t to =
                end == std::string::npos ? page.size() : end + (style ? std::size_t{8} : 1);
            out.append(page, i, to - i);
            i = to;
            continue;
        }
        const std::size_t tag = std::min(page.find('<', i), page.size());
        out += keepTermsTogether(std::string_view(page).substr(i, tag - i));
        i = tag;
    }
    return out;
}

} // namespace

// Each piece is whole tags and text, so each holds its terms on its own.
std::string reportStart(const std::string& title) {
    html::Html h;
    h.raw("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n");
    h.raw("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    h << "Lernbericht: " + title;
    h.raw("</title>\n<style>").raw(kStyle).raw("</style>\n</head>\n<body>\n");
    return termsTogetherInText(h.take());
}

std::string_view reportEnd() {
    return "</body>\n</html>\n";
}

std::string childReport(const ChildData& child, const Summary& summary, int id,
                        const std::tm& today, const std::vector<std::string>& notes) {
    html::Html h;
    html::childPage(h, child, summary, id, html::germanDate(today), notes);
    return termsTogetherInText(h.take());
}

std::string classReport(const std::vector<ClassRow>& rows, const ClassSummary& group,
                        const std::tm& today, const std::string& className,
                        const std::vector<std::string>& notes) {
    html::Html h;
    html::classPage(h, rows, group, html::germanDate(today), className, notes);
    return termsTogetherInText(h.take());
}

std::string renderReport(const std::vector<ChildData>& children, const std::tm& today,
                         const std::string& className, const std::vector<std::string>& notes) {
    // What was skipped is told on the first page. A child without a game
    // gets no page of zeros: the class page names them.
    if (children.size() == 1)
        return reportStart(children.front().name) +
               childReport(children.front(), summarise(children.front()), 1, today, notes) +
               std::string(reportEnd());
    std::vector<Summary> summaries;
    std::vector<ClassRow> rows;
    for (const auto& child : children) {
        summaries.push_back(summarise(child));
        rows.push_back(classRow(child, summaries.back()));
    }
    const ClassSummary group = summariseClass(rows);
    std::string page = reportStart(html::groupTitle(className, children.size())) +
                       classReport(rows, group, today, className, notes);
    for (std::size_t c : group.played)
        page += childReport(children[c], summaries[c], static_cast<int>(c + 1), today, {});
    return page.append(reportEnd());
}

} // namespace kalumo::report
