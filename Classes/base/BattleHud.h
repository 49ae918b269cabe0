#pragma once
// What the battle tells the HUD: one weapon level more, the stage progress of a new wave and the floor
// reached. The HUD implements it and the battle scene hands it to the battle, so the battle needs no menu.

class BattleHud {
public:
    virtual void addUpLv() = 0;
    virtual void setJinDu(int jinDu) = 0;
    virtual void setJiCeng(int floor) = 0;

protected:
    ~BattleHud() = default;
};
