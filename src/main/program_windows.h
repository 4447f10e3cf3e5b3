#pragma once
// Every window the program opens, registered with the top window: shared by the program's entry
// and the tests that drive the whole program.
void registerProgramWindows();
