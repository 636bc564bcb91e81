// velmora's plot, headless and end to end: a relation typed on the settings
// screen is handed to the main loop, drawn, zoomed with the keyboard box and
// redrawn, and the snapshots are read back pixel by pixel.
//
// Every expected position follows from the window mapping: x min at column
// 0, x max at column W - 1, y max at row 0, y min at row H - 1, linear in
// between, window to pixel rounded to nearest. A snapshot taken in the view
// also holds the zoom box, drawn in XOR dashes along the screen's border, so
// the border pixels are never compared.

#include "program_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The label font is selected 12 pixels high; its line of text is 14 rows,
// 11 above the baseline and 3 below.
constexpr int TEXT_LINE_PX = 14;
constexpr int CAPTION_LEFT_PX = 8;
constexpr int CAPTION_SPACING_PX = 15;  // one caption line further down per overlaid plot
constexpr int TICK_HALF_PX = 4;         // a tick mark is 9 pixels long
constexpr int LABEL_GAP_PX = 8;         // between an axis and its labels

// ---------------------------------------------------------------------------
// The window mapping

struct Area {
    double x_min, x_max, y_min, y_max;
};

constexpr Area DEFAULT_AREA{-10.0, 10.0, -7.5, 7.5};

double exact_column(const Area& a, double x, int width) {
    return (x - a.x_min) / (a.x_max - a.x_min) * (width - 1);
}
double exact_row(const Area& a, double y, int height) {
    return (a.y_max - y) / (a.y_max - a.y_min) * (height - 1);
}

// The pixels nearest to an exact position: one, or both neighbours when it
// lies halfway between two (then rounding in double precision may go either
// way, and the picture decides).
std::vector<int> nearest_pixels(double exact) {
    const double below = std::floor(exact);
    if (std::fabs(exact - below - 0.5) < 1e-7) return {int(below), int(below) + 1};
    return {int(std::floor(exact + 0.5))};
}

// The nearest pixel of a position that is known not to lie halfway.
int nearest_pixel(double exact) {
    const std::vector<int> pixels = nearest_pixels(exact);
    EXPECT_EQ(pixels.size(), 1u) << exact << " lies halfway between two pixels";
    return pixels.front();
}

// The window coordinates of a pixel.
double column_x(const Area& a, int col, int width) {
    return a.x_min + col * (a.x_max - a.x_min) / (width - 1);
}
double row_y(const Area& a, int row, int height) {
    return a.y_max - row * (a.y_max - a.y_min) / (height - 1);
}

// Tick positions along one axis: up from 0 (or the first multiple of the
// step above min) while below max, then down from -step while above min.
std::vector<double> ticks(double min, double max, double step) {
    std::vector<double> at;
    for (double t = min > 0.0 ? std::ceil(min / step) * step : 0.0; t < max; t += step)
        at.push_back(t);
    for (double t = max >= -step ? -step : std::floor(max / step) * step; t > min; t -= step)
        at.push_back(t);
    return at;
}

// ---------------------------------------------------------------------------
// Reading snapshots

struct Rect {
    int left, top, right, bottom;  // inclusive
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

bool lit(const IndexedImage& image, int x, int y) { return image.at(x, y) != 0; }

// Pixels of the rectangle whose state differs from the predicate's.
int mismatches(const IndexedImage& image, const Rect& r, const std::function<bool(int, int)>& set) {
    int wrong = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) wrong += lit(image, x, y) != set(x, y);
    return wrong;
}

// The two textures, anchored to the screen: fill mask row = y mod 8, bit
// 7 - x mod 8. AA 55 sets the even columns of even rows and the odd columns
// of odd rows; 88 00 00 00 sets columns 0 and 4 of rows 0 and 4.
enum class Texture { NONE, CHECKERBOARD, DOTS };

bool texture_sets(Texture texture, int x, int y) {
    switch (texture) {
        case Texture::CHECKERBOARD:
            return (x + y) % 2 == 0;
        case Texture::DOTS:
            return x % 4 == 0 && y % 4 == 0;
        case Texture::NONE:
            return false;
    }
    return false;
}

int texture_mismatches(const IndexedImage& image, const Rect& r, Texture texture) {
    return mismatches(image, r, [texture](int x, int y) { return texture_sets(texture, x, y); });
}

bool full_column(const IndexedImage& image, int col) {
    for (int y = 1; y < image.height - 1; ++y)
        if (!lit(image, col, y)) return false;
    return true;
}
bool full_row(const IndexedImage& image, int row) {
    for (int x = 1; x < image.width - 1; ++x)
        if (!lit(image, x, row)) return false;
    return true;
}

// Of the pixels nearest to an axis position, the one where the picture has
// a solid line; nothing when none or both have one.
std::optional<int> solid_column(const IndexedImage& image, double exact) {
    std::optional<int> found;
    for (int col : nearest_pixels(exact)) {
        if (!full_column(image, col)) continue;
        if (found) return std::nullopt;
        found = col;
    }
    return found;
}
std::optional<int> solid_row(const IndexedImage& image, double exact) {
    std::optional<int> found;
    for (int row : nearest_pixels(exact)) {
        if (!full_row(image, row)) continue;
        if (found) return std::nullopt;
        found = row;
    }
    return found;
}

IndexedImage snapshot(const ProgramRun& run, const std::string& name) {
    IndexedImage image;
    EXPECT_TRUE(read_indexed_png(run.snapshot_path(name, ".png"), &image))
        << "no picture " << name << ": " << run.standard_error;
    return image;
}

// The number after "label = " of an area field on the settings screen.
double area_field(const ProgramRun& run, const std::string& name, int row, int col) {
    const std::vector<std::string> screen = run.text_snapshot(name);
    if (screen.size() != 25) {
        ADD_FAILURE() << "no settings screen " << name << ": " << run.standard_error;
        return NAN;
    }
    // The current-item marker is one cell but three bytes of UTF-8.
    std::string line = screen[size_t(row - 1)];
    const std::string marker = "\u25BA";
    for (size_t at = line.find(marker); at != std::string::npos; at = line.find(marker))
        line.replace(at, marker.size(), ">");
    return std::strtod(line.substr(size_t(col - 1 + 8), 11).c_str(), nullptr);
}

struct ShownArea {
    double x_min, x_max, y_min, y_max;
};
ShownArea shown_area(const ProgramRun& run, const std::string& name) {
    return {area_field(run, name, 22, 2), area_field(run, name, 22, 22),
            area_field(run, name, 23, 2), area_field(run, name, 23, 22)};
}

// The settings screen shows a bound with six significant digits.
void expect_shown(double shown, double exact, const char* what) {
    EXPECT_NEAR(shown, exact, std::fabs(exact) * 5e-6 + 1e-12) << what;
}

// Script lines that type the four bounds into the plotting area fields; the
// last field's editor stays open.
std::string type_area(const Area& a) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "key F5\nkey Down\ntype %g\nkey Enter\ntype %g\nkey Enter\ntype %g\nkey Enter\n"
                  "type %g\n",
                  a.x_min, a.x_max, a.y_min, a.y_max);
    return text;
}

std::string repeat(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line;
    return lines;
}

RunOptions in_modes(const std::string& modes) {
    RunOptions options;
    if (!modes.empty()) options.env = {{"PC_VIDEO_MODES", modes}};
    return options;
}

// Regions of the default area's plot that no caption, axis, tick or label
// touches: the quadrants without the strips along the axes and their labels
// (the vertical axis's labels end 8 pixels left of it and are a few
// characters wide; the horizontal axis's are 8 to 20 pixels below it).
struct Quadrants {
    Rect upper_left, upper_right, lower_left, lower_right;
};
Quadrants clear_quadrants(int width, int height) {
    const int caption_end = height / 24 + TEXT_LINE_PX;
    const int mid_x = width / 2;
    const int mid_y = height / 2;
    return {Rect{16, caption_end + 2, mid_x - 48, mid_y - 8},
            Rect{mid_x + 16, caption_end + 2, width - 16, mid_y - 8},
            Rect{16, mid_y + 24, mid_x - 48, height - 16},
            Rect{mid_x + 16, mid_y + 24, width - 16, height - 16}};
}

}  // namespace

// ---------------------------------------------------------------------------
// Textures

namespace {

struct TextureCase {
    const char* relation;
    const char* modes;  // PC_VIDEO_MODES, empty for the default 640 x 480
    Texture upper_left, upper_right, lower_left, lower_right;
};

}  // namespace

TEST(PlotE2e, EachRegionGetsTheTextureOfTheRelationsSign) {
    // sqrt(x) > y: undefined on the left half; on the right the top quarter
    // (y above 3.7 > sqrt(10)) is false, everything below y = 0 true.
    const TextureCase cases[] = {
        {"1", "", Texture::CHECKERBOARD, Texture::CHECKERBOARD, Texture::CHECKERBOARD,
         Texture::CHECKERBOARD},
        {"0", "", Texture::DOTS, Texture::DOTS, Texture::DOTS, Texture::DOTS},
        {"-1", "", Texture::DOTS, Texture::DOTS, Texture::DOTS, Texture::DOTS},
        {"sqrt(-1)", "", Texture::NONE, Texture::NONE, Texture::NONE, Texture::NONE},
        {"sqrt(x)>y", "", Texture::NONE, Texture::DOTS, Texture::NONE, Texture::CHECKERBOARD},
        {"1", "6,3", Texture::CHECKERBOARD, Texture::CHECKERBOARD, Texture::CHECKERBOARD,
         Texture::CHECKERBOARD},
        {"-1", "6,3", Texture::DOTS, Texture::DOTS, Texture::DOTS, Texture::DOTS},
        {"sqrt(x)>y", "6,3", Texture::NONE, Texture::DOTS, Texture::NONE, Texture::CHECKERBOARD},
    };
    for (const TextureCase& c : cases) {
        SCOPED_TRACE(std::string(c.relation) + " in modes " + c.modes);
        // Given the default area, when the relation is plotted
        ProgramRun run =
            run_headless("velmora", in_modes(c.modes),
                         std::string("type ") + c.relation + "\nkey Ctrl+P\nsnapshot plot\n");
        const IndexedImage plot = snapshot(run, "plot");
        ASSERT_GT(plot.width, 0);
        const int expected_height = std::string(c.modes) == "6,3" ? 200 : 480;
        ASSERT_EQ(plot.width, 640);
        ASSERT_EQ(plot.height, expected_height);

        // Then every pixel of each clear region carries its texture exactly
        const Quadrants q = clear_quadrants(plot.width, plot.height);
        EXPECT_EQ(texture_mismatches(plot, q.upper_left, c.upper_left), 0) << "upper left";
        // The top quarter only: there y is above sqrt(x) all the way right.
        Rect top_right = q.upper_right;
        top_right.bottom = plot.height / 4;
        EXPECT_EQ(texture_mismatches(plot, top_right, c.upper_right), 0) << "upper right";
        EXPECT_EQ(texture_mismatches(plot, q.lower_left, c.lower_left), 0) << "lower left";
        EXPECT_EQ(texture_mismatches(plot, q.lower_right, c.lower_right), 0) << "lower right";

        // And the axes drawn before the plot still show solid through it
        EXPECT_TRUE(solid_column(plot, exact_column(DEFAULT_AREA, 0.0, plot.width)).has_value());
        EXPECT_TRUE(solid_row(plot, exact_row(DEFAULT_AREA, 0.0, plot.height)).has_value());
    }
}

// ---------------------------------------------------------------------------
// Caption, axes, ticks, grid and labels, drawn under an undefined relation so
// that nothing else is on the screen.

namespace {

struct AxesCase {
    const char* name;
    const char* modes;
    std::optional<Area> typed_area;  // typed on the settings screen, else the default
    bool show_axis;
    bool grid;
    double x_step, y_step;  // tick_step of the two extents
};

// What draw_axes must have drawn: the line pixels, and the boxes whose
// contents are text (caption and tick labels) and are only required to hold
// something.
struct AxesModel {
    int width = 0, height = 0;
    std::vector<char> line;
    Rect caption{};
    std::vector<Rect> labels;
    void set(int x, int y) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            line[size_t(y) * size_t(width) + size_t(x)] = 1;
    }
    bool at(int x, int y) const { return line[size_t(y) * size_t(width) + size_t(x)] != 0; }
    bool in_text(int x, int y) const {
        if (caption.contains(x, y)) return true;
        for (const Rect& r : labels)
            if (r.contains(x, y)) return true;
        return false;
    }
};

// Builds the model from the area, the screen and the two axis lines found
// in the picture (they decide only where a position lies halfway).
AxesModel model_axes(const AxesCase& c, const Area& a, int width, int height, bool mode6,
                     int axis_col, int axis_row) {
    AxesModel m;
    m.width = width;
    m.height = height;
    m.line.assign(size_t(width) * size_t(height), 0);
    const int caption_top = height / 24;
    // "0 = sqrt(-1)": twelve characters, none wider than 8 pixels.
    m.caption = Rect{CAPTION_LEFT_PX, caption_top, CAPTION_LEFT_PX + 12 * 8,
                     caption_top + TEXT_LINE_PX - 1};
    if (!c.show_axis) return m;

    // The vertical grid lines run up from y min's row (H - 1): 8080 hex sets
    // every 8th pixel from the line's start, 8888 hex (mode 6) every 4th.
    const int vertical_dot_spacing = mode6 ? 4 : 8;
    for (double t : ticks(a.x_min, a.x_max, c.x_step)) {
        const int col = t == 0.0 ? axis_col : nearest_pixel(exact_column(a, t, width));
        if (c.grid) {
            for (int y = height - 1; y >= 0; y -= vertical_dot_spacing) m.set(col, y);
        } else {
            for (int y = axis_row - TICK_HALF_PX; y <= axis_row + TICK_HALF_PX; ++y) m.set(col, y);
        }
        // Centred under the tick, 8 pixels below the axis; a label of up to
        // four characters.
        m.labels.push_back(Rect{col - 16, axis_row + LABEL_GAP_PX, col + 16,
                                axis_row + LABEL_GAP_PX + TEXT_LINE_PX - 1});
    }
    for (double t : ticks(a.y_min, a.y_max, c.y_step)) {
        const int row = t == 0.0 ? axis_row : nearest_pixel(exact_row(a, t, height));
        if (c.grid) {
            // From x min's column 0 rightwards, 8080 hex in every mode.
            for (int x = 0; x < width; x += 8) m.set(x, row);
        } else {
            for (int x = axis_col - TICK_HALF_PX; x <= axis_col + TICK_HALF_PX; ++x) m.set(x, row);
        }
        // Ending 8 pixels left of the axis, from 5 or 6 rows above the tick.
        m.labels.push_back(Rect{axis_col - LABEL_GAP_PX - 32, row - 6, axis_col - LABEL_GAP_PX - 1,
                                row + TEXT_LINE_PX - 6});
    }
    for (int x = 0; x < width; ++x) m.set(x, axis_row);
    for (int y = 0; y < height; ++y) m.set(axis_col, y);
    return m;
}

std::string style_keys(const AxesCase& c) {
    // F4 opens the two resolution editors first; Down passes each.
    std::string keys = "key F4\nkey Down\nkey Down\n";
    if (!c.show_axis) keys += "key Space\n";
    if (c.grid) keys += "key Down\nkey Space\n";
    return keys;
}

}  // namespace

TEST(PlotE2e, AxesTicksGridAndLabelsFollowTheArea) {
    // Tick steps: an extent of 20 or 15 has h = 10 or 7.5 and step 1; the
    // extents 8 (h = 4) and 6 (h = 3) step 0.5. The typed area keeps every
    // tick clear of a halfway position.
    const Area typed{-2.2, 5.8, -1.3, 4.7};
    const AxesCase cases[] = {
        {"ticks", "", std::nullopt, true, false, 1.0, 1.0},
        {"grid", "", std::nullopt, true, true, 1.0, 1.0},
        {"typed area", "", typed, true, false, 0.5, 0.5},
        {"typed area, grid", "", typed, true, true, 0.5, 0.5},
        {"no axis", "", std::nullopt, false, false, 1.0, 1.0},
        {"no axis, grid", "", std::nullopt, false, true, 1.0, 1.0},
        {"mode 6 ticks", "6,3", std::nullopt, true, false, 1.0, 1.0},
        {"mode 6 grid", "6,3", std::nullopt, true, true, 1.0, 1.0},
    };
    for (const AxesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Given an undefined relation, the area and the style, when it is plotted
        const Area area = c.typed_area.value_or(DEFAULT_AREA);
        std::string script = "type sqrt(-1)\n";
        if (c.typed_area) script += type_area(*c.typed_area);
        script += style_keys(c) + "key Ctrl+P\nsnapshot plot\n";
        ProgramRun run = run_headless("velmora", in_modes(c.modes), script);
        const IndexedImage plot = snapshot(run, "plot");
        ASSERT_GT(plot.width, 0);
        const bool mode6 = std::string(c.modes) == "6,3";
        ASSERT_EQ(plot.height, mode6 ? 200 : 480);

        // Then the axes are where 0 maps (or missing without Show Axis)
        const std::optional<int> axis_col = solid_column(plot, exact_column(area, 0.0, plot.width));
        const std::optional<int> axis_row = solid_row(plot, exact_row(area, 0.0, plot.height));
        if (!c.show_axis) {
            EXPECT_FALSE(axis_col.has_value());
            EXPECT_FALSE(axis_row.has_value());
        } else {
            ASSERT_TRUE(axis_col.has_value());
            ASSERT_TRUE(axis_row.has_value());
        }
        const AxesModel model = model_axes(c, area, plot.width, plot.height, mode6,
                                           axis_col.value_or(0), axis_row.value_or(0));

        // And every pixel outside the text boxes is exactly the model's: tick
        // marks or grid dots, the axes, and nothing else
        int wrong = 0;
        std::string first_wrong;
        for (int y = 1; y < plot.height - 1; ++y) {
            for (int x = 1; x < plot.width - 1; ++x) {
                if (model.in_text(x, y) || lit(plot, x, y) == model.at(x, y)) continue;
                if (wrong++ == 0) first_wrong = std::to_string(x) + "," + std::to_string(y);
            }
        }
        EXPECT_EQ(wrong, 0) << "first at " << first_wrong;

        // And the caption and every label box hold text besides the lines
        const auto text_pixels = [&](const Rect& r) {
            int n = 0;
            for (int y = std::max(r.top, 1); y <= std::min(r.bottom, plot.height - 2); ++y)
                for (int x = std::max(r.left, 1); x <= std::min(r.right, plot.width - 2); ++x)
                    n += lit(plot, x, y) && !model.at(x, y);
            return n;
        };
        EXPECT_GT(text_pixels(model.caption), 0) << "caption";
        for (const Rect& r : model.labels)
            EXPECT_GT(text_pixels(r), 0) << "label at " << r.left << "," << r.top;
    }
}

TEST(PlotE2e, TheCaptionStartsAtTheLeftEdgeOneTwentyFourthDown) {
    for (const char* modes : {"", "6,3"}) {
        SCOPED_TRACE(modes);
        // Given no axes and an undefined relation, when it is plotted
        ProgramRun run = run_headless("velmora", in_modes(modes),
                                      "type sqrt(-1)\nkey F4\nkey Down\nkey Down\nkey Space\n"
                                      "key Ctrl+P\nsnapshot plot\n");
        const IndexedImage plot = snapshot(run, "plot");
        ASSERT_GT(plot.width, 0);

        // Then the only set pixels are the text "0 = sqrt(-1)", whose upper
        // left corner is (8, H / 24), in one line of the label font
        const int top = plot.height / 24;
        Rect ink{plot.width, plot.height, -1, -1};
        for (int y = 1; y < plot.height - 1; ++y)
            for (int x = 1; x < plot.width - 1; ++x)
                if (lit(plot, x, y)) {
                    ink.left = std::min(ink.left, x);
                    ink.top = std::min(ink.top, y);
                    ink.right = std::max(ink.right, x);
                    ink.bottom = std::max(ink.bottom, y);
                }
        ASSERT_GE(ink.right, 0) << "nothing drawn";
        EXPECT_GE(ink.left, CAPTION_LEFT_PX);
        EXPECT_LE(ink.left, CAPTION_LEFT_PX + 2);
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.top, top + 3);
        EXPECT_LE(ink.bottom, top + TEXT_LINE_PX - 1);
        // Twelve characters cannot be narrower than 3 pixels each.
        EXPECT_GE(ink.right - ink.left, 12 * 3);
    }
}

// ---------------------------------------------------------------------------
// The zoom

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
// The view's cursor starts at the centre, ((0 + 639 + 1) / 2, (0 + 479 + 1) / 2).
constexpr int CENTRE_COL = 320;
constexpr int CENTRE_ROW = 240;

}  // namespace

TEST(PlotE2e, AKeyboardBoxRedrawsAtOnceAndBecomesTheArea) {
    // Given x < 1 plotted on the default area, when the box's first corner
    // is set with the keys at (422, 180) and its second at (250, 301), below
    // and left of it, and the box accepted and the redraw left as it is
    const int left = CENTRE_COL - 7 * 10, top = CENTRE_ROW - 6 * 10;
    const int right = CENTRE_COL + 10 * 10 + 2, bottom = CENTRE_ROW + 6 * 10 + 1;
    const std::string script =
        "type x<1\nkey Ctrl+P\n" + repeat("key 6\n", 10) + "key Right\nkey Right\n" +
        repeat("key 8\n", 6) + "key F1\n" + repeat("key Shift+Left\n", 17) +
        "key Left\nkey Left\n" + repeat("key 2\n", 12) +
        "key Down\nkey F2\nkey Enter\nsnapshot zoomed\nkey Enter\nsnapshot back\n";
    ProgramRun run = run_headless("velmora", {}, script);

    // Then the next wait is the view of the redraw, in graphics mode
    const IndexedImage zoomed = snapshot(run, "zoomed");
    ASSERT_EQ(zoomed.width, WIDTH);
    ASSERT_EQ(zoomed.height, HEIGHT);
    EXPECT_TRUE(run.text_snapshot("zoomed").empty());

    // And the settings screen shows the box's pixel corners in user
    // coordinates, swapped into lower left and upper right
    const Area zoom{column_x(DEFAULT_AREA, left, WIDTH), column_x(DEFAULT_AREA, right, WIDTH),
                    row_y(DEFAULT_AREA, bottom, HEIGHT), row_y(DEFAULT_AREA, top, HEIGHT)};
    const ShownArea shown = shown_area(run, "back");
    expect_shown(shown.x_min, zoom.x_min, "x min");
    expect_shown(shown.x_max, zoom.x_max, "x max");
    expect_shown(shown.y_min, zoom.y_min, "y min");
    expect_shown(shown.y_max, zoom.y_max, "y max");

    // And the redraw maps that area: the axes at its 0, the checkerboard on
    // every column whose x is below 1 and the dots on the others (away from
    // the caption, the axes and their labels)
    const std::optional<int> axis_col = solid_column(zoomed, exact_column(zoom, 0.0, WIDTH));
    const std::optional<int> axis_row = solid_row(zoomed, exact_row(zoom, 0.0, HEIGHT));
    ASSERT_TRUE(axis_col.has_value());
    ASSERT_TRUE(axis_row.has_value());
    const Rect caption{0, HEIGHT / 24 - 2, 160, HEIGHT / 24 + TEXT_LINE_PX + 2};
    int wrong = 0;
    for (int y = 1; y < HEIGHT - 1; ++y) {
        if (caption.contains(0, y) || (y >= *axis_row - 8 && y <= *axis_row + 22)) continue;
        for (int x = 1; x < WIDTH - 1; ++x) {
            if (x >= *axis_col - 48 && x <= *axis_col + 6) continue;
            const double wx = column_x(zoom, x, WIDTH);
            if (std::fabs(wx - 1.0) < 1e-9) continue;
            wrong += lit(zoomed, x, y) !=
                     texture_sets(wx < 1.0 ? Texture::CHECKERBOARD : Texture::DOTS, x, y);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PlotE2e, ZoomingOutGrowsTheMarginsByTheRatioOfTheExtents) {
    // Given the area 0..10 by 0..10, when the box's left and right edges
    // are set at columns 256 and 383 (x = 4.006 and 5.994, the pixels
    // nearest 4 and 6) and the view zooms out
    const Area area{0.0, 10.0, 0.0, 10.0};
    const int left = CENTRE_COL - 6 * 10 - 4, right = left + 12 * 10 + 7;
    const std::string script = "type sqrt(-1)\n" + type_area(area) + "key Ctrl+P\n" +
                               repeat("key 4\n", 6) + repeat("key Left\n", 4) + "key L\n" +
                               repeat("key 6\n", 12) + repeat("key Right\n", 7) + "key R\n" +
                               "key Ctrl+Enter\nsnapshot out\nkey Enter\nsnapshot back\n";
    ProgramRun run = run_headless("velmora", {}, script);

    // Then x spans about -16..26 (exactly 4 and 6 would give -16 and 26):
    // the box stays, and the margins to the old edges grow by 10 / (Q - P)
    const double p = column_x(area, left, WIDTH), q = column_x(area, right, WIDTH);
    const double ratio = (area.x_max - area.x_min) / (q - p);
    const ShownArea shown = shown_area(run, "back");
    expect_shown(shown.x_min, p - (p - area.x_min) * ratio, "x min");
    expect_shown(shown.x_max, q + (area.x_max - q) * ratio, "x max");
    EXPECT_NEAR(shown.x_min, -16.0, 0.2);
    EXPECT_NEAR(shown.x_max, 26.0, 0.2);
    // The box spans the whole height: y is unchanged.
    EXPECT_EQ(shown.y_min, 0.0);
    EXPECT_EQ(shown.y_max, 10.0);

    // And the redraw is for the new area: its vertical axis at its x = 0
    const IndexedImage out = snapshot(run, "out");
    ASSERT_EQ(out.width, WIDTH);
    const Area grown{p - (p - area.x_min) * ratio, q + (area.x_max - q) * ratio, 0.0, 10.0};
    EXPECT_TRUE(solid_column(out, exact_column(grown, 0.0, WIDTH)).has_value());
}

TEST(PlotE2e, ABoxOfNoSizeWidensToAHundredthOfTheExtent) {
    // Given the default area, when both corners are set at the centre and
    // the box accepted
    ProgramRun run =
        run_headless("velmora", {},
                     "type x<y\nkey Ctrl+P\nkey F1\nkey F2\nkey Enter\nsnapshot zoomed\n"
                     "key Enter\nsnapshot back\n");

    // Then the area starts at the centre pixel and is 20 / 100 wide and
    // 15 / 100 high
    const double x = column_x(DEFAULT_AREA, CENTRE_COL, WIDTH);
    const double y = row_y(DEFAULT_AREA, CENTRE_ROW, HEIGHT);
    const ShownArea shown = shown_area(run, "back");
    expect_shown(shown.x_min, x, "x min");
    expect_shown(shown.x_max, x + 0.2, "x max");
    expect_shown(shown.y_min, y, "y min");
    expect_shown(shown.y_max, y + 0.15, "y max");
    const IndexedImage zoomed = snapshot(run, "zoomed");
    EXPECT_EQ(zoomed.width, WIDTH);
}

TEST(PlotE2e, ADraggedClickSetsTheCornerWhereTheButtonWentDown) {
    // Given the default area, when a button is pressed at one pixel and let
    // go after the pointer has moved on (a drag, the moves arriving while the
    // press is being taken), and the other button clicked at a third pixel
    struct Drag {
        const char* dragged;
        const char* clicked;
        int press_col, press_row, click_col, click_row;
    };
    constexpr Drag DRAGS[] = {{"left", "right", 200, 100, 500, 400}, {"right", "left", 400, 300, 100, 50}};
    for (const Drag& d : DRAGS) {
        SCOPED_TRACE(d.dragged);
        const std::string script = "type x<y\nkey Ctrl+P\npixel " + std::to_string(d.press_col) + " " +
                                   std::to_string(d.press_row) + "\npress " + d.dragged +
                                   "\npixel 300 200\npixel 350 250\npixel 390 290\nrelease " + d.dragged +
                                   "\npixel " + std::to_string(d.click_col) + " " + std::to_string(d.click_row) +
                                   "\nclick " + d.clicked + "\nkey Enter\nkey Enter\nsnapshot back\n";
        ProgramRun run = run_headless("velmora", {}, script);
        // Then the box's corners are the press and the click
        const int left = std::min(d.press_col, d.click_col), right = std::max(d.press_col, d.click_col);
        const int top = std::min(d.press_row, d.click_row), bottom = std::max(d.press_row, d.click_row);
        const ShownArea shown = shown_area(run, "back");
        expect_shown(shown.x_min, column_x(DEFAULT_AREA, left, WIDTH), "x min");
        expect_shown(shown.x_max, column_x(DEFAULT_AREA, right, WIDTH), "x max");
        expect_shown(shown.y_min, row_y(DEFAULT_AREA, bottom, HEIGHT), "y min");
        expect_shown(shown.y_max, row_y(DEFAULT_AREA, top, HEIGHT), "y max");
    }
}

// ---------------------------------------------------------------------------
// Interruption and overlay

TEST(PlotE2e, AnInterruptedPlotIsKeptAndFollowedByTheView) {
    // Given "1" (the checkerboard everywhere), when a key comes 600 ms after
    // Ctrl+P, during the plot
    ProgramRun run = run_headless("velmora", {},
                                  "type 1\nkey Ctrl+P\nasync 600\nkey Space\nsnapshot partial\n"
                                  "key Enter\nkey Ctrl+V\nsnapshot view\n");

    // Then the plot stopped part way. It polls once before each top-level
    // block (16 x 12 pixels, 40 to a row of blocks), and a poll looks at the
    // keyboard and the mouse buttons, 1 ms each: at most 300 blocks are
    // drawn, all above row 12 * 8; the few polls before the first block
    // still leave more than 160 blocks, the rows 0..47.
    const IndexedImage partial = snapshot(run, "partial");
    ASSERT_EQ(partial.width, WIDTH);
    ASSERT_EQ(partial.height, HEIGHT);
    const Quadrants q = clear_quadrants(WIDTH, HEIGHT);
    const Rect drawn{q.upper_left.left, q.upper_left.top, q.upper_left.right, 47};
    const Rect untouched{q.upper_left.left, 12 * 8, q.upper_left.right, q.upper_left.bottom};
    EXPECT_EQ(texture_mismatches(partial, drawn, Texture::CHECKERBOARD), 0);
    EXPECT_EQ(texture_mismatches(partial, untouched, Texture::NONE), 0);
    EXPECT_EQ(texture_mismatches(partial, q.lower_left, Texture::NONE), 0);
    EXPECT_EQ(texture_mismatches(partial, q.lower_right, Texture::NONE), 0);

    // And the view came up after it (the snapshot above was taken in its
    // wait), and View on the settings screen shows the same picture saved
    const IndexedImage view = snapshot(run, "view");
    ASSERT_EQ(view.width, WIDTH);
    ASSERT_EQ(view.height, HEIGHT);
    EXPECT_EQ(mismatches(view, Rect{1, 1, WIDTH - 2, HEIGHT - 2},
                         [&](int x, int y) { return lit(partial, x, y); }),
              0);
}

namespace {

// Set pixels off the dot lattice of a dotted region: the caption's.
std::vector<std::vector<char>> ink_off_dots(const IndexedImage& image, const Rect& r) {
    std::vector<std::vector<char>> ink(size_t(r.bottom - r.top + 1),
                                       std::vector<char>(size_t(r.right - r.left + 1), 0));
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            ink[size_t(y - r.top)][size_t(x - r.left)] =
                lit(image, x, y) && !texture_sets(Texture::DOTS, x, y);
    return ink;
}

int ink_in_rows(const std::vector<std::vector<char>>& ink, int first, int last) {
    int n = 0;
    for (int y = first; y <= last; ++y)
        for (char c : ink[size_t(y)]) n += c;
    return n;
}

}  // namespace

TEST(PlotE2e, AnOverlaidPlotIsDrawnOverThePreviousOneWithItsCaptionALineLower) {
    // Given "Overlay graph" on and x > 0 plotted, when y < 0 is plotted
    ProgramRun run =
        run_headless("velmora", {},
                     "type x>0\nkey F4\nkey Down\nkey Down\nkey Down\nkey Down\nkey Space\n"
                     "key Ctrl+P\nsnapshot first\nkey Enter\nkey F2\ntype y<0\nkey Ctrl+P\n"
                     "snapshot second\n");
    const IndexedImage first = snapshot(run, "first");
    const IndexedImage second = snapshot(run, "second");
    ASSERT_EQ(first.width, WIDTH);
    ASSERT_EQ(second.width, WIDTH);

    // Then no axes are drawn with overlay on, not even for the first plot
    for (const IndexedImage* plot : {&first, &second}) {
        for (int col = WIDTH / 2 - 8; col <= WIDTH / 2 + 8; ++col)
            EXPECT_FALSE(full_column(*plot, col)) << col;
        for (int row = HEIGHT / 2 - 8; row <= HEIGHT / 2 + 8; ++row)
            EXPECT_FALSE(full_row(*plot, row)) << row;
    }

    // And the second is drawn over the first: its checkerboard below, the
    // first's on the right, and only the upper left dotted by both
    const Quadrants q = clear_quadrants(WIDTH, HEIGHT);
    EXPECT_EQ(texture_mismatches(first, q.upper_right, Texture::CHECKERBOARD), 0);
    EXPECT_EQ(texture_mismatches(first, q.lower_left, Texture::DOTS), 0);
    EXPECT_EQ(texture_mismatches(second, q.upper_right, Texture::CHECKERBOARD), 0);
    EXPECT_EQ(texture_mismatches(second, q.lower_left, Texture::CHECKERBOARD), 0);
    EXPECT_EQ(texture_mismatches(second, q.lower_right, Texture::CHECKERBOARD), 0);

    // And in the dotted upper left, the first caption fills rows 20..31 and
    // the second rows 35..46, 15 pixels lower; nothing else is off the dots
    const Rect upper_left{1, 1, q.upper_left.right, q.upper_left.bottom};
    const auto ink1 = ink_off_dots(first, upper_left);
    const auto ink2 = ink_off_dots(second, upper_left);
    const int top = HEIGHT / 24 - 1;  // rows counted from upper_left.top = 1
    const int bottom1 = top + TEXT_LINE_PX - 1;
    const int top2 = top + CAPTION_SPACING_PX, bottom2 = top2 + TEXT_LINE_PX - 1;
    const int last = int(ink1.size()) - 1;
    EXPECT_GT(ink_in_rows(ink1, top, bottom1), 0);
    EXPECT_EQ(ink_in_rows(ink1, 0, top - 1) + ink_in_rows(ink1, bottom1 + 1, last), 0);
    EXPECT_EQ(ink_in_rows(ink2, 0, top - 1), 0);
    EXPECT_GT(ink_in_rows(ink2, top2, bottom2), 0);
    EXPECT_EQ(ink_in_rows(ink2, bottom1 + 1, top2 - 1) + ink_in_rows(ink2, bottom2 + 1, last), 0);
    // The first caption stays as it was.
    for (int y = top; y <= bottom1; ++y)
        EXPECT_EQ(ink2[size_t(y)], ink1[size_t(y)]) << "row " << y + 1;
    // Both begin with "0 = ": the "0", columns 8..15, is the same glyph 15
    // rows lower, wherever neither position is on a dot.
    int differing = 0;
    for (int y = top; y <= bottom1; ++y)
        for (int x = CAPTION_LEFT_PX; x < CAPTION_LEFT_PX + 8; ++x) {
            const int col = x - upper_left.left, screen_row = y + upper_left.top;
            if (texture_sets(Texture::DOTS, x, screen_row) ||
                texture_sets(Texture::DOTS, x, screen_row + CAPTION_SPACING_PX))
                continue;
            differing +=
                ink1[size_t(y)][size_t(col)] != ink2[size_t(y + CAPTION_SPACING_PX)][size_t(col)];
        }
    EXPECT_EQ(differing, 0);
}
