// velmora's start-up, display selection and main loop.

#include "shell/startup.h"

#include "console/input.h"
#include "console/mouse.h"
#include "display/display.h"
#include "files/label_font.h"
#include "files/relation_file.h"
#include "pc/machine.h"
#include "plot/plot.h"
#include "settings/relation_settings.h"
#include "shell/settings_painters.h"
#include "shell/settings_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <strings.h>
#include <vector>

int16_t video_mode = 0;
VideoConfig video_config;
ScreenRect plot_viewport;
uint32_t screen_image_size = 0;
uint8_t* screen_image = nullptr;

namespace {

// Plotting modes in order of preference: VGA, EGA monochrome, CGA, Hercules.
constexpr int16_t PLOTTING_MODES[] = {17, 15, 6, 8};

constexpr const char* MESSAGE_MODE_REFUSED =
    "Unable to set indicated video mode.\nPress any key to continue.\n";
constexpr const char* MESSAGE_NO_GRAPHICS =
    "This program requires CGA, EGA, MCGA, VGA, or Hercules graphics card.\n"
    "Press any key to continue.\n";
constexpr const char* MESSAGE_NO_FONT_FILE = "\nUnable to load font.";
constexpr const char* MESSAGE_NO_FONT = "\nUnable to load font 'helvetica 12'";
constexpr const char* MESSAGE_NO_MEMORY = "\nNot enough memory.";
constexpr const char* LABEL_FONT_OPTIONS = "t'helv'h12";

void restore_display_at_exit() {
    display_cursor(true);
    set_video_mode(MODE_DEFAULT);
}

// Shows a fatal message in whatever mode is current, waits for a key or a
// click, and ends the program with status 1.
[[noreturn]] void fail(const char* message) {
    int16_t x = 0, y = 0;
    out_text(message);
    wait_for_input(INPUT_FLUSH_WAIT, &x, &y);
    std::exit(1);
}

// The screen keeps its own message; standard error says where the font was
// looked for, which the screen never did.
void load_screen_font(const std::string& program_path) {
    const std::vector<std::string> places = label_font_places(program_path);
    const std::string font_path = first_regular_file(places);
    if (font_path.empty()) {
        std::fprintf(stderr, "velmora: cannot find the label font %s (looked at %s)\n", LABEL_FONT_FILE,
                     joined_paths(places).c_str());
        fail(MESSAGE_NO_FONT_FILE);
    }
    if (register_fonts(font_path.c_str()) < 0) {
        std::fprintf(stderr, "velmora: %s: cannot load the label font\n", font_path.c_str());
        fail(MESSAGE_NO_FONT_FILE);
    }
    if (set_font(LABEL_FONT_OPTIONS) < 0) fail(MESSAGE_NO_FONT);
}

[[noreturn]] void run_main_loop() {
    for (;;) {
        run_settings_screen();
        select_video_mode();
        if (overlay_graph) put_image(0, 0, screen_image, IMAGE_COPY);
        normalise_plot_area(settings.area);
        PlotArea before;
        do {
            draw_axes();
            // An area the mapping cannot show is never shaded: the caption
            // and the ticks of its valid axis are the whole picture.
            if (area_is_plottable(settings.area)) plot_relation();
            get_image(0, 0, plot_viewport.right, plot_viewport.bottom, screen_image);
            before = settings.area;
            zoom_view(plot_viewport.left, plot_viewport.top, plot_viewport.right,
                      plot_viewport.bottom, settings.area.x_min, settings.area.y_min,
                      settings.area.x_max, settings.area.y_max);
            clear_screen(CLEAR_SCREEN);
        } while (!same_plot_area(before, settings.area));
    }
}

// A relation file named on the command line is read on the text screen the
// Retrieve command uses, with its messages and waits; the settings screen
// then shows what it read (or the defaults, when it could not).
void retrieve_named_file(const std::string& relation_file) {
    if (relation_file.empty()) return;
    set_video_mode(SETTINGS_TEXT_MODE);
    retrieve_relation_file(relation_file.c_str());
}

// The launcher passes on at most this many characters of its own option.
constexpr size_t DISPLAY_OPTION_MAX_LENGTH = 3;

// A display option the program does not know: a word of at most three
// characters with no extension and no directory, which no relation file
// name opened from a file manager or typed as FILE.REL looks like.
bool is_other_display_option(std::string_view arg) {
    return !arg.empty() && arg.size() <= DISPLAY_OPTION_MAX_LENGTH && arg.find_first_of("./\\") == std::string_view::npos;
}

}  // namespace

VelmoraArguments parse_velmora_arguments(int argc, char** argv) {
    VelmoraArguments arguments;
    bool options_end = false;
    int words = 0;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string_view arg = argv[i];
        if (!options_end && arg == "--") {
            options_end = true;
        } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
            arguments.valid = false;
        } else if (i == 1 && strcasecmp(argv[i], "cga") == 0) {
            arguments.cga = true;
        } else if (i == 1 && is_other_display_option(arg)) {
            // The launcher passes the first three characters of its own
            // option on ("vga" of "vga640"): ignored, as the program always did.
        } else if (++words == 1) {
            arguments.relation_file = arg;
        } else {
            arguments.valid = false;
        }
    }
    return arguments;
}

void select_video_mode() {
    if (video_mode != 0) {
        // A mode asked for on the command line has no fall-back.
        if (set_video_mode(video_mode) == 0) fail(MESSAGE_MODE_REFUSED);
    } else {
        for (int16_t mode : PLOTTING_MODES) {
            if (set_video_mode(mode) != 0) {
                video_mode = mode;
                break;
            }
        }
        if (video_mode == 0) fail(MESSAGE_NO_GRAPHICS);
    }
    get_video_config(&video_config);
    clear_screen(CLEAR_SCREEN);
}

int velmora_main(int argc, char** argv) {
    std::atexit(restore_display_at_exit);
    // Failures of the arithmetic are found by testing results in the
    // evaluator, so no floating-point fault handler is installed.
    display_cursor(false);
    const VelmoraArguments arguments = parse_velmora_arguments(argc, argv);
    if (arguments.cga) video_mode = MODE_640X200;
    select_video_mode();
    load_screen_font(pc::machine().dos.program_path);
    clear_screen(CLEAR_SCREEN);

    const int16_t width = video_config.pixels_across;
    const int16_t height = video_config.pixels_down;
    default_settings.horizontal_resolution = uint8_t(width / SETTINGS_RESOLUTION_DIVISOR);
    default_settings.vertical_resolution = uint8_t(height / SETTINGS_RESOLUTION_DIVISOR);
    plot_viewport = {0, 0, int16_t(width - 1), int16_t(height - 1)};

    screen_image_size = image_size(0, 0, plot_viewport.right, plot_viewport.bottom);
    screen_image = static_cast<uint8_t*>(std::malloc(screen_image_size));
    if (screen_image == nullptr) fail(MESSAGE_NO_MEMORY);
    get_image(0, 0, plot_viewport.right, plot_viewport.bottom, screen_image);

    out_text("reseting mouse...");
    if (init_mouse() == 0) build_software_pointer();

    settings = default_settings;
    reset_plot_area(settings);
    retrieve_named_file(arguments.relation_file);
    run_main_loop();
}
