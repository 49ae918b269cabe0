#pragma once
// The first scene: shows the logo from the first frame, prepares the event store and runs the content's
// start-up scripts, which load everything and replace this scene with the start scene.
//
// Loading is spread over frames so that the picture keeps moving: the first frame only shows it; the second
// runs the package "r2" scripts, which register the content and queue its pictures for decoding on the
// image loader's threads, the main menu's first; while they decode, a bar under the logo fills with their
// progress and finished pictures are uploaded; kDecodeFrames frames later the "r3" script runs and moves on
// (a fixed count, so that a run stays a function of its seed and inputs: a picture the menu needs that is
// still not decoded is decoded when the menu first draws it). The rest keeps decoding and uploading while the
// menu waits.

#include "plat/LayerColor.h"
#include "plat/Ref.h"
#include "plat/Scene.h"

#include <cstddef>

class LoadingScene : public plat::Scene {
public:
    static LoadingScene* create() { return plat::makeAutoreleased<LoadingScene>(); }
    // Opens the game's script bindings on the script engine (once per Lua state).
    bool init() override;
    void onEnter() override;

    // Frames the picture moves while the pictures decode before the start scene is asked for.
    static constexpr int kDecodeFrames = 4;

private:
    // One frame of loading: the steps above, and the bar.
    void step();
    void updateBar();

    int frames = 0;
    int framesWaited = 0;
    bool scriptsRun = false;
    bool movedOn = false;
    size_t mostPending = 0; // the most pictures seen waiting for decoding at once
    plat::RefPtr<plat::LayerColor> bar;
};
