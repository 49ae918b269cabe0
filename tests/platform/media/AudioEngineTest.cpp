/*
 * Drives the shared audio engine through its music and effect calls and checks what it reports
 * back. The suite writes short generated sound files into one scratch directory, each test points
 * the file lookup there, and ending the engine after each test keeps tunes and effects out of the
 * next. Some tests put a path on the late-file list, ask for it as music, then finish the list to
 * see how the engine reacts. Engine, lookup and list are process-wide, so tests that add late
 * files or change the driver also put that state back.
 */
#include "LogCapture.h"
#include "ScratchDir.h"
#include "SoundFiles.h"

#include "plat/AudioEngine.h"
#include "plat/FileUtils.h"
#include "plat/LateFiles.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using plat::AudioEngine;

class AudioEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL's dummy driver needs no sound hardware. The final 0 keeps a driver that is already
        // set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        scratch_ = std::make_unique<ScratchDir>("broom_audio");
        root_ = scratch_->path();
        std::filesystem::create_directories(root_ / "music");
        ASSERT_TRUE(soundfiles::writeMp3((root_ / "music/menu.mp3").string(), 2.0f));
        ASSERT_TRUE(soundfiles::writeMp3((root_ / "music/laser.mp3").string(), 0.5f));
        ASSERT_TRUE(soundfiles::writeWav((root_ / "music/click.wav").string(), 0.3f));
        // Plain text under an .mp3 name: the path is found but cannot be decoded, which is a
        // different failure from a missing file.
        FILE* junk = std::fopen((root_ / "music/broken.mp3").c_str(), "wb");
        std::fputs("this is not a sound file at all", junk);
        std::fclose(junk);
    }
    static void TearDownTestSuite() { scratch_.reset(); }
    void SetUp() override { plat::FileUtils::getInstance().setContentRoot(root_.string()); }
    void TearDown() override { AudioEngine::getInstance().end(); }

    static inline std::unique_ptr<ScratchDir> scratch_;
    static std::filesystem::path root_;
};

std::filesystem::path AudioEngineTest::root_;

// Takes one tune through its states in turn; each step relies on the state the step before it
// left.
TEST_F(AudioEngineTest, MusicFollowsPlayPauseResumeRewindAndStop) {
    AudioEngine& audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("music/menu.mp3", true);
    ASSERT_TRUE(audio.isOpen());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "music/menu.mp3");

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    // Rewinding a paused tune plays it again from the start.
    // The dummy device plays in real time: wait (boundedly) until the tune is under way.
    for (int i = 0; i < 200 && audio.getBackgroundMusicPosition() <= 0.1; ++i)
        SDL_Delay(10);
    // The wait above gives up after 200 * 10 ms = 2 s, so a device that never advances fails the
    // next check instead of hanging the test. The position is taken before the pause and serves as
    // the mark for the rewind.
    const double played = audio.getBackgroundMusicPosition();
    EXPECT_GT(played, 0.1);
    audio.pauseBackgroundMusic();
    audio.rewindBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The tune is already running again here, so the check asks for less than the earlier
    // position, not for exactly zero.
    EXPECT_LT(audio.getBackgroundMusicPosition(), played);

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Stopping keeps the tune known to the engine, so a rewind can start it again.
    audio.rewindBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

// The pause belongs to the tune that was playing: asking for another one must not start it paused.
TEST_F(AudioEngineTest, NewTuneStartedWhilePausedPlays) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.playBackgroundMusic("music/menu.mp3", true);
    audio.pauseBackgroundMusic();
    audio.playBackgroundMusic("music/laser.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicPath(), "music/laser.mp3");
}

// A failed lookup must not be remembered: the same path is asked for twice, and the file is
// created in between.
TEST_F(AudioEngineTest, AMissingTuneIsTriedAgainWhenAskedForAgain) {
    AudioEngine& audio = AudioEngine::getInstance();
    const std::filesystem::path file = root_ / "music/later.mp3";
    audio.playBackgroundMusic("music/later.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    ASSERT_TRUE(soundfiles::writeMp3(file.string(), 0.5f));
    audio.playBackgroundMusic("music/later.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The scratch directory is shared by the whole suite, so the file is taken away and the path
    // is missing again if the test is repeated.
    std::filesystem::remove(file);
}

// The preparation screen's tune comes in the browser's late package: asked for before it arrived, it starts
// once it is there, paused if the game paused the music meanwhile (sound off, or the game in the background).
TEST_F(AudioEngineTest, ALateTuneStartsWhenItArrivesAsTheGameLastAskedIt) {
    for (const bool pausedMeanwhile : {false, true}) {
        SCOPED_TRACE(pausedMeanwhile ? "paused meanwhile" : "playing");
        AudioEngine& audio = AudioEngine::getInstance();
        plat::LateFiles& late = plat::LateFiles::getInstance();
        late.reset();
        late.add("music/late.mp3");
        const std::filesystem::path file = root_ / "music/late.mp3";
        LogCapture capture;
        audio.playBackgroundMusic("music/late.mp3", true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(capture.count("music/late.mp3"), 0)
            << "a late tune is not missing before the late files are done";
        if (pausedMeanwhile) audio.pauseBackgroundMusic();
        // The file has to exist before the list is finished, because finishing is the moment the
        // engine starts the tune. The checks follow at once, with no tick in between.
        ASSERT_TRUE(soundfiles::writeMp3(file.string(), 0.5f));
        late.finish(true);
        EXPECT_EQ(audio.getBackgroundMusicPath(), "music/late.mp3");
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), !pausedMeanwhile);
        if (pausedMeanwhile) {
            audio.resumeBackgroundMusic();
            EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        }
        // TearDown runs only after both passes, so engine, file and list are put back here by
        // hand. A tune left from the first pass would still be playing where the second expects
        // silence.
        audio.end();
        std::filesystem::remove(file);
        late.reset();
    }
}

TEST_F(AudioEngineTest, ALateTuneThatNeverCameIsReportedThen) {
    AudioEngine& audio = AudioEngine::getInstance();
    plat::LateFiles& late = plat::LateFiles::getInstance();
    late.reset();
    late.add("music/late.mp3");
    LogCapture capture;
    audio.playBackgroundMusic("music/late.mp3", true);
    // The file was never written, so this is the first moment at which the engine may call the
    // tune missing.
    late.finish(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(capture.count("AudioEngine ~~ music file not found (music/late.mp3)"), 1);
    late.reset();
}

// The latest request wins: when the late file turns up, finishing the list must not bring back the
// tune that was replaced.
TEST_F(AudioEngineTest, ATuneReplacedBeforeItsLateFileArrivedStaysReplaced) {
    AudioEngine& audio = AudioEngine::getInstance();
    plat::LateFiles& late = plat::LateFiles::getInstance();
    late.reset();
    late.add("music/late.mp3");
    audio.playBackgroundMusic("music/late.mp3", true);
    audio.playBackgroundMusic("music/menu.mp3", true);
    ASSERT_TRUE(soundfiles::writeMp3((root_ / "music/late.mp3").string(), 0.5f));
    late.finish(true);
    EXPECT_EQ(audio.getBackgroundMusicPath(), "music/menu.mp3");
    std::filesystem::remove(root_ / "music/late.mp3");
    late.reset();
}

// Unlike a rewind after a stop, there is no earlier tune here, because the engine was ended after
// the previous test.
TEST_F(AudioEngineTest, RewindWithoutTuneDoesNothing) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.rewindBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EffectsPlayWithDistinctIdsAndStop) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.preloadEffect("music/laser.mp3");
    // An id of 0 means that nothing was started, so both ids must be nonzero before they are
    // compared and used.
    const unsigned a = audio.playEffect("music/laser.mp3", true);
    const unsigned b = audio.playEffect("music/click.wav", true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio.isEffectPlaying(a));
    // Stopping by id ends one effect only; the other must go on.
    audio.stopEffect(a);
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));

    // Unloading an effect that is still playing stops it first, and it can be played again afterwards.
    audio.unloadEffect("music/click.wav");
    EXPECT_FALSE(audio.isEffectPlaying(b));
    EXPECT_NE(audio.playEffect("music/click.wav"), 0u);
    audio.stopAllEffects();
    // The old id must stay dead although the same file has been played again since.
    EXPECT_FALSE(audio.isEffectPlaying(b));
}

// Values outside 0 to 1 are pulled to the nearer end: 3 becomes 1 and -1 becomes 0.
TEST_F(AudioEngineTest, VolumesAreClampedFractions) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.5f);
    audio.setEffectsVolume(3.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    audio.setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    // The check above left the shared engine's music volume at 0, so it goes back to full here.
    // The effects volume already ended at 1.
    audio.setBackgroundMusicVolume(1.0f);
}

TEST_F(AudioEngineTest, UnreadableFilesAreReportedOncePerPath) {
    struct Case {
        const char* path;
        bool music;
    };
    // The order matters: broken.mp3 comes first as music and last as an effect, so the effect run
    // finds the path already reported. The two missing paths differ, so each earns its own report.
    const Case cases[] = {{"music/missing.mp3", true},
                          {"music/broken.mp3", true},
                          {"music/missing2.mp3", false},
                          {"music/broken.mp3", false}};
    AudioEngine& audio = AudioEngine::getInstance();
    for (const Case& c : cases) {
        LogCapture capture;
        for (int i = 0; i < 3; ++i) {
            if (c.music) {
                audio.playBackgroundMusic(c.path, true);
                EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << c.path;
            } else {
                EXPECT_EQ(audio.playEffect(c.path), 0u) << c.path;
                audio.preloadEffect(c.path);
            }
        }
        // The broken file was already reported as music; as an effect it stays quiet.
        const int expected = (!c.music && std::string(c.path) == "music/broken.mp3") ? 0 : 1;
        EXPECT_EQ(capture.count(c.path), expected) << c.path;
    }
}

TEST_F(AudioEngineTest, NoDeviceMakesEveryCallANoOpLoggedOnce) {
    AudioEngine& audio = AudioEngine::getInstance();
    // The driver name counts when a device is opened, so the engine is closed before the name
    // changes. The 1 passed to setenv below replaces a name that is already set.
    audio.end();
    const char* previous = SDL_getenv("SDL_AUDIODRIVER");
    // Copied into a string, because the pointer into the environment may not survive the setenv
    // that follows.
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        LogCapture capture;
        audio.playBackgroundMusic("music/menu.mp3", true);
        audio.rewindBackgroundMusic();
        EXPECT_EQ(audio.playEffect("music/laser.mp3"), 0u);
        audio.preloadEffect("music/laser.mp3");
        EXPECT_FALSE(audio.isOpen());
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(capture.lines.size(), 1u);
    }
    // Ending the engine once more clears the failed open, so the play after the driver name is put
    // back can open a device and sound.
    audio.end();
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    audio.playBackgroundMusic("music/menu.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

} // namespace
