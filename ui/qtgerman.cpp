// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "qtgerman.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kalumo::ui {

bool speakGermanInQt() {
    // The application must exist by now: it owns the translator and keeps it until the program
    // ends.
    auto* german = new QTranslator(QCoreApplication::instance());
    if (!german->load(QStringLiteral("qtbase_de"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Not installed yet, so it can go at once instead of staying with the application unused.
        delete german;
        return false;
    }
    return QCoreApplication::installTranslator(german);
}

} // namespace kalumo::ui
