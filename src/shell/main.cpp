/*
 * Hands velmora_main to run_with_front_end, whose result becomes the exit status.
 */
#include "frontend/frontend.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    return run_with_front_end({"velmora", "VELMORA"}, argc, argv, velmora_main);
}
