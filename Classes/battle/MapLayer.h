#pragma once
// The scrolling background at the bottom of the battle scene: two copies of one tall picture, scaled to the
// canvas width, scroll down and leap-frog each other. Between stages it plays the dark phase: a white flash,
// a dark background that scrolls faster and faster while ten rows of fast coins rain down, a second flash
// and the background of the next map. The wave spawner waits while the dark phase runs and while the battle
// tutorial holds the map.
//
// The fades, holds and scrolling run in the frame update and stop while the layer is paused; the coin rows
// come from a scheduler timer, which pausing does not stop.

#include "plat/Layer.h"
#include "plat/Ref.h"
#include "plat/Types.h"

class BattleWorld;
class MapLayerTile;
class VkSpriteX;
namespace plat {
class LayerGradient;
}

class MapLayer : public plat::Layer {
public:
    static MapLayer* create();
    ~MapLayer() override;

    enum State { kNormal = 0, kFlashIn = 1, kFlashHold = 2, kFlashOut = 3, kDark = 4 };

    void onEnter() override;
    void doUpdate(float dt) override;
    // Lets go of the battle, whose spawner may hold this map.
    void cleanup() override;

    // True from the first frame of the dark phase until the next map scrolls normally again.
    bool isInDarkSpace() const { return state != kNormal; }
    // Starts the dark phase and its ten coin rows.
    void enterDarkSpace();
    // The battle tutorial's hold on the spawner.
    bool isTeacherZanTing() const { return teacherZanTing; }
    void setTeacherZanTing(bool b) { teacherZanTing = b; }

    void setState(int s);
    int getState() const { return state; }
    int getFlashAlpha() const { return flashAlpha; }
    bool getIsDark() const { return darkFlag; }
    float getTimer() const { return timer; }
    float getSpeedBonus() const { return speedBonus; }
    float getHeightA() const { return heightA; }
    float getHeightB() const { return heightB; }
    VkSpriteX* getTileA() const;
    VkSpriteX* getTileB() const;
    VkSpriteX* getDarkBackdrop() const;
    plat::LayerGradient* getFlashLayer() const { return flashLayer.get(); }
    // Coin rows the running dark phase has still to drop.
    int getCoinRowsLeft() const { return coinRowsLeft; }

    // The battle that takes the coin rows (the battle scene sets it); without one no row is dropped. The
    // scene holds both layers, so a plain pointer that cleanup() lets go of.
    void setBattle(BattleWorld* battle) { world = battle; }
    BattleWorld* getBattle() const { return world; }

    // One coin row of the given shape (0 triangle, 1 square, 2 rectangle, 3 diamond) anchored at (x0, y0);
    // the number of coins dropped.
    int dropCoinRow(int shape, float x0, float y0);
    // One coin row of a random shape at a random anchor above the canvas.
    void dropCoinRow();

    static constexpr int kCoinRows = 10;
    static constexpr float kCoinRowInterval = 0.8f;

protected:
    MapLayer();
    friend struct plat::Creation;
    bool init() override;

private:
    void loadNormalTiles();
    void loadDarkTiles();
    void removeTiles();
    // Takes a tile off the map, and gives its picture back its usual filtering for whoever draws it next.
    void removeTile(plat::RefPtr<MapLayerTile>& tile);
    void applyFlashAlpha();
    // Chooses how the tiles are drawn for where they now sit (blending and filtering only where needed).
    void updateTileDrawing();

    int state = kNormal;
    plat::RefPtr<plat::LayerGradient> flashLayer;
    int flashAlpha = 0;
    bool darkFlag = false;
    float timer = 0;
    float speedBonus = 0;
    plat::RefPtr<MapLayerTile> tileA;
    plat::RefPtr<MapLayerTile> tileB;
    float heightA = 0;
    float heightB = 0;
    plat::RefPtr<MapLayerTile> darkBackdrop;
    bool teacherZanTing = false;
    bool tilesLoaded = false;
    int coinRowsLeft = 0;
    BattleWorld* world = nullptr;
};
