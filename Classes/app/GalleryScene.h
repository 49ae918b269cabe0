#pragma once
// The content viewer: loads the menu content as the loading scene does and then shows every SPX resource with
// each of its actions and every skeleton with each of its animations, one at a time.

#include "plat/Ref.h"
#include "plat/Scene.h"

class GalleryLayer;

class GalleryScene : public plat::Scene {
public:
    static GalleryScene* create() { return plat::makeAutoreleased<GalleryScene>(); }
    // Runs "lib.lua" and "load_menu.lua" of package "r2" (the first call in the process opens the game's
    // script bindings), then lists what the registry holds; the list is logged line by line.
    bool init() override;

    GalleryLayer* getGalleryLayer() const { return layer_.get(); }

protected:
    // Out of line, so that users of this header need not see the layer's class.
    GalleryScene();
    ~GalleryScene() override;
    friend struct plat::Creation;

private:
    static void loadContent();

    plat::RefPtr<GalleryLayer> layer_;
};
