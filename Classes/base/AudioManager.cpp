/*
 * Passes sound requests to the platform's audio engine under one switch, isAudioOpen_. With the
 * switch off, effects are dropped, but music is still started and then paused, so the track asked
 * for last is the one waiting.
 */
#include "base/AudioManager.h"

#include "plat/AudioEngine.h"

AudioManager* AudioManager::getInstance() {
    // Never freed: ending the audio engine is the application's business at exit.
    static AudioManager* instance = new AudioManager();
    return instance;
}

void AudioManager::setIsAudioOpen(bool open) {
    isAudioOpen_ = open;
    if (open)
        plat::AudioEngine::getInstance().rewindBackgroundMusic();
    else
        plat::AudioEngine::getInstance().pauseBackgroundMusic();
}

void AudioManager::playBgMusicLoop(const std::string& file) {
    auto& engine = plat::AudioEngine::getInstance();
    if (isAudioOpen_) {
        engine.playBackgroundMusic(file, true);
        engine.setEffectsVolume(0.5f);
        return;
    }
    // Loaded and held paused, so that switching on starts it from the beginning.
    setIsAudioOpen(true);
    // Must come before the switch goes off again, since that call pauses the track started here.
    engine.playBackgroundMusic(file, true);
    engine.setEffectsVolume(0.5f);
    setIsAudioOpen(false);
}

void AudioManager::playBgMusic(const std::string& file) {
    if (isAudioOpen_) {
        plat::AudioEngine::getInstance().playBackgroundMusic(file, false);
        return;
    }
    // The switch is on only for the start of the track; the closing call restores it.
    setIsAudioOpen(true);
    plat::AudioEngine::getInstance().playBackgroundMusic(file, false);
    setIsAudioOpen(false);
}

void AudioManager::playEffectMusic(const std::string& file) {
    if (isAudioOpen_) plat::AudioEngine::getInstance().playEffect(file, false);
}

// Ignores the switch, so effects are loaded even while sound is off.
void AudioManager::preloadEffect(const std::string& file) {
    plat::AudioEngine::getInstance().preloadEffect(file);
}
