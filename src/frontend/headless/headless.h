// The headless scripted front end: input from a script, virtual time,
// snapshots of the screen as PNG or text.
#pragma once

#include <string>

// Reads the script (exit status 2 with a message naming the line when a line
// cannot be read), installs the hooks into pc::machine(). The snapshots go to
// snapshot_dir.
void start_headless(const std::string& program_name, const std::string& script_path,
                    const std::string& snapshot_dir);
