// The level and item tables carry every attribute the readers require and follow the run's rules; the
// string table has a text for every key the code reads; the start-up scripts compile.

#include "ContentFiles.h"
#include "ContentInventory.h"

#include "plat/PropertyList.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <tinyxml2.h>

#include <map>
#include <string>

namespace {

constexpr float kCanvasHeight = 857;
// No enemy stops higher than this (the HUD's counters are above it), nor farther under its wander area
// than this.
constexpr float kHighestStop = 640;
constexpr float kBelowArea = 60;

struct Spawn {
    int wave, type;
    float x, y;
};

// Reads a level table; every record must carry the attributes the reader requires.
std::vector<Spawn> readLevels(const std::string& file) {
    tinyxml2::XMLDocument doc;
    std::vector<Spawn> out;
    EXPECT_EQ(doc.LoadFile(contentfiles::path(file).c_str()), tinyxml2::XML_SUCCESS) << file;
    const auto* root = doc.RootElement();
    if (!root) return out;
    for (const auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        EXPECT_EQ(name.rfind("EnemyData", 0), 0u) << name;
        Spawn s{std::stoi(name.substr(9)), 0, 0, 0};
        for (const char* required : {"id", "EnemyType", "x", "y"})
            EXPECT_NE(e->Attribute(required), nullptr) << name;
        s.type = e->IntAttribute("EnemyType", -1);
        s.x = e->FloatAttribute("x");
        s.y = e->FloatAttribute("y");
        EXPECT_GE(s.type, 0);
        EXPECT_LE(s.type, 7);
        if (s.type >= 6) {
            EXPECT_NE(e->Attribute("attackTime"), nullptr) << name;
        }
        out.push_back(s);
    }
    return out;
}

void expectRunRules(const std::string& file) {
    const auto spawns = readLevels(file);
    std::map<int, std::vector<Spawn>> waves;
    for (const auto& s : spawns)
        waves[s.wave].push_back(s);
    EXPECT_GE(waves.size(), 400u) << file;
    int lastBoss = 0;
    bool angelAfterFifty = false;
    for (const auto& [wave, list] : waves) {
        const bool bossWave = wave % 9 == 0;
        EXPECT_EQ(list.back().type >= 5, bossWave)
            << file << " wave " << wave << ": only the stage's last wave has a boss";
        for (size_t i = 0; i + 1 < list.size(); ++i)
            EXPECT_LT(list[i].type, 5) << file << " wave " << wave;
        if (bossWave) {
            const int boss = list.back().type;
            if (lastBoss) {
                EXPECT_EQ(boss, lastBoss == 7 ? 5 : lastBoss + 1) << file << " wave " << wave;
            }
            lastBoss = boss;
            angelAfterFifty = angelAfterFifty || (boss == 6 && wave > 50);
        }
        for (const auto& s : list) {
            // Inside the wander area's width; stopping off the HUD at the top and not below the area's
            // reach: an enemy under its area drifts up into it once arrived.
            const auto& area = inventory::wanderAreas()[size_t(s.type)];
            const float stopLine = kCanvasHeight - s.y, centre = kCanvasHeight + area.offsetFromTop;
            EXPECT_GE(s.x, 240 - area.width / 2) << file << " wave " << wave;
            EXPECT_LE(s.x, 240 + area.width / 2) << file << " wave " << wave;
            EXPECT_LE(stopLine, kHighestStop) << file << " wave " << wave;
            EXPECT_GE(stopLine, centre - area.height / 2 - kBelowArea) << file << " wave " << wave;
        }
    }
    EXPECT_TRUE(angelAfterFifty) << file << ": the angel's shape change needs a wave above 50";
    // Waves grow from a few enemies to dense mixes.
    EXPECT_LE(waves[1].size(), 3u);
    EXPECT_GE(waves[400].size(), 8u);
}

TEST(LevelTables, NormalRunFollowsTheRules) {
    expectRunRules("r16/LevelData4.xml");
}

TEST(LevelTables, FirstRunFollowsTheRulesAndStartsGently) {
    expectRunRules("r16/LevelData7.xml");
    const auto first = readLevels("r16/LevelData7.xml"), normal = readLevels("r16/LevelData4.xml");
    auto countUpTo = [](const std::vector<Spawn>& v, int wave) {
        int n = 0;
        for (const auto& s : v)
            n += s.wave <= wave;
        return n;
    };
    EXPECT_LT(countUpTo(first, 8), countUpTo(normal, 8));
}

TEST(ItemTable, ListsTypesZeroToSevenWithRisingThresholds) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(contentfiles::path("r16/ItemData.xml").c_str()), tinyxml2::XML_SUCCESS);
    int type = 0;
    float lastThreshold = 0, energy = 0;
    for (const auto* e = doc.RootElement()->FirstChildElement("ItemData"); e;
         e = e->NextSiblingElement("ItemData")) {
        for (const char* required : {"id", "Weapon", "Missile", "Laser", "HpFull", "NoHurt", "moneyPersent"})
            EXPECT_NE(e->Attribute(required), nullptr) << "record " << type << " lacks " << required;
        EXPECT_EQ(e->IntAttribute("EnemyType", -1), type);
        const float laser = e->FloatAttribute("Laser");
        if (type <= 4) {
            EXPECT_GT(laser, lastThreshold) << "level " << type + 1;
            lastThreshold = laser;
        }
        energy = laser;
        ++type;
    }
    EXPECT_EQ(type, 8);
    // The last record's value is what one energy dot gives; a level should take tens of kills.
    EXPECT_GE(energy, 1.0f);
    EXPECT_LE(energy * 20, lastThreshold);
}

TEST(StringTable, HasAnEnglishTextForEveryKey) {
    const auto table = plat::readPlistFile(contentfiles::path("font/string.xml"));
    ASSERT_TRUE(table.has_value());
    for (const auto& key : inventory::stringKeys()) {
        const auto* value = table->find(key);
        ASSERT_NE(value, nullptr) << key;
        EXPECT_TRUE(value->isString()) << key;
        EXPECT_NE(value->asString().find_first_not_of(' '), std::string::npos) << key;
    }
}

TEST(StartUpScripts, Compile) {
    lua_State* L = luaL_newstate();
    for (const auto& script : inventory::scripts()) {
        const std::string text = contentfiles::readText(script);
        ASSERT_FALSE(text.empty()) << script;
        EXPECT_EQ(luaL_loadbuffer(L, text.data(), text.size(), script.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    lua_close(L);
}

} // namespace
