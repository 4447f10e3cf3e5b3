#pragma once
// Registers with the top window how to open the detail windows by class name, so that every
// opener reaches them through the opening protocol. Called once at program start (and by tests).
void registerDetailWindows();
