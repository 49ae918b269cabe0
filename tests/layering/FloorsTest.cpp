// The game's folders are floors: a file may include its own folder and the floors below it, never one
// above; and among the folders of the game itself (base and up) no two files (a header with its source)
// include each other around a circle.

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first; keep in step with the order in docs/ARCHITECTURE.md.
// The libraries below the game (module, save, engine) are not asked for circles.
const std::set<std::string> kGameFolders = {"base",  "ui",     "weapon", "player",
                                            "enemy", "battle", "menu",   "app"};

const std::vector<std::string> kFloors = {"base",   "module", "save",   "engine", "ui", "weapon",
                                          "player", "enemy",  "battle", "menu",   "app"};

struct Layout {
    std::vector<std::string> problems;
    std::vector<std::vector<std::string>> circles;
};

int floorOf(const std::string& folder) {
    for (size_t i = 0; i < kFloors.size(); ++i)
        if (kFloors[i] == folder) return int(i);
    return -1;
}

std::string topFolder(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// A header and its source are one unit: "battle/BattleLayer".
std::string unitOf(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

// Reads every include between the game's own files below root and checks them against the floors.
Layout readLayout(const fs::path& root) {
    Layout layout;
    const std::regex include(R"(^\s*#\s*include\s+\"([^\"]+)\")");
    std::map<std::string, std::set<std::string>> edges;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string from = fs::relative(entry.path(), root).generic_string();
        if (from.find('/') == std::string::npos) continue;
        const int fromFloor = floorOf(topFolder(from));
        if (fromFloor < 0) {
            layout.problems.push_back(from + " lies in a folder that has no floor");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            const std::string to = m[1];
            if (!fs::exists(root / to)) continue; // the platform's, a library's or a generated header
            if (unitOf(to) != unitOf(from) && kGameFolders.count(topFolder(from)) &&
                kGameFolders.count(topFolder(to)))
                edges[unitOf(from)].insert(unitOf(to));
            const int toFloor = floorOf(topFolder(to));
            if (toFloor > fromFloor)
                layout.problems.push_back(from + " includes " + to + ", a floor above its own");
        }
    }
    // Tarjan's strongly connected components: every one with more than one unit is a circle.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : edges[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            component.push_back(w);
        } while (w != v);
        if (component.size() > 1) layout.circles.push_back(component);
    };
    for (const auto& [unit, targets] : std::map(edges))
        if (!index.count(unit)) visit(unit);
    return layout;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

TEST(Floors, TheGameIncludesOnlyDownwardAndWithoutCircles) {
    const Layout layout = readLayout(BROOM_CLASSES_DIR);
    EXPECT_TRUE(layout.problems.empty()) << joined(layout.problems);
    std::vector<std::string> circles;
    for (const auto& circle : layout.circles)
        circles.push_back(joined(circle));
    EXPECT_TRUE(layout.circles.empty()) << joined(circles);
}

TEST(Floors, AnIncludeUpwardAFolderWithoutFloorAndACircleAreEachFound) {
    ScratchDir root("broom_floors");
    root.write("weapon/Gun.cpp", "#include \"weapon/Gun.h\"\n#include \"battle/Layer.h\"\n");
    root.write("weapon/Gun.h", "#pragma once\n");
    root.write("battle/Layer.h", "#pragma once\n");
    root.write("battle/Layer.cpp", "#include \"battle/Layer.h\"\n#include \"battle/Spawner.h\"\n");
    root.write("battle/Spawner.cpp", "#include \"battle/Layer.h\"\n");
    root.write("battle/Spawner.h", "#pragma once\n#include <vector>\n#include \"plat/Node.h\"\n");
    root.write("extra/Thing.h", "#pragma once\n");
    const Layout layout = readLayout(root.path());
    const std::set<std::string> problems(layout.problems.begin(), layout.problems.end());
    EXPECT_EQ(problems,
              (std::set<std::string>{"weapon/Gun.cpp includes battle/Layer.h, a floor above its own",
                                     "extra/Thing.h lies in a folder that has no floor"}));
    ASSERT_EQ(layout.circles.size(), 1u);
    EXPECT_EQ(std::set<std::string>(layout.circles[0].begin(), layout.circles[0].end()),
              (std::set<std::string>{"battle/Layer", "battle/Spawner"}));
}

} // namespace
