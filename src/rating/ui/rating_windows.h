#pragma once
// Registers with the top window how to open the windows of the rating engine, so that their menu
// commands open them. Called once at program start (and by tests that open them).
void registerRatingWindows();
