// UTF-8 lives in pc/ (the DOS layer converts host file names with it); this
// name stays for the front ends and tools that include it.
#pragma once

#include "pc/utf8.h"
