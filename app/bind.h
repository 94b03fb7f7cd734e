// The one place where the program's hook tables are filled at start-up: the engine's frontend,
// the world's hooks, start-up's hooks and window rows, the main window's services and the status
// note's windows.
#pragma once

namespace tarvo {

class MainWindow;

// Binds every table to the program's windows and subsystems; main is the main window, which
// the window rows make the other windows' owner.
void BindProgram(MainWindow &main);

} // namespace tarvo
