#pragma once
// The one place through which the game plays sound, holding the player's sound switch: with the switch off,
// effects are silent and background music is loaded but held paused.

#include <string>

class AudioManager {
public:
    static AudioManager* getInstance();

    bool getIsAudioOpen() const { return isAudioOpen_; }
    // On: the background music restarts from the beginning; off: it is paused.
    void setIsAudioOpen(bool open);

    void playBgMusicLoop(const std::string& file);
    void playBgMusic(const std::string& file);
    void playEffectMusic(const std::string& file);
    void preloadEffect(const std::string& file);

private:
    AudioManager() = default;
    bool isAudioOpen_ = true;
};
