// The display services both programs draw through: video modes, text output
// with text windows, raster fonts for labels, lines and filled rectangles
// with line styles and fill masks, pixels, screen images, viewport and window
// coordinates, and palettes. They work over the machine's video adapter in
// every mode it has.
//
//   set_video_mode(17);
//   VideoConfig vc; get_video_config(&vc);
//   set_window(true, -10, -7.5, 10, 7.5);   // y upward
//   move_to_w(-10, 0); line_to_w(10, 0);
//   set_text_position(1, 1); out_text("0 = x^2+y^2-16");
//
// Coordinates: physical pixels (whole screen), view coordinates (relative to
// the viewport's top-left corner, clipped to the viewport) and window
// coordinates (doubles mapped linearly onto the viewport by set_window).
// Drawing operations take view coordinates unless their name ends in _w.
// Text positions are (row, column) counted from 1 within the text window.
#pragma once

#include "pc/video.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// --- modes and configuration -------------------------------------------------

inline constexpr int16_t MODE_DEFAULT = -1;  // the mode in effect at start-up
// The adapter's modes that the programs name by their use.
inline constexpr int16_t MODE_TEXT_80X25 = 3;
inline constexpr int16_t MODE_640X200 = 6;
// Two colours, its picture in planes 0 and 1 of the four.
inline constexpr int16_t MODE_640X350_MONOCHROME = 15;
// A two-colour picture in memory of any size up to MEMORY_SURFACE_MAX_PX a
// side, shown on no screen; entered by set_memory_surface, never by set_video_mode.
using pc::MEMORY_SURFACE_MAX_PX;
using pc::MODE_MEMORY_SURFACE;

// A pixel rectangle, its edges inclusive.
struct ScreenRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

struct VideoConfig {
    int16_t pixels_across = 0;  // 0 in text modes
    int16_t pixels_down = 0;
    int16_t text_columns = 0;
    int16_t text_rows = 0;
    int16_t colours = 0;
    int16_t bits_per_pixel = 0;
    int16_t mode = 0;
    int16_t adapter = 0;        // an ADAPTER_ value
};

inline constexpr int16_t ADAPTER_MDA = 1;
inline constexpr int16_t ADAPTER_CGA = 2;
inline constexpr int16_t ADAPTER_EGA = 4;
inline constexpr int16_t ADAPTER_VGA = 8;
inline constexpr int16_t ADAPTER_MCGA = 16;
inline constexpr int16_t ADAPTER_HERCULES = 32;

// Sets a mode (or MODE_DEFAULT). Returns the number of text rows of the new
// mode, 0 when the mode is refused (the old mode then stays). Every setting of
// these services returns to its default: whole-screen viewport, no window,
// text window the whole screen, colour the highest colour, solid lines,
// plain writes, a solid fill mask, text position (1, 1).
int16_t set_video_mode(int16_t mode);
VideoConfig* get_video_config(VideoConfig* config);
// Enters the memory surface of width_px x height_px pixels (1 to
// MEMORY_SURFACE_MAX_PX each): packed, one bit a pixel, white on black, drawn
// on like the two-colour mode 17 and cleared. Returns and resets the settings
// as set_video_mode does (0 for a size out of range).
int16_t set_memory_surface(int16_t width_px, int16_t height_px);
// Puts every setting of these services back to its default for the mode the
// adapter is in, as set_video_mode does, without touching the screen. For
// tests and for code that set the adapter's mode directly.
void reset_display_state();

enum ClearTarget : int16_t {
    CLEAR_SCREEN = 0,       // the whole screen
    CLEAR_VIEWPORT = 1,     // the graphics viewport
    CLEAR_TEXT_WINDOW = 2,  // the text window
};
void clear_screen(ClearTarget target);

// --- text ----------------------------------------------------------------------

struct TextPosition {
    int16_t row = 1;
    int16_t col = 1;
};

void set_text_position(int16_t row, int16_t col);
TextPosition get_text_position();
// Writes text at the text position: '\n' starts a new line; text wraps at the
// window's right edge and the window scrolls up at its bottom. In graphics
// modes the characters are drawn with the adapter's 8 x 8, 8 x 14 or 8 x 16
// font by the mode's character height, in the current colour.
void out_text(const char* text);
// The text window, in screen rows and columns from 1; positions are then
// relative to it.
void set_text_window(int16_t top_row, int16_t left_col, int16_t bottom_row, int16_t right_col);
// Turns the text cursor on or off; returns the previous state.
bool display_cursor(bool on);
// Cursor shape: high byte first scan line, low byte last scan line.
uint16_t get_text_cursor();
uint16_t set_text_cursor(uint16_t shape);  // returns the previous shape

// --- fonts -----------------------------------------------------------------------

struct FontInfo {
    int16_t ascent = 0;
    int16_t pixel_width = 0;   // 0 for a proportional font
    int16_t pixel_height = 0;  // the font's pixel size, the height hN selects
    int16_t average_width = 0;
    char face_name[32] = {};
};

// Registers every font of a font file (BDF fonts one after another). Returns
// the number of fonts registered, or a negative value on failure.
int16_t register_fonts(const char* path);
void unregister_fonts();
// Selects a registered font by option text, such as "t'helv'h12": t'name'
// (a prefix of the family name, ignoring case), hN (pixel height), b (best
// fit). Returns 0 or a negative value when nothing fits.
int16_t set_font(const char* options);
// 0, or negative when no font is selected.
int16_t get_font_info(FontInfo* info);
// Width in pixels of text in the current font; negative when no font is selected.
int16_t get_gtext_extent(const char* text);
// Draws text with its upper-left corner at the graphics position, in the
// current colour, and moves the position past it.
void out_gtext(const char* text);

// --- drawing ---------------------------------------------------------------------

int16_t set_color(int16_t colour);  // returns the previous colour
int16_t get_color();
// 16-bit pattern, most significant bit first, restarting at every line.
void set_line_style(uint16_t style);
uint16_t get_line_style();

enum WriteMode : int16_t { WRITE_PLAIN = 3, WRITE_XOR = 4 };
void set_write_mode(WriteMode mode);
WriteMode get_write_mode();

// 8 bytes, one per row: pixels under 1 bits take the colour, pixels under 0
// bits stay. Anchored to the screen: row = y mod 8, bit 7 - x mod 8.
void set_fill_mask(const uint8_t mask[8]);
// A null mask is solid.
void get_fill_mask(uint8_t mask[8]);

struct ViewPoint {
    int16_t x = 0;
    int16_t y = 0;
};
struct WindowPoint {
    double x = 0;
    double y = 0;
};

ViewPoint move_to(int16_t x, int16_t y);  // returns the previous position
int16_t line_to(int16_t x, int16_t y);
enum RectForm : int16_t { RECT_FILL = 2, RECT_BORDER = 3 };
int16_t rectangle(RectForm form, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
int16_t set_pixel(int16_t x, int16_t y);
int16_t get_pixel(int16_t x, int16_t y);

WindowPoint move_to_w(double wx, double wy);
int16_t line_to_w(double wx, double wy);
int16_t rectangle_w(RectForm form, double wx1, double wy1, double wx2, double wy2);

// --- images -------------------------------------------------------------------------
// Image format: a 16-bit width in bits of one plane row (pixels x bits per
// pixel per plane), a 16-bit row count, then the rows, packed most
// significant bit first, each row padded to whole bytes; in 16-colour planar
// modes four plane rows per row, plane 0 first.

enum ImageAction : int16_t {
    IMAGE_OR = 0,
    IMAGE_AND = 1,
    IMAGE_INVERSE_COPY = 2,
    IMAGE_COPY = 3,
    IMAGE_XOR = 4,
};

// Bytes of the image of a rectangle (view coordinates, corners in any order);
// 0 in text modes. A full screen of mode 15, 16 or 18 needs more than 16 bits.
uint32_t image_size(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Fills image (image_size bytes) from the rectangle; pixels off the screen
// read as 0.
void get_image(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* image);
// Puts an image with its top-left corner at (x, y), combining each pixel by
// action; only the part inside the viewport is written.
void put_image(int16_t x, int16_t y, const uint8_t* image, ImageAction action);

// --- coordinates -------------------------------------------------------------------

// The viewport, in physical pixels; view coordinate (0, 0) is its top-left
// corner and drawing is clipped to it.
void set_viewport(int16_t left, int16_t top, int16_t right, int16_t bottom);
ViewPoint get_phys_coord(int16_t view_x, int16_t view_y);
ViewPoint get_view_coord(int16_t phys_x, int16_t phys_y);
// Maps the window (x1, y1)..(x2, y2) onto the viewport; with invert_y, y
// grows upward (y2 at the top row). Returns 0 when the window is empty in
// either direction (the mapping is then left as it was), non-zero otherwise.
int16_t set_window(bool invert_y, double x1, double y1, double x2, double y2);
// Window coordinates of a view pixel: the viewport's first and last columns
// and rows are the window's bounds exactly, and the values between never go
// back.
WindowPoint get_window_coord(int16_t view_x, int16_t view_y);
// The view pixel of a window point, rounded to the nearest pixel.
ViewPoint get_view_coord_w(double wx, double wy);

// --- threads ------------------------------------------------------------------------
// The settings above (colour, styles, fill mask, write mode, viewport, window
// mapping, positions, text window) are kept per thread. A thread that draws a
// part of another thread's picture on a surface of its own, of the same size,
// starts from a copy of that thread's settings and so draws through the same
// window mapping:
//
//   auto saved = save_display_settings();        // where they were set up
//   pc::bind_thread_machine(&tile_machine);      // in the worker, then
//   restore_display_settings(*saved);

struct DisplaySettings;
std::shared_ptr<const DisplaySettings> save_display_settings();
// Takes up saved settings; those of another mode or size give the defaults.
void restore_display_settings(const DisplaySettings& saved);

// --- palette --------------------------------------------------------------------------
// Colour values are 0x00BBGGRR with 6-bit components.

// Sets one colour index; returns its previous colour value, or -1.
int32_t remap_palette(int16_t index, int32_t colour);
// Sets the colour indexes 0..n-1 of the mode from colours (n colour values).
// Returns non-zero, or 0 for a null array.
int16_t remap_all_palette(const int32_t* colours);
