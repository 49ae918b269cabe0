// artgen CONTENT_DIR SCRIPT_DIR: draws all the game's art into the content root, and writes one sprite
// description per sprite resource into SCRIPT_DIR for the sprite packer.

#include "Art.h"
#include "Studio.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: artgen CONTENT_DIR SCRIPT_DIR\n");
        return 2;
    }
    Studio studio(argv[1], argv[2]);
    makeEffectArt(studio);
    makeShotArt(studio);
    makeCraftArt(studio);
    makeMapArt(studio);
    makeHudArt(studio);
    makeMenuArt(studio);
    makePictureArt(studio);
    makeHeroSkeletons(studio);
    makeEnemySkeletons(studio);
    makeBossSkeletons(studio);
    if (!studio.ok()) {
        std::fprintf(stderr, "artgen: some art could not be written\n");
        return 1;
    }
    return 0;
}
