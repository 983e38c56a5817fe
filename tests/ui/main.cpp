// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "accessibility.h"
#include "heldkeys.h"
#include "qtgerman.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Tests never need a display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // As the program does at start-up.
    kalumo::ui::HeldEnterFilter::install();
    kalumo::ui::setUpScreenReaders();
    kalumo::ui::speakGermanInQt();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
