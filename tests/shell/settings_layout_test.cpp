// The settings screen's layout: what each painter writes where, and the
// whole-screen paint of a fresh start.

#include "settings_fixture.h"

#include "expr/expr.h"
#include "shell/settings_painters.h"

#include <cstring>

namespace {

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

}  // namespace

TEST_F(SettingsScreenTest, FreshStartPaintsEveryLineAtItsPlace) {
    // Given the defaults of a 640 x 480 start
    // When the whole screen is painted
    paint_settings_screen();

    // Then every row holds exactly the layout's texts
    const std::string title = "Velmora  1.12";
    const std::string notice = "(c) 2026 The Velmora developers";
    const std::string expected[25] = {
        title + std::string(40 - title.size(), ' ') + std::string(40 - notice.size(), ' ') + notice,
        padded(""),
        padded("    <F2> Function:" + std::string(26, ' ') + "<F6> Variables:"),
        padded(" ( ) RPN notation" + std::string(24, ' ') + "Purge Unused Variables"),
        padded(" 0 ="),
        padded(""),
        padded(""),
        padded(""),
        padded("    <F4> Plotting Style:"),
        padded(" Horizontal Resolution = 16"),
        padded(" Vertical Resolution   = 12"),
        padded(" (X) Show Axis"),
        padded(" ( ) Grid"),
        padded(" ( ) Overlay graph"),
        padded(" ( ) Exact plot"),
        padded(" ( ) Curves of equations"),
        padded(""),
        padded(""),
        padded(""),
        padded("    <F5> Plotting Area:"),
        padded(" Reset Plotting Area"),
        padded(" x min = -10         x max = 10"),
        padded(" y min = -7.5        y max = 7.5"),
        padded(""),
        padded(" <F8>   Plot   View   Save   Retrieve   Save-PCX    Retrieve-PCX   Quit"),
    };
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(row), expected[row - 1]) << "row " << row;
}

TEST_F(SettingsScreenTest, FunctionLineShowsThirtyCharactersAndBlanksTheRest) {
    // Given a 31-character function over a line that held longer text
    std::strcpy(settings.function_text, "x^2+y^2+x*y+x+y+sin(x)+cos(y)+1");
    ASSERT_EQ(std::strlen(settings.function_text), 31u);
    set_text_position(5, 2);
    out_text("#####################################");
    set_text_position(6, 2);
    out_text("#####################################");

    // When the function line is painted
    paint_function_line();

    // Then row 5 shows "0 = " and the first 30 characters, blank to column 38
    EXPECT_EQ(cells(5, 2, 37), "0 = x^2+y^2+x*y+x+y+sin(x)+cos(y)+   ");
    EXPECT_EQ(cells(6, 2, 37), std::string(37, ' '));
}

TEST_F(SettingsScreenTest, CheckBoxesFollowTheirFlags) {
    struct Case {
        uint16_t flags;
        int16_t overlay;
        const char* notation;
        const char* axis;
        const char* grid;
        const char* overlay_box;
        const char* exact_box;
        const char* curves_box;
    };
    const Case cases[] = {
        {FLAG_SHOW_AXIS, 0, "( ) RPN notation", "(X) Show Axis", "( ) Grid", "( ) Overlay graph",
         "( ) Exact plot", "( ) Curves of equations"},
        // The grid shows only with the axes on.
        {FLAG_GRID, 0, "( ) RPN notation", "( ) Show Axis", "( ) Grid", "( ) Overlay graph",
         "( ) Exact plot", "( ) Curves of equations"},
        {FLAG_GRID | FLAG_SHOW_AXIS | FLAG_RPN, 1, "(X) RPN notation", "(X) Show Axis", "(X) Grid",
         "(X) Overlay graph", "( ) Exact plot", "( ) Curves of equations"},
        {FLAG_EXACT, 0, "( ) RPN notation", "( ) Show Axis", "( ) Grid", "( ) Overlay graph",
         "(X) Exact plot", "( ) Curves of equations"},
        {FLAG_CURVES, 0, "( ) RPN notation", "( ) Show Axis", "( ) Grid", "( ) Overlay graph",
         "( ) Exact plot", "(X) Curves of equations"},
        {FLAG_CURVES | FLAG_EXACT, 0, "( ) RPN notation", "( ) Show Axis", "( ) Grid", "( ) Overlay graph",
         "(X) Exact plot", "(X) Curves of equations"},
    };
    for (const Case& c : cases) {
        settings.flags = c.flags;
        overlay_graph = c.overlay;
        paint_notation_box();
        paint_axis_box();
        paint_grid_box();
        paint_overlay_box();
        paint_exact_box();
        paint_curves_box();
        EXPECT_EQ(cells(4, 2, 16), c.notation) << c.flags;
        EXPECT_EQ(cells(12, 2, 13), c.axis) << c.flags;
        EXPECT_EQ(cells(13, 2, 8), c.grid) << c.flags;
        EXPECT_EQ(cells(14, 2, 17), c.overlay_box) << c.flags;
        EXPECT_EQ(cells(15, 2, 14), c.exact_box) << c.flags;
        EXPECT_EQ(cells(16, 2, 23), c.curves_box) << c.flags;
    }
}

TEST_F(SettingsScreenTest, NumbersAreRewrittenWithoutRemainsOfLongerOnes) {
    // Given fields painted with long values
    settings.horizontal_resolution = 255;
    settings.area.x_min = -123456.0;
    settings.area.y_max = 1.0e-7;
    paint_horizontal_resolution();
    paint_x_min();
    paint_y_max();

    // When shorter values are painted over them
    settings.horizontal_resolution = 0;
    settings.area.x_min = 3.14159265;
    settings.area.y_max = 2.0;
    paint_horizontal_resolution();
    paint_x_min();
    paint_y_max();

    // Then only the new values show, the bound rounded to six digits
    EXPECT_EQ(cells(10, 2, 28), "Horizontal Resolution = 0   ");
    EXPECT_EQ(cells(22, 2, 19), "x min = 3.14159    ");
    EXPECT_EQ(cells(23, 22, 19), "y max = 2          ");
    EXPECT_EQ(settings.area.x_min, 3.14159265);  // the record keeps the full value
}

TEST_F(SettingsScreenTest, ResolutionFieldsAreBlankedWholeWhenPainted) {
    struct Case {
        int row;
        void (*paint)();
        const char* label;
    };
    const Case cases[] = {{10, paint_horizontal_resolution, "Horizontal Resolution = "},
                          {11, paint_vertical_resolution, "Vertical Resolution   = "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Given the field's editor left eleven digits in all of its cells
        // (columns 26 to 36), and the variable list's column beyond it
        set_text_position(int16_t(c.row), 26);
        out_text("12345678901");
        set_text_position(int16_t(c.row), 41);
        out_text("v");
        // When the value they gave, 21, is painted
        settings.horizontal_resolution = 21;
        settings.vertical_resolution = 21;
        c.paint();
        // Then no old digit is left in the field, and nothing beyond it changed
        EXPECT_EQ(cells(c.row, 2, 35), std::string(c.label) + "21" + std::string(9, ' '));
        EXPECT_EQ(cell(c.row, 41), 'v');
    }
}

TEST_F(SettingsScreenTest, VariableListShowsRolesAndValues) {
    // Given four variables, the second horizontal and the fourth vertical
    add_variable("a", 2.5);
    add_variable("x", 0.0);
    add_variable("radius", 1.0 / 3.0);
    add_variable("y", 0.0);
    settings.horizontal_variable = 1;
    settings.vertical_variable = 3;

    // When the list is painted
    paint_variable_list();

    // Then one line per variable from row 5, and nothing below the last
    EXPECT_EQ(cells(5, 42, 39), padded("a = 2.5").substr(0, 39));
    EXPECT_EQ(cells(6, 42, 39), "x = <horizontal axis>                  ");
    EXPECT_EQ(cells(7, 42, 39), "radius = 0.33333333                    ");
    EXPECT_EQ(cells(8, 42, 39), "y = <vertical axis>                    ");
    EXPECT_EQ(cells(9, 42, 39), std::string(39, ' '));
}

TEST_F(SettingsScreenTest, AVariableOnBothAxesIsListedAsHorizontal) {
    add_variable("t", 0.0);
    settings.horizontal_variable = 0;
    settings.vertical_variable = 0;
    paint_variable_list();
    EXPECT_EQ(cells(5, 42, 21), "t = <horizontal axis>");
}

TEST_F(SettingsScreenTest, LongestNameAndRoleFitTheRow) {
    // Given a 19-character name on the horizontal axis above a painted row
    add_variable("abcdefghijklmnopqrs", 0.0);
    set_text_position(6, 1);
    out_text("keep");

    // When the list is painted
    paint_variable_list();

    // Then the line ends at column 80 and the next row is untouched
    EXPECT_EQ(cells(5, 42, 39), "abcdefghijklmnopqrs = <horizontal axis>");
    EXPECT_EQ(cells(6, 1, 4), "keep");
}

TEST_F(SettingsScreenTest, ParseErrorsHaveTheScreensTexts) {
    struct Case {
        bool rpn;
        int16_t code;
        const char* message;
    };
    const Case cases[] = {
        {true, 1, "RPN Error: no function entered"},
        {true, 2, "RPN Error: too many variables"},
        {true, 3, "RPN Error: too few arguments on stack"},
        {true, 4, "RPN Error: too many arguments on stack"},
        {true, 5, "RPN Error: illegal argument on stack"},
        {true, 6, "RPN Error: stack error"},
        {true, 0, "RPN Error: unknown error"},
        {true, 7, "RPN Error: unknown error"},
        {true, -1, "RPN Error: unknown error"},
        {false, 1, "Algebraic Error: no function entered"},
        {false, 2, "Algebraic Error: too many variables"},
        {false, 3, "Algebraic Error: parenthesis expected"},
        {false, 4, "Algebraic Error: unmatched parenthesis"},
        {false, 5, "Algebraic Error: unmatched parenthesis"},
        {false, 6, "Algebraic Error: unexepected argument"},
        {false, 7, "Algebraic Error: unexepected comma"},
        {false, 8, "Algebraic Error: comma exepected"},
        {false, 0, "Algebraic Error: unknown error"},
        {false, 9, "Algebraic Error: unknown error"},
        {false, 300, "Algebraic Error: unknown error"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(compile_error_message(c.rpn ? Notation::RPN : Notation::ALGEBRAIC, c.code), c.message)
            << c.rpn << " " << c.code;
}
