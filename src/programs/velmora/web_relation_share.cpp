// velmora's settings as the relation file would hold them, for the page's
// share links. Linked into velmora alone: the launcher has no settings.
#include "files/relation_file.h"
#include "settings/relation_settings.h"

#include <emscripten.h>

// The 524 bytes Save would write now; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* web_relation_record() {
    static RelationImage image;
    image = encode_relation_record(settings);
    return image.data();
}
