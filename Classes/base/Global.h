#pragma once
// The state of the current run shared by scenes and game objects; it lives for the whole process and is never
// saved.

class Global {
public:
    static Global* instance();
    virtual ~Global() = default;

    virtual int getScore() const { return score; }
    virtual void setScore(int value) { score = value; }
    virtual int getPlayerMoney() const { return playerMoney; }
    virtual void setPlayerMoney(int value) { playerMoney = value; }
    virtual int getPlayerEnergy() const { return playerEnergy; }
    virtual void setPlayerEnergy(int value) { playerEnergy = value; }
    virtual float getLandMoveSpeed() const { return landMoveSpeed; }
    virtual void setLandMoveSpeed(float value) { landMoveSpeed = value; }
    virtual int getMapLevel() const { return mapLevel; }
    virtual void setMapLevel(int value) { mapLevel = value; }
    virtual bool getisInGame() const { return isInGame; }
    virtual void setisInGame(bool value) { isInGame = value; }
    virtual bool getisBuySkill() const { return isBuySkill; }
    virtual void setisBuySkill(bool value) { isBuySkill = value; }
    virtual bool getisBuyDefence() const { return isBuyDefence; }
    virtual void setisBuyDefence(bool value) { isBuyDefence = value; }
    virtual bool getisBuyAttack() const { return isBuyAttack; }
    virtual void setisBuyAttack(bool value) { isBuyAttack = value; }
    virtual bool getisBuyRelive() const { return isBuyRelive; }
    virtual void setisBuyRelive(bool value) { isBuyRelive = value; }
    virtual bool getisBuyMoney() const { return isBuyMoney; }
    virtual void setisBuyMoney(bool value) { isBuyMoney = value; }

    // Back to the start values of a run; the in-game flag follows the battle scene and is left alone.
    void resetDatas();
    // One enemy destroyed in this run; `boss` says whether it was one of the three bosses.
    void addKill(bool boss);
    // The next background map, wrapping from 4 back to 1.
    void nextMap();

    // Written directly by the objects that add to them (kills, coin and energy pickups, the HUD).
    int score = 0;
    int playerMoney = 0;
    int playerEnergy = 0;
    // The run's record for the results board: unpaused battle time, enemies and bosses destroyed.
    float runSeconds = 0;
    int kills = 0;
    int bossKills = 0;

private:
    Global() = default;
    static Global theInstance;

    float landMoveSpeed = 5.0f;
    int mapLevel = 1;
    bool isInGame = false;
    bool isBuySkill = false;
    bool isBuyDefence = false;
    bool isBuyAttack = false;
    bool isBuyRelive = false;
    bool isBuyMoney = false;
};
