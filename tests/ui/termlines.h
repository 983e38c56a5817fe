// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

#include <QFont>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <utility>
#include <vector>

namespace kalumo::test {

// Where a text's terms stand, read off its plain words: each product and
// quotient ("7 · 10"), each sum of two or three numbers with its value
// ("35 + 14 = 49"), the last equation of a product ("7 · 10 = 70"), every
// sign with its number ("= 49", "+ 0").
inline std::vector<std::pair<qsizetype, qsizetype>> termsOf(const QString& plain) {
    static const QRegularExpression terms[] = {
        QRegularExpression(QStringLiteral("(?<!\\d)\\d+ [·:] \\d+")),
        // Not the end of a product ("2 · 3 + 3 = 6 + 3" is no sum of 3 and 3).
        QRegularExpression(
            QStringLiteral("(?<![\\d·:+−] )(?<!\\d)\\d+(?: [+−] \\d+){1,2} = \\d+(?!\\d| [·:+−])")),
        QRegularExpression(
            QStringLiteral("(?<![+−] )(?<!\\d)\\d+ [·:] \\d+ = \\d+(?!\\d| [·:+−])")),
        QRegularExpression(QStringLiteral("[·:+−=] \\d+")),
    };
    std::vector<std::pair<qsizetype, qsizetype>> found;
    for (const QRegularExpression& term : terms)
        for (auto it = term.globalMatch(plain); it.hasNext();) {
            const auto m = it.next();
            found.emplace_back(m.capturedStart(), m.capturedEnd());
        }
    return found;
}

// The lines `shown` takes, laid out as a word-wrapping label of `font` lays
// it out at `width`: each line's start in the text and its width.
inline std::vector<std::pair<qsizetype, double>> linesOf(QString shown, const QFont& font,
                                                         double width) {
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<std::pair<qsizetype, double>> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.emplace_back(line.textStart(), line.naturalTextWidth());
    }
    layout.endLayout();
    return lines;
}

// What is wrong with `shown` (the text of `plain` as drawn) in a label of
// `font` at `width`: a line that breaks inside a term, or one too wide for
// it. Empty where all is well.
inline QStringList brokenTerms(const QString& plain, const QString& shown, const QFont& font,
                               double width) {
    QStringList wrong;
    if (shown.size() != plain.size()) return {QStringLiteral("not the same text: ") + shown};
    const auto lines = linesOf(shown, font, width);
    for (const auto& [start, lineWidth] : lines) {
        if (lineWidth > width + 0.5)
            wrong << QStringLiteral("a line wider than %1: %2").arg(width).arg(shown.mid(start));
        for (const auto& [from, to] : termsOf(plain))
            if (from < start && start < to)
                wrong << QStringLiteral("breaks inside \"%1\"").arg(plain.mid(from, to - from));
    }
    return wrong;
}

// The same for a word-wrapping label as it stands.
inline QStringList brokenTerms(const QString& plain, const QLabel* label) {
    const int margin = label->margin();
    return brokenTerms(plain, label->text(), label->font(),
                       label->contentsRect().width() - 2 * margin);
}

} // namespace kalumo::test
