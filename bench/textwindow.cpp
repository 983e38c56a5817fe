// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// The floor for start-up measurements: a Qt Widgets window showing one line
// of text, of the program's window size.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Eine Zeile Text"));
    window.setWindowTitle(QStringLiteral("Textfenster"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(688, 446);
    window.show();
    return QApplication::exec();
}
