// The fixture of the settings screen's unit tests: a machine in its power-on
// text mode, a fresh settings record with 640 x 480 defaults, and the screen
// read back row by row.
#pragma once

#include "display/display.h"
#include "pc/machine.h"
#include "settings/relation_settings.h"
#include "shell/settings_state.h"

#include <gtest/gtest.h>

#include <string>

class SettingsScreenTest : public ::testing::Test {
public:
    void SetUp() override {
        pc::reset_machine(pc::machine());
        set_video_mode(3);
        settings = RelationSettings{};
        settings.horizontal_resolution = 16;
        settings.vertical_resolution = 12;
        reset_plot_area(settings);
        overlay_graph = 0;
        settings_screen = SettingsScreenState{};
    }
    void TearDown() override { pc::reset_machine(pc::machine()); }

    // Row (from 1) of the text screen, 80 characters as stored.
    static std::string row_text(int row) {
        std::string line;
        for (int col = 0; col < pc::TEXT_COLUMNS; ++col)
            line += char(pc::machine().video.text[size_t((row - 1) * pc::TEXT_COLUMNS + col)].character);
        return line;
    }
    // Columns first_col..first_col + length - 1 of a row.
    static std::string cells(int row, int first_col, int length) {
        return row_text(row).substr(size_t(first_col - 1), size_t(length));
    }
    static char cell(int row, int col) { return row_text(row)[size_t(col - 1)]; }

    void add_variable(const char* name, double value) {
        Variable& v = settings.variables[settings.variable_count++];
        std::snprintf(v.name, sizeof v.name, "%s", name);
        v.value = value;
    }
};
