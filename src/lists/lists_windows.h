#pragma once
// Registers with the top window how to open the browse windows by class name, so that their
// menu commands open them. Called once at program start (and by tests).
void registerListWindows();
