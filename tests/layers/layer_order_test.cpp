// The rooms of src/ include only themselves and the rooms below them, in the
// order the root README's layout block lists them (top to bottom). The
// block is the one place that order is written: a new room goes into it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each room's place in the layout, 0 for the top; a room's subfolders
// (frontend/sdl/, ...) share its place.
using LayerOrder = std::map<std::string, int>;

// The rooms of the `src/...` lines of the first code block after the
// "## Layout" heading, in their order.
LayerOrder layout_of(const std::string& readme) {
    LayerOrder order;
    std::istringstream lines(readme);
    std::string line;
    bool in_section = false;
    bool in_block = false;
    while (std::getline(lines, line)) {
        if (!in_section) {
            in_section = line == "## Layout";
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            if (in_block) break;
            in_block = true;
            continue;
        }
        if (!in_block || line.rfind("src/", 0) != 0) continue;
        const std::string room = line.substr(4, line.find('/', 4) - 4);
        order.emplace(room, int(order.size()));
    }
    return order;
}

// The includes of `text`, a file of `room`, that name a room of the order
// placed above `room`: "room: include" for each.
std::vector<std::string> upward_includes(const LayerOrder& order, const std::string& room, const std::string& text) {
    static const std::regex INCLUDE(R"(^\s*#\s*include\s*"([a-z_0-9]+)/[^"]*")");
    std::vector<std::string> upward;
    std::istringstream lines(text);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (!std::regex_search(line, match, INCLUDE)) continue;
        const auto target = order.find(match[1].str());
        if (target != order.end() && target->second < order.at(room)) upward.push_back(room + ": " + line);
    }
    return upward;
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(LayerOrder, IncludesThatPointUpTheOrderAreFound) {
    const LayerOrder order = layout_of("intro\n## Layout\n\n```\nsrc/programs/  mains\nsrc/plot/  renderer\n"
                                       "src/expr/  evaluator\nsrc/frontend/sdl/  window\nsrc/pc/  machine\n```\n"
                                       "src/shell/ after the block\n");
    ASSERT_EQ(order, (LayerOrder{{"programs", 0}, {"plot", 1}, {"expr", 2}, {"frontend", 3}, {"pc", 4}}));
    struct Case {
        const char* room;
        const char* line;
        bool upward;
    };
    const Case cases[] = {
        {"plot", "#include \"expr/expr.h\"", false},
        {"plot", "#include \"plot/plot.h\"", false},
        {"programs", "#include \"frontend/sdl/window.h\"", false},
        {"pc", "#include <vector>", false},
        {"plot", "#include \"plot_fixture.h\"", false},
        {"expr", "#include \"plot/plot.h\"", true},
        {"pc", "  #  include \"frontend/frontend.h\"  // host", true},
        {"plot", "#include \"programs/velmora/main.h\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + c.line);
        EXPECT_EQ(upward_includes(order, c.room, std::string("// a file\n") + c.line + "\n").size(),
                  c.upward ? 1u : 0u);
    }
}

TEST(LayerOrder, EveryIncludeInSrcPointsDownTheReadmesLayout) {
    const fs::path root = VELMORA_SOURCE_DIR;
    const LayerOrder order = layout_of(file_text(root / "README.md"));
    ASSERT_FALSE(order.empty()) << "no src/ lines in the README's layout block";
    std::vector<std::string> faults;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "src")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".inc")) continue;
        const std::string room = fs::relative(entry.path(), root / "src").begin()->string();
        if (order.count(room) == 0) {
            faults.push_back("src/" + room + "/ is not in the README's layout block");
            continue;
        }
        for (const std::string& fault : upward_includes(order, room, file_text(entry.path())))
            faults.push_back(fs::relative(entry.path(), root).string() + " (" + fault + ")");
    }
    std::sort(faults.begin(), faults.end());
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const std::string& fault : faults) all += fault + "\n";
        return all;
    }();
}
