// velmora-render: a relation, typed or from a relation file, drawn as velmora
// plots it (caption, axes, ticks, labels, textures) into a PNG or PCX picture
// of any size up to 16384 x 16384, in tiles on every core.
//
//   velmora-render 'x^2+y^2<16' -o circle.png --size 3840x2160
//   velmora-render --file PLOT.REL -o plot.pcx --threads 4
//
// Exit status: 0 drawn and written; 1 an unreadable or invalid relation file
// or an output that cannot be written; 2 the relation does not compile (the
// settings screen's message); 64 bad options.

#include "programs/common/program_options.h"
#include "render/render_picture.h"

int main(int argc, char** argv) {
    if (const int status = answer_version("velmora-render", argc, argv); status >= 0) return status;
    return render_main(argc, argv);
}
