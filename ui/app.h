#pragma once

namespace kalumo::ui {

// Starts the program: the application, the main window in the current
// directory, the event loop until the window closes.
int runKalumo(int argc, char** argv);

} // namespace kalumo::ui
