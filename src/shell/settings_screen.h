// The settings screen: the full text screen on which the user edits the
// relation and its plotting settings and gives commands.
#pragma once

// Runs the screen in text mode until the user asks for a plot and the
// function text compiled; relation_code then holds it. Quit ends the program.
void run_settings_screen();
