/*
 * Tests how the sound switch and the tune and effect calls of AudioManager act on the AudioEngine.
 * Short MP3 files are written once for the suite into a scratch content root, and each test plays
 * them through SDL_mixer. Both objects are shared by the whole process, so SetUp and TearDown put
 * the switch back on, and TearDown ends the engine.
 */
#include "ScratchDir.h"
#include "SoundFiles.h"

#include "base/AudioManager.h"

#include "plat/AudioEngine.h"
#include "plat/FileUtils.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <memory>

namespace {

using plat::AudioEngine;

class AudioManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<ScratchDir>("broom_audio_switch");
        root_ = scratch_->path();
        std::filesystem::create_directories(root_ / "music");
        // The tunes last three seconds so that they are still playing when a test checks their
        // position.
        ASSERT_TRUE(soundfiles::writeMp3((root_ / "music/menu.mp3").string(), 3.0f));
        ASSERT_TRUE(soundfiles::writeMp3((root_ / "music/gameBgd.mp3").string(), 3.0f));
        ASSERT_TRUE(soundfiles::writeMp3((root_ / "music/laser.mp3").string(), 1.0f));
    }
    static void TearDownTestSuite() { scratch_.reset(); }
    void SetUp() override {
        plat::FileUtils::getInstance().setContentRoot(root_.string());
        // Starting from full volume makes the drop to 0.5 by playBgMusicLoop visible, and shows
        // that playBgMusic makes no such change.
        audio.setEffectsVolume(1.0f);
        manager->setIsAudioOpen(true);
    }
    void TearDown() override {
        manager->setIsAudioOpen(true);
        audio.end();
    }

    // Effects playing on any channel.
    static int effectsPlaying() { return AudioEngine::getInstance().isOpen() ? Mix_Playing(-1) : 0; }

    AudioManager* manager = AudioManager::getInstance();
    AudioEngine& audio = AudioEngine::getInstance();
    static inline std::unique_ptr<ScratchDir> scratch_;
    static std::filesystem::path root_;
};

// The in-class declaration is not inline, unlike scratch_, so it needs this definition.
std::filesystem::path AudioManagerTest::root_;

TEST_F(AudioManagerTest, WithTheSwitchOnTunesLoopAndEffectsPlay) {
    manager->playBgMusicLoop("music/menu.mp3");
    ASSERT_TRUE(audio.isOpen());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "music/menu.mp3");
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);
    manager->playEffectMusic("music/laser.mp3");
    EXPECT_EQ(effectsPlaying(), 1);
}

TEST_F(AudioManagerTest, WithTheSwitchOffATuneIsLoadedButHeldPaused) {
    manager->setIsAudioOpen(false);
    manager->playBgMusicLoop("music/menu.mp3");
    EXPECT_FALSE(manager->getIsAudioOpen());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "music/menu.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f) << "set whenever a tune is started";

    // Had the tune been running while switched off, it would now stand near 0.2 seconds and miss
    // the limit of 0.1 below.
    SDL_Delay(200);
    manager->setIsAudioOpen(true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_LT(audio.getBackgroundMusicPosition(), 0.1) << "switching on plays it from its start";
}

TEST_F(AudioManagerTest, SwitchingOnRestartsAHalfPlayedTune) {
    manager->playBgMusicLoop("music/gameBgd.mp3");
    // The dummy device plays in real time: wait (boundedly) until the tune is under way.
    for (int i = 0; i < 300 && audio.getBackgroundMusicPosition() <= 0.05; ++i)
        SDL_Delay(10);
    const double played = audio.getBackgroundMusicPosition();
    // Without real progress, the later check for a smaller position would prove nothing.
    ASSERT_GT(played, 0.05);
    // The switch is already on here, so this shows that setting it on again still restarts the
    // tune.
    manager->setIsAudioOpen(true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_LT(audio.getBackgroundMusicPosition(), played);
}

TEST_F(AudioManagerTest, WithTheSwitchOffEffectsAreSilent) {
    manager->setIsAudioOpen(false);
    manager->playEffectMusic("music/laser.mp3");
    EXPECT_EQ(effectsPlaying(), 0);
    // Preloading does not depend on the switch and plays nothing.
    manager->preloadEffect("music/laser.mp3");
    EXPECT_EQ(effectsPlaying(), 0);
}

TEST_F(AudioManagerTest, PlainTunesLeaveTheEffectsVolume) {
    manager->playBgMusic("music/menu.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    // With the switch off, a new tune still replaces the path but does not play.
    manager->setIsAudioOpen(false);
    manager->playBgMusic("music/gameBgd.mp3");
    EXPECT_EQ(audio.getBackgroundMusicPath(), "music/gameBgd.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
}

} // namespace
