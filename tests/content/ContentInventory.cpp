#include "ContentInventory.h"

namespace inventory {

namespace {

// An explosion or spark that the effect waits on to finish.
SpriteNeed effect(const std::string& id, int minFrames) {
    return {id, 1, {{0, minFrames}}, {}, {}};
}
SpriteNeed shot(const std::string& id, int actions) {
    std::vector<int> all;
    for (int a = 0; a < actions; ++a)
        all.push_back(a);
    return {id, actions, {}, {}, all};
}

} // namespace

const std::vector<SpriteNeed>& sprites() {
    static const std::vector<SpriteNeed> list = {
        effect("120001", 8),
        effect("120002", 8),
        effect("120003", 8),
        {"120004", 1, {{0, 4}}, {}, {}}, // the burning patch on a damaged boss
        effect("120005", 8),
        effect("120007", 4),
        effect("120008", 4),
        {"500003", 4, {}, {}, {0, 2, 3}}, // glow and escort shot, laser beam and its head
        {"500004", 2, {}, {}, {0, 1}},    // attack escort: active, recovering
        {"500006", 2, {}, {}, {0, 1}},    // defend escort
        {"500007", 1, {}, {0}, {0}},      // the witch's hit-box marker
        {"600001", 1, {}, {}, {}},        // the bear's eyes
        {"600002", 2, {}, {}, {}},        // the bear's gun: idle, firing
        {"700001", 3, {{1, 4}}, {}, {0}}, // pumpkin: bomb, charge (waited on), idle
        shot("700002", 1),
        shot("700003", 1),
        shot("700004", 1),
        shot("700005", 1),
        {"700006", 2, {{0, 4}}, {}, {0, 1}}, // spinning shot: opening (waited on), turning
        shot("700007", 1),
        shot("700008", 1),
        shot("700009", 1),
        shot("700010", 1),
        shot("700011", 1),
        shot("700012", 2),                   // dragon fire ball and its flames
        {"800001", 4, {{1, 4}}, {}, {0}},    // airship: body, gun firing (waited on), -, gun idle
        {"800002", 3, {}, {}, {0}},          // turret ship: hull, turret, pods
        {"900001", 4, {}, {0, 1, 2, 3}, {}}, // one background per map level
        {"900007", 1, {}, {}, {}},
        {"900008", 2, {}, {}, {}}, // the interlude's two tiles
        {"1000001", 1, {}, {}, {}},
        {"1000003", 1, {}, {}, {}},
        {"1000004", 1, {}, {}, {}},
        {"1000005", 1, {}, {}, {}},
        {"1000008", 9, {}, {}, {0, 1, 2, 3, 4}}, // menu buttons and their icons
        {"1000017", 1, {{0, 4}}, {}, {}},        // the HUD's pointing arrow, animated
        {"1300001", 7, {}, {2, 6}, {}},          // bar, fill, icons, pause button
        {"1300002", 5, {}, {1}, {}},             // energy gauge
        {"1300003", 10, {}, {}, {}},             // digits 0 to 9
        {"1300004", 10, {}, {}, {}},
        {"1400001", 5, {}, {0}, {}},      // items
        {"1400002", 1, {}, {}, {}},       // coin
        {"1400004", 1, {}, {0}, {}},      // shield bubble
        {"2000003", 1, {{0, 4}}, {}, {}}, // the tutorial's tapping hand
        {"2400001", 2, {}, {}, {}},       // the angel's halo and lanterns
        {"2500002", 2, {}, {}, {}},
        {"2500003", 20, {}, {}, {}},                      // progress stars 12 and 15, marks 18 and 19
        {"2500004", 14, {}, {}, {}},                      // preparation frame, banner, cost, marks 12 and 13
        {"4000002", 9, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7}}, // back, six extras, start (7), gold plaque (8)
        {"4000004", 1, {}, {}, {}},
        {"4000005", 3, {}, {}, {1, 2}}, // pause panel, resume, quit
        {"4000006", 7, {}, {}, {5, 6}}, // record badge (4), again, menu
        {"4000007", 1, {}, {}, {}},
        {"4000008", 4, {}, {}, {}},  // countdown 3, 2, 1, go
        {"4000009", 2, {}, {}, {1}}, // hint panel and its button
    };
    return list;
}

const std::vector<SkeletonNeed>& skeletons() {
    static const std::vector<SkeletonNeed> list = {
        {"witch", {"zhengbei"}, {}},
        {"witch2", {"ceshen"}, {}},
        {"sandan", {"zhuan"}, {}},
        {"bigAngle", {"shape1", "shape2", "shapeChange"}, {"shape1", "shape2", "shapeChange"}},
        {"dragon", {"wait", "attackLeft", "attackRight", "attackMouth"}, {}},
        {"bear", {"bearFly"}, {}},
        {"pudding", {"writhe"}, {}},
        {"demon", {"animation"}, {}},
        {"copter", {"daiji", "kaihuo", "jiang"}, {}},
        {"jiesuan", {"moveIn", "upDown"}, {"moveIn"}},
        {"monv", {"appear"}, {"appear"}},
    };
    return list;
}

const std::vector<std::string>& pictures() {
    static const std::vector<std::string> list = {
        "r26/logo.png",
        "fengmian/LOGO.png",
        "fengmian/renwu.png",
        "r1/1000002.png",
        "r11/energy.png",
        "r25/tb_chongsheng.png",
        "r25/tb_bisha.png",
        "r25/tb_zhuan.png",
        "r25/r251/tb_bisha.png",
        "r25/r251/tb_baohuzhao.png",
        "r26/results_bg.png",
        "r26/npc.png",
        "r26/kuang.png",
        "r26/next.png",
        "r26/mianfei.png",
        "r4/DengLuBg.png",
        "r4/H1.png",
        "r4/H2.png",
        "r4/H3.png",
        "r4/H4.png",
        "r4/H5.png",
        "r4/H6.png",
        "r4/H7.png",
        "r4/Zhang.png",
        "r4/an_lqjl_a.png",
        "r4/an_lqjl_b.png",
    };
    return list;
}

const std::vector<std::string>& tunes() {
    static const std::vector<std::string> list = {"music/menu.mp3", "music/gameBgd.mp3"};
    return list;
}

const std::vector<std::string>& effects() {
    static const std::vector<std::string> list = {
        "music/beHurt.mp3",    "music/laser.mp3",     "music/heroBullet.mp3", "music/genZong.mp3",
        "music/addHp.mp3",     "music/enemyBoom.mp3", "music/bossBoom.mp3",   "music/coin.mp3",
        "music/pickUp.mp3",    "music/button.mp3",    "music/levelUp.mp3",    "music/bossComing.mp3",
        "music/witchFall.mp3", "music/countdown.mp3"};
    return list;
}

const std::vector<std::string>& stringKeys() {
    static const std::vector<std::string> list = {
        "jiceng",     "jifen",         "jinbi",     "ceng",           "aboutWords", "helpWords",
        "skill",      "skillExplain",  "defence",   "defenceExplain", "attack",     "attackExplain",
        "relive",     "reliveExplain", "money",     "moneyExplain",   "libao",      "libaoExplain",
        "say1",       "denglu",        "niudao",    "zhufu",          "shouwei",    "fashi",
        "chongsheng", "jinqian",       "zhuangbei", "shaoshao",       "zuoyi",      "youyi",
        "baohu",      "bisah",
    };
    return list;
}

const std::vector<std::string>& scripts() {
    static const std::vector<std::string> list = {"r2/lib.lua", "r2/load_menu.lua", "r3/move.lua"};
    return list;
}

const std::vector<std::string>& particles() {
    static const std::vector<std::string> list = {"r11/addHp"};
    return list;
}

const std::vector<WanderArea>& wanderAreas() {
    static const std::vector<WanderArea> list = {
        {0, 300, 150, -170}, {1, 300, 150, -170}, {2, 300, 150, -170}, {3, 300, 150, -280},
        {4, 300, 150, -250}, {5, 200, 100, -170}, {6, 110, 60, -150},  {7, 100, 60, -150},
    };
    return list;
}

} // namespace inventory
