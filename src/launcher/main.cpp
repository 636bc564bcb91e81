/*
 * Passes launcher_main to the front end, whose result becomes the exit status.
 */
#include "frontend/frontend.h"
#include "launcher/launcher.h"

int main(int argc, char** argv) {
    return run_with_front_end({"launcher", "LAUNCHER"}, argc, argv, launcher_main);
}
