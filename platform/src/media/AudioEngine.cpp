/*
 * Plays one music track and a set of overlapping effects through SDL_mixer, opening the audio
 * device on first use. Paths that exist but cannot be decoded are remembered and not tried again,
 * while absent ones are retried. Music that is still expected as a late file is stored as a wish,
 * together with its loop and pause state, and started when LateFiles finishes. Volumes are kept as
 * fractions, so they can be set before the device is open.
 */
#include "plat/AudioEngine.h"

#include "plat/FileUtils.h"
#include "plat/LateFiles.h"
#include "plat/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace plat {

namespace {

// Adding 0.5 rounds to the nearest step: with a maximum of 128, a fraction of 0.3 gives 38.4 and
// becomes 38. Values outside 0 to 1 are clamped first.
int toMixVolume(float fraction) {
    return int(std::clamp(fraction, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

} // namespace

AudioEngine& AudioEngine::getInstance() {
    // Never destroyed: closing the device during static destruction would race SDL's own shutdown.
    static AudioEngine* instance = new AudioEngine();
    return *instance;
}

// A failed opening is remembered, so later calls return false without trying or logging again
// until end() puts the state back to Closed.
bool AudioEngine::ensureOpen() {
    if (state_ == State::Open) return true;
    if (state_ == State::Failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine ~~ no audio (%s); sound is off", SDL_GetError());
        state_ = State::Failed;
        return false;
    }
    // Not fatal: the device is still opened, because other formats can play without the mp3
    // decoder.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("AudioEngine ~~ mp3 decoding is not available (%s)", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine ~~ cannot open the audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_ = State::Failed;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // One slot per mixer channel, holding the id of the effect last started there; 0 means none.
    channelIds_.assign(kChannels, 0);
    // Volumes chosen while the device was closed take effect here.
    Mix_VolumeMusic(toMixVolume(musicVolume_));
    Mix_Volume(-1, toMixVolume(effectsVolume_));
    state_ = State::Open;
    return true;
}

void AudioEngine::reportFailure(const std::string& path, const char* what) {
    // A missing file may still come (a late file, or one put there later): it is tried again next time.
    if (!FileUtils::getInstance().isFileExist(path)) {
        // A late file is not missing yet: it is reported if it still is once the late files are done.
        if (LateFiles::getInstance().isExpected(path)) return;
        if (reported_.insert(path).second) log("AudioEngine ~~ %s file not found (%s)", what, path.c_str());
        return;
    }
    // The file is there, so the data is at fault: the path goes into failed_, which both loaders
    // check before they touch the disk again.
    if (!failed_.insert(path).second) return;
    log("AudioEngine ~~ cannot decode %s (%s): %s", what, path.c_str(), Mix_GetError());
}

void AudioEngine::playWantedMusic() {
    waitingForLateFiles_ = false;
    if (wantedMusic_.empty()) return;
    // The path is moved to a local because playBackgroundMusic clears wantedMusic_ while it still
    // uses its path argument. The clear below is needed since a moved-from string has no defined
    // content.
    const std::string path = std::move(wantedMusic_);
    wantedMusic_.clear();
    const bool paused = wantedPaused_;
    playBackgroundMusic(path, wantedLoop_);
    // playBackgroundMusic ends by resuming, so a pause requested during the wait is applied again
    // afterwards, and only if the track did load.
    if (paused && music_) pauseBackgroundMusic();
}

void AudioEngine::freeMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicPath_.clear();
}

// Asking for the track that is already loaded skips the loading and starts it again from the
// beginning. Asking for another one stops and frees the current track first, even if the new one
// then fails to load.
void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!ensureOpen()) return;
    wantedMusic_.clear();
    if (!music_ || path != musicPath_) {
        freeMusic();
        if (failed_.count(path)) return;
        const std::string full = FileUtils::getInstance().fullPathForFilename(path);
        // The format is read from the data, as for effects, not guessed from the file name.
        music_ = Mix_LoadMUS_RW(SDL_RWFromFile(full.c_str(), "rb"), 1);
        if (!music_) {
            reportFailure(path, "music");
            // The newest request replaces an earlier wish, so only the last track asked for starts
            // when the files are in.
            if (LateFiles::getInstance().isExpected(path)) {
                wantedMusic_ = path;
                wantedLoop_ = loop;
                wantedPaused_ = false;
                // One listener serves every wish made during the wait; without the flag each
                // request would register another.
                if (!waitingForLateFiles_) {
                    waitingForLateFiles_ = true;
                    LateFiles::getInstance().whenFinished([this](bool) { playWantedMusic(); });
                }
            }
            return;
        }
        musicPath_ = path;
    }
    musicLoop_ = loop;
    // For music, -1 loops without end and 1 plays once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log("AudioEngine ~~ cannot play music (%s): %s", path.c_str(), Mix_GetError());
        return;
    }
    // A tune started while the previous one was paused must not inherit the pause.
    Mix_ResumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    // Dropping the wish keeps a stopped track from starting when its late file arrives. The loaded
    // track itself stays in memory for a quick restart.
    wantedMusic_.clear();
    if (state_ == State::Open) Mix_HaltMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    // Recorded even when nothing plays yet, so that a track still being waited for starts paused.
    wantedPaused_ = true;
    if (state_ == State::Open) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    wantedPaused_ = false;
    if (state_ == State::Open) Mix_ResumeMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    wantedPaused_ = false;
    if (state_ != State::Open || !music_) return;
    if (Mix_PlayMusic(music_, musicLoop_ ? -1 : 1) != 0) {
        log("AudioEngine ~~ cannot play music (%s): %s", musicPath_.c_str(), Mix_GetError());
        return;
    }
    Mix_ResumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return state_ == State::Open && music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

double AudioEngine::getBackgroundMusicPosition() const {
    if (state_ != State::Open || !music_) return 0;
    // SDL_mixer reports -1 when the position is not known for a format; callers get 0 instead.
    return std::max(0.0, Mix_GetMusicPosition(music_));
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (state_ == State::Open) Mix_VolumeMusic(toMixVolume(musicVolume_));
}

// The cache owns the chunk, which stays valid until unloadEffect or end() frees it.
Mix_Chunk* AudioEngine::loadEffect(const std::string& path) {
    if (const auto found = effects_.find(path); found != effects_.end()) return found->second;
    if (failed_.count(path)) return nullptr;
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk) {
        reportFailure(path, "effect");
        return nullptr;
    }
    effects_.emplace(path, chunk);
    return chunk;
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    if (!ensureOpen()) return 0;
    Mix_Chunk* chunk = loadEffect(path);
    if (!chunk) return 0;
    // Unlike for music, the count here is of extra repeats, so 0 plays the effect once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0; // every channel busy: the effect is dropped
    const unsigned id = nextEffectId_++;
    // 0 is the "no effect" answer, so the counter skips it when it wraps around.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    channelIds_[size_t(channel)] = id;
    return id;
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    if (state_ != State::Open || id == 0) return false;
    const auto it = std::find(channelIds_.begin(), channelIds_.end(), id);
    // An id stays in its slot after the sound has ended, so the mixer is asked too. Once the
    // channel is reused the old id is overwritten and no longer found, which keeps a stale id from
    // reaching a newer sound.
    return it != channelIds_.end() && Mix_Playing(int(it - channelIds_.begin()));
}

void AudioEngine::stopEffect(unsigned id) {
    if (state_ != State::Open || id == 0) return;
    const auto it = std::find(channelIds_.begin(), channelIds_.end(), id);
    if (it == channelIds_.end()) return;
    Mix_HaltChannel(int(it - channelIds_.begin()));
    *it = 0;
}

void AudioEngine::stopAllEffects() {
    if (state_ != State::Open) return;
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

void AudioEngine::preloadEffect(const std::string& path) {
    if (ensureOpen()) loadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    const auto found = effects_.find(path);
    if (found == effects_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_GetChunk(channel) == found->second) {
            Mix_HaltChannel(channel);
            channelIds_[size_t(channel)] = 0;
        }
    }
    Mix_FreeChunk(found->second);
    effects_.erase(found);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (state_ == State::Open) Mix_Volume(-1, toMixVolume(effectsVolume_));
}

// Music and chunks are freed while the device is still open, before the mixer and the audio
// subsystem close. The state returns to Closed even after a failed opening, so the next sound
// tries to open the device again.
void AudioEngine::end() {
    if (state_ == State::Open) {
        Mix_HaltChannel(-1);
        freeMusic();
        for (auto& [path, chunk] : effects_)
            Mix_FreeChunk(chunk);
        effects_.clear();
        channelIds_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    failed_.clear();
    reported_.clear();
    wantedMusic_.clear();
    waitingForLateFiles_ = false;
    state_ = State::Closed;
}

} // namespace plat
