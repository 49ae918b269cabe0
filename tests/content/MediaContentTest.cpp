// Pictures decode, the seven sounds decode in SDL2_mixer with a sensible length, and the particle
// settings read as a property list whose texture exists.

#include "ContentFiles.h"
#include "ContentInventory.h"

#include "plat/PropertyList.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PictureContent, EveryPictureDecodes) {
    for (const auto& picture : inventory::pictures()) {
        int w = 0, h = 0;
        EXPECT_TRUE(contentfiles::decodePicture(picture, w, h)) << picture;
        EXPECT_GT(w, 0) << picture;
    }
}

TEST(PictureContent, TheLoadingPictureCoversTheCanvas) {
    int w = 0, h = 0;
    ASSERT_TRUE(contentfiles::decodePicture("r26/logo.png", w, h));
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 857);
}

class SoundContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        Mix_Init(MIX_INIT_MP3);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    // Seconds of sound after decoding the whole file.
    static double decodedSeconds(const std::string& file) {
        Mix_Chunk* chunk = Mix_LoadWAV(contentfiles::path(file).c_str());
        if (!chunk) return -1;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        const double seconds =
            double(chunk->alen) / (double(freq) * channels * SDL_AUDIO_BITSIZE(format) / 8);
        Mix_FreeChunk(chunk);
        return seconds;
    }
};

// Every sound is heard (not near silence) and never pinned at full scale for long (no hard clipping).
TEST_F(SoundContent, SoundsAreAudibleWithoutClipping) {
    std::vector<std::string> all = inventory::tunes();
    all.insert(all.end(), inventory::effects().begin(), inventory::effects().end());
    for (const auto& file : all) {
        Mix_Chunk* chunk = Mix_LoadWAV(contentfiles::path(file).c_str());
        ASSERT_NE(chunk, nullptr) << file;
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const size_t count = chunk->alen / sizeof(Sint16);
        double energy = 0;
        size_t pinned = 0;
        for (size_t i = 0; i < count; ++i) {
            energy += double(samples[i]) * samples[i];
            pinned += samples[i] >= 32767 || samples[i] <= -32768;
        }
        Mix_FreeChunk(chunk);
        EXPECT_GT(std::sqrt(energy / double(count)), 800.0) << file;
        EXPECT_LT(double(pinned), 0.001 * double(count)) << file;
    }
}

TEST_F(SoundContent, TunesPlayAsMusicAndLastLongEnoughToLoop) {
    for (const auto& tune : inventory::tunes()) {
        Mix_Music* music = Mix_LoadMUS(contentfiles::path(tune).c_str());
        EXPECT_NE(music, nullptr) << tune << ": " << Mix_GetError();
        if (music) Mix_FreeMusic(music);
        EXPECT_GT(decodedSeconds(tune), 15.0) << tune;
    }
}

TEST_F(SoundContent, EffectsDecodeAndStayShort) {
    for (const auto& effect : inventory::effects()) {
        const double seconds = decodedSeconds(effect);
        EXPECT_GT(seconds, 0.02) << effect << ": " << Mix_GetError();
        EXPECT_LT(seconds, 2.5) << effect;
    }
}

TEST(ParticleContent, SettingsReadAndTheirTextureExists) {
    for (const auto& particle : inventory::particles()) {
        const auto settings = plat::readPlistFile(contentfiles::path(particle + ".plist"));
        ASSERT_TRUE(settings.has_value()) << particle;
        ASSERT_TRUE(settings->isDict());
        const auto* count = settings->find("maxParticles");
        ASSERT_NE(count, nullptr);
        EXPECT_GT(count->asInteger(), 0);
        int w = 0, h = 0;
        EXPECT_TRUE(contentfiles::decodePicture(particle + ".png", w, h)) << particle;
    }
}

} // namespace
