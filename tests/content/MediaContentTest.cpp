// Pictures decode, every sound decodes in SDL2_mixer with a sensible length and starts at once, and the
// particle settings read as a property list whose texture exists.

#include "ContentFiles.h"
#include "ContentInventory.h"

#include "plat/PropertyList.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Runs the media named by the inventory through real decoders and measures what comes out. Picture
// and particle checks work straight from the files, while the sound checks share one SDL audio
// device, which their fixture opens before its first test and closes after its last. Loading a
// chunk converts the file to that device's format, so the sound tests can read its buffer as
// 16-bit samples with the channels interleaved.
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
        // The hint has to come before SDL_Init, which picks the driver. The dummy driver lets the
        // suite run on machines without a sound card.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // The mixer must be open before a chunk is loaded, because loading converts to the open
        // format. AUDIO_S16SYS is what makes the Sint16 casts in the tests below valid.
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
        // No real sound has a negative length, so a failed load falls below the lower bounds its
        // callers check.
        if (!chunk) return -1;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        // alen counts bytes, so it is divided by the bytes per second of the open device: 44100 Hz
        // * 2 channels * 16 bits / 8 is 176400, and a chunk of 352800 bytes lasts 2 seconds.
        const double seconds =
            double(chunk->alen) / (double(freq) * channels * SDL_AUDIO_BITSIZE(format) / 8);
        Mix_FreeChunk(chunk);
        return seconds;
    }
};

// Every sound is heard (not near silence) and never pinned at full scale for long (no hard clipping).
TEST_F(SoundContent, SoundsAreAudibleWithoutClipping) {
    std::vector<std::string> all = inventory::tunes();
    // Both iterators must point into the same container, so this relies on effects() returning a
    // reference and not a fresh copy.
    all.insert(all.end(), inventory::effects().begin(), inventory::effects().end());
    for (const auto& file : all) {
        Mix_Chunk* chunk = Mix_LoadWAV(contentfiles::path(file).c_str());
        ASSERT_NE(chunk, nullptr) << file;
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        // Samples of all channels are counted together: one second of 44100 Hz stereo is 176400
        // bytes, hence 88200 samples.
        const size_t count = chunk->alen / sizeof(Sint16);
        double energy = 0;
        size_t pinned = 0;
        for (size_t i = 0; i < count; ++i) {
            energy += double(samples[i]) * samples[i];
            pinned += samples[i] >= 32767 || samples[i] <= -32768;
        }
        Mix_FreeChunk(chunk);
        // This is the root mean square over all channels, on a scale that ends at 32768. An empty
        // chunk gives 0 / 0, which is not a number and fails the comparison.
        EXPECT_GT(std::sqrt(energy / double(count)), 800.0) << file;
        // With 88200 samples the limit is 88.2, so 88 samples at full scale pass and 89 fail.
        EXPECT_LT(double(pinned), 0.001 * double(count)) << file;
    }
}

TEST_F(SoundContent, TunesPlayAsMusicAndLastLongEnoughToLoop) {
    for (const auto& tune : inventory::tunes()) {
        // The final 1 hands the SDL_RWops to the mixer, which closes it, so there is nothing else
        // to free here.
        Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromFile(contentfiles::path(tune).c_str(), "rb"), 1);
        EXPECT_NE(music, nullptr) << tune << ": " << Mix_GetError();
        if (music) Mix_FreeMusic(music);
        // Music is streamed, so the length comes from a second, complete decode of the same file
        // as a chunk.
        EXPECT_GT(decodedSeconds(tune), 15.0) << tune;
    }
}

TEST_F(SoundContent, EffectsDecodeAndStayShort) {
    for (const auto& effect : inventory::effects()) {
        const double seconds = decodedSeconds(effect);
        // A file that fails to load yields -1 and is caught here, as the upper bound below would
        // let it through.
        EXPECT_GT(seconds, 0.02) << effect << ": " << Mix_GetError();
        EXPECT_LT(seconds, 2.5) << effect;
    }
}

// Every sound is heard from its first milliseconds (no silence before it, whatever reads the file), and no
// two effects are the same length and pitch, so that a player can tell the events apart.
TEST_F(SoundContent, SoundsStartAtOnceAndEffectsDiffer) {
    std::vector<std::string> all = inventory::tunes();
    all.insert(all.end(), inventory::effects().begin(), inventory::effects().end());
    struct Heard {
        std::string file;
        size_t length;
        size_t crossings;
    };
    std::vector<Heard> effects;
    for (const auto& file : all) {
        Mix_Chunk* chunk = Mix_LoadWAV(contentfiles::path(file).c_str());
        ASSERT_NE(chunk, nullptr) << file;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const size_t count = chunk->alen / sizeof(Sint16);
        size_t first = 0;
        // Values under 300 count as silence. The samples are widened to int before abs, so -32768
        // has a valid absolute value.
        while (first < count && std::abs(samples[first]) < 300)
            ++first;
        // The index runs over interleaved samples, so it is divided by the channel count too. At
        // 44100 Hz stereo, 0.005 seconds is 441 samples.
        EXPECT_LT(double(first) / (freq * channels), 0.005) << file << " starts late";
        size_t crossings = 0;
        // Stepping by the channel count follows the first channel alone. Comparing adjacent
        // samples would set left against right and count sign changes that are not in the wave.
        for (size_t i = size_t(channels); i < count; i += size_t(channels))
            crossings += (samples[i] < 0) != (samples[i - size_t(channels)] < 0);
        effects.push_back({file, count, crossings});
        Mix_FreeChunk(chunk);
    }
    for (size_t a = 0; a < effects.size(); ++a)
        for (size_t b = a + 1; b < effects.size(); ++b) {
            // Dividing crossings by length gives a measure of pitch that does not depend on
            // duration. A pair fails when both ratios lie within 5 percent of 1: lengths of 44100
            // and 45000 give 0.98, so those two must differ in crossing rate.
            const double lengths = double(effects[a].length) / double(effects[b].length);
            const double rateA = double(effects[a].crossings) / double(effects[a].length);
            const double rateB = double(effects[b].crossings) / double(effects[b].length);
            EXPECT_FALSE(std::abs(lengths - 1) < 0.05 && std::abs(rateA / rateB - 1) < 0.05)
                << effects[a].file << " and " << effects[b].file << " sound alike";
        }
}

// Effects play at half volume over the tune (the audio switch sets it so): there, even the loudest stays
// under the quieter tune, so that the music carries on beneath every event.
TEST_F(SoundContent, EffectsSitUnderTheMusic) {
    const auto loudness = [](const std::string& file) {
        Mix_Chunk* chunk = Mix_LoadWAV(contentfiles::path(file).c_str());
        if (!chunk) return -1.0;
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const size_t count = chunk->alen / sizeof(Sint16);
        double energy = 0;
        for (size_t i = 0; i < count; ++i)
            energy += double(samples[i]) * samples[i];
        Mix_FreeChunk(chunk);
        return std::sqrt(energy / double(count));
    };
    // The start value is above any 16-bit loudness, so the first tune replaces it. A tune that
    // fails to load returns -1, becomes the minimum and stops the test at the assertion.
    double music = 1e9;
    for (const auto& tune : inventory::tunes())
        music = std::min(music, loudness(tune));
    ASSERT_GT(music, 0);
    for (const auto& effect : inventory::effects())
        EXPECT_LT(0.5 * loudness(effect), music) << effect;
}

TEST(ParticleContent, SettingsReadAndTheirTextureExists) {
    for (const auto& particle : inventory::particles()) {
        // An inventory entry has no extension: the settings and the texture share its name and
        // differ in their suffix.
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
