// Every event a player should hear plays its own effect: each sound file of a scratch content root has its
// own length, so the effect that an event starts is known by the length of what plays.

#include "ScratchDir.h"
#include "SoundFiles.h"

#include "base/AudioManager.h"
#include "base/Global.h"
#include "enemy/BattleShip.h"
#include "enemy/BigAngle.h"
#include "enemy/GameItem.h"
#include "enemy/GreenDragon.h"
#include "enemy/MoneyCoin.h"
#include "enemy/ToyCopter.h"
#include "engine/spritex/VkSpriteX.h"
#include "menu/GameMenuLayer.h"
#include "menu/UILayer.h"
#include "plat/AudioEngine.h"
#include "plat/FileUtils.h"
#include "player/PlayerPlane.h"
#include "ui/VkSpxButton.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using plat::AudioEngine;

// Each name is both the stem of an MP3 file and the label that the cases expect to hear.
const char* const kSounds[] = {"enemyBoom", "bossBoom", "bossComing", "coin",     "pickUp",
                               "witchFall", "button",   "levelUp",    "countdown"};

// The suite writes the sound files once, and SetUp builds a table from decoded length to name.
// After an event, playing() looks up the length of each active chunk in that table, so the lengths
// must all differ.
class EventSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<ScratchDir>("broom_event_sounds");
        std::filesystem::create_directories(scratch_->path() / "music");
        // Lengths rise by 0.1 seconds in the order of kSounds: enemyBoom lasts 0.2, bossBoom 0.3,
        // and so on up to countdown at 1.0.
        float seconds = 0.2f;
        for (const char* name : kSounds) {
            const std::string file = std::string("music/") + name + ".mp3";
            ASSERT_TRUE(soundfiles::writeMp3((scratch_->path() / file).string(), seconds));
            seconds += 0.1f;
        }
    }
    static void TearDownTestSuite() {
        // The engine is ended before the folder holding its sound files goes.
        AudioEngine::getInstance().end();
        scratch_.reset();
    }
    void SetUp() override {
        plat::FileUtils::getInstance().setContentRoot(scratch_->path().string());
        AudioManager::getInstance()->setIsAudioOpen(true);
        AudioEngine& audio = AudioEngine::getInstance();
        // Preloading opens the audio device without playing anything. The device must be open
        // before Mix_LoadWAV below, which converts each sound to the device's format.
        audio.preloadEffect("music/coin.mp3");
        ASSERT_TRUE(audio.isOpen());
        // The table is static, so it is filled once and kept for later tests of the suite.
        if (lengths_.empty()) {
            for (const char* name : kSounds) {
                Mix_Chunk* chunk =
                    Mix_LoadWAV((scratch_->path() / "music" / (std::string(name) + ".mp3")).c_str());
                ASSERT_NE(chunk, nullptr) << name;
                // The key is the size in bytes after conversion, the same measure that a chunk on
                // a channel reports.
                lengths_[chunk->alen] = name;
                Mix_FreeChunk(chunk);
            }
        }
        audio.stopAllEffects();
    }
    // The effects playing now, by name.
    static std::set<std::string> playing() {
        std::set<std::string> names;
        // Passing -1 asks for the number of channels without changing it.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            // An idle channel may still name the last chunk it played, so it is skipped before its
            // chunk is read.
            if (!Mix_Playing(channel)) continue;
            const auto found = lengths_.find(Mix_GetChunk(channel)->alen);
            // A sound of unknown length becomes "?", which no case expects, so it fails the
            // comparison instead of going unnoticed. The set merges repeats, so one effect on two
            // channels counts once.
            names.insert(found == lengths_.end() ? "?" : found->second);
        }
        return names;
    }

    static inline std::unique_ptr<ScratchDir> scratch_;
    static inline std::map<Uint32, std::string> lengths_;
};

TEST_F(EventSounds, EachEventPlaysItsOwnEffect) {
    struct Case {
        const char* event;
        std::function<void()> happen;
        std::set<std::string> heard;
    };
    // Calls getItem directly on an item of the given kind, with no player or collision involved.
    const auto caught = [](int kind) {
        plat::RefPtr<GameItem> item = GameItem::create();
        item->setType(kind);
        item->getItem();
    };
    const Case cases[] = {
        {"an enemy bursts", [] { plat::RefPtr<EnemyObj>(ToyCopter::create())->explode(); }, {"enemyBoom"}},
        {"the ship falls", [] { plat::RefPtr<EnemyObj>(BattleShip::create())->explode(); }, {"bossBoom"}},
        {"the angel falls", [] { plat::RefPtr<EnemyObj>(BigAngle::create())->explode(); }, {"bossBoom"}},
        {"the dragon falls", [] { plat::RefPtr<EnemyObj>(GreenDragon::create())->explode(); }, {"bossBoom"}},
        {"a boss arrives",
         [] {
             plat::RefPtr<EnemyObj> boss = BattleShip::create();
             // Entering the scene is what sounds the arrival; the exit pairs with it before the
             // boss is released.
             boss->onEnter();
             boss->onExit();
         },
         {"bossComing"}},
        {"a coin is caught",
         [] {
             plat::RefPtr<PlayerPlane> witch = PlayerPlane::create();
             plat::RefPtr<MoneyCoin> coin = MoneyCoin::create();
             coin->setPlayer(witch.get());
             // The coin is put in the middle of the witch's hit rectangle so that the collision
             // check is sure to find a touch.
             coin->setPosition(witch->getHitRect().getMidX(), witch->getHitRect().getMidY());
             coin->checkCollide();
         },
         {"coin"}},
        {"a bomb item is caught", [&] { caught(6); }, {"pickUp"}},
        {"a shield item is caught", [&] { caught(8); }, {"pickUp"}},
        {"the witch falls",
         [] { plat::RefPtr<PlayerPlane>(PlayerPlane::create())->beKilled(); },
         {"witchFall"}},
        {"a button is pressed",
         [] {
             plat::RefPtr<VkButton> button =
                 VkSpxButton::createVkSpxButton(VkSpriteX::createSpriteX(nullptr), 0, 1);
             // A failed assertion leaves only this lambda, so the case then goes on to the
             // comparison as well.
             ASSERT_TRUE(button);
             button->activate();
         },
         {"button"}},
        {"the weapon levels up",
         [] {
             plat::RefPtr<UILayer> hud = UILayer::create();
             plat::RefPtr<PlayerPlane> witch = PlayerPlane::create();
             hud->setPlayer(witch.get());
             // With a fixed threshold of 10, the energy of 11 set below is just past the level,
             // whatever the real table of thresholds holds.
             hud->setThreshold([](int) { return 10; });
             hud->onEnter();
             Global::instance()->playerEnergy = 11;
             hud->updateSlot();
             hud->onExit();
         },
         {"levelUp"}},
        {"the countdown steps after the pause",
         [] {
             plat::RefPtr<GameMenuLayer> menu = GameMenuLayer::create();
             menu->onEnter();
             menu->gameMenuBtnClick(nullptr, GameMenuLayer::kTagResume);
             // The menu is stepped by hand until it starts counting. The limit of 600 steps, or
             // ten seconds of game time, keeps a menu that never gets there from hanging the test.
             for (int i = 0; i < 600 && menu->getState() != GameMenuLayer::kStateCounting; ++i)
                 menu->doUpdate(1.0f / 60);
             menu->onExit();
         },
         {"countdown"}},
    };
    for (const Case& c : cases) {
        // Silences the case before, whose effect could otherwise still be playing and be counted
        // here.
        AudioEngine::getInstance().stopAllEffects();
        c.happen();
        // The sets must be equal, so an extra effect fails the case just as a missing one does.
        EXPECT_EQ(playing(), c.heard) << c.event;
    }
    // The level-up case changed the shared playerEnergy, so the global data is reset for later
    // tests.
    Global::instance()->resetDatas();
}

} // namespace
