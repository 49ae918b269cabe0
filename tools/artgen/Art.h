#pragma once
// The art families; each draws its pictures and hands them to the studio.

#include "plat/Types.h"

class Studio;

// The canvas in pixels: SPX art is drawn at one texture pixel per canvas unit.
constexpr int kCanvasW = int(plat::kCanvasWidth), kCanvasH = int(plat::kCanvasHeight);

void makeEffectArt(Studio& studio);      // explosions, sparks, burning damage
void makeShotArt(Studio& studio);        // player and enemy shots
void makeCraftArt(Studio& studio);       // player extras, escorts, enemy craft and boss parts
void makeMapArt(Studio& studio);         // map backgrounds and the dark interlude
void makeHudArt(Studio& studio);         // gauges, digits, stars, items, coins, tutorial hand
void makeMenuArt(Studio& studio);        // menu backgrounds, buttons, panels
void makePictureArt(Studio& studio);     // loose pictures and the particle texture
void makeHeroSkeletons(Studio& studio);  // the witch, her side view, the results and select figures
void makeEnemySkeletons(Studio& studio); // copter, bear, pudding, demon, scatter shot
void makeBossSkeletons(Studio& studio);  // the angel and the dragon
