// A browser compiles a module's functions when they are first called, with
// its baseline compiler, and optimises them once they have run a while: a
// page's first plot would pay for compiling the evaluator, the renderer and
// the screen's conversion. The page has velmora run a small plot of its own
// once, after the first screen and before the user has typed much, so that
// this happens while the program waits.
//
//   warm_up_a_plot();   // the page calls web_warm_up(), which does this
#pragma once

// Compiles a relation of the common operations, evaluates it both ways,
// plots a strip of it at 1 x 1 on a machine of its own and converts that
// view as the page's screen does. It touches nothing of the program's: the
// calling thread's machine, display settings, sample count and error codes
// are as they were. False when the relation did not compile, and nothing
// was warmed.
bool warm_up_a_plot();
