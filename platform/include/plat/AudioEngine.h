#pragma once
// Background music and sound effects over SDL2_mixer. Paths are content-relative. When no audio device can be
// opened the engine says so once and every call does nothing; a file that cannot be decoded is reported once
// and skipped after that; a missing file is reported once and tried again when asked for again. A tune whose
// file arrives after start-up (LateFiles) starts once it is there, as the game last asked (paused or not).

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace plat {

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // --- background music (one tune at a time) ---
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Restarts the current tune from its beginning and plays it, paused or not.
    void rewindBackgroundMusic();
    // True while a tune is playing and not paused.
    bool isBackgroundMusicPlaying() const;
    // Seconds into the loaded tune (0 when none is loaded).
    double getBackgroundMusicPosition() const;
    // The path of the loaded tune, empty when none is.
    const std::string& getBackgroundMusicPath() const { return musicPath_; }
    // Volumes are fractions from 0 to 1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // --- effects ---
    // Plays an effect and returns its id, or 0 when nothing plays.
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id) const;
    // Decodes the effect now so that its first play does not wait for the file.
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // True once an audio device is open.
    bool isOpen() const { return state_ == State::Open; }
    // Frees every tune and effect, forgets unreadable files and closes the device; the next call opens it
    // again.
    void end();

private:
    enum class State { Closed, Open, Failed };
    static constexpr int kChannels = 32;

    AudioEngine() = default;
    bool ensureOpen();
    Mix_Chunk* loadEffect(const std::string& path);
    void freeMusic();
    // Logs why a file gave no sound, once; an undecodable path is skipped from then on.
    void reportFailure(const std::string& path, const char* what);
    // Plays the tune the game asked for while its late file was missing, now that the late files are done.
    void playWantedMusic();

    State state_ = State::Closed;
    _Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool musicLoop_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::unordered_map<std::string, Mix_Chunk*> effects_;
    std::vector<unsigned> channelIds_; // the id of the effect each channel was last given
    unsigned nextEffectId_ = 1;
    std::unordered_set<std::string> failed_;   // undecodable: skipped
    std::unordered_set<std::string> reported_; // missing, already logged
    // The tune asked for while its late file had not arrived, its loop flag and whether it is to be paused.
    std::string wantedMusic_;
    bool wantedLoop_ = false;
    bool wantedPaused_ = false;
    bool waitingForLateFiles_ = false;
};

} // namespace plat
