// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#include "clock.h"
#include "start.h"

// The installed program plays by the system's clock, a second a second:
// nothing on its command line, in its environment or in a file changes that.
int main(int argc, char** argv) {
    static const kalumo::SystemClock clock;
    return kalumo::app::start(argc, argv, clock);
}
