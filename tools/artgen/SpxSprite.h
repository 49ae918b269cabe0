#pragma once
// One SPX sprite resource: its sheet of tiles, frames built from placed tiles with collision rectangles
// and reference points, and actions; written as a PNG and a sprite description (SPXScript's text) for the
// sprite packer.
// Coordinates are the editor's: pixels, y growing downward, the node's position at (0, 0).

#include "Sheet.h"

#include "engine/spritex/SPXFile.h"

#include <string>
#include <vector>

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Placed {
    int tile = 0;
    int x = 0, y = 0;
    int transform = 0;
};

class SpxSprite {
public:
    explicit SpxSprite(std::string id) : id_(std::move(id)) {}

    const std::string& id() const { return id_; }
    Sheet& sheet() { return sheet_; }

    int tile(const std::string& name, int w, int h, const std::function<void(Paint&)>& draw);
    // Later tiles are drawn at this share of the size their drawing code is written for, about their
    // centre: the look of a sprite the game draws at that scale, with no more texels than it shows once the
    // game draws it at scale 1. Frames and collision rectangles are given in the units it is drawn in.
    void setPictureScale(double scale) { pictureScale_ = scale; }
    int frame(const std::vector<Placed>& tiles, const std::vector<Box>& collisions = {},
              const std::vector<Pt>& references = {});
    // A frame of one tile centred on the origin whose collision rectangle 0 is the given box (or the tile).
    int centred(int tile, const Box* collision = nullptr);
    // A frame of one tile whose top-left corner is at (x, y), collision rectangle 0 = the tile.
    int placed(int tile, int x, int y);
    int action(const std::vector<int>& frames);
    // An action showing one frame, with the frame number equal to the action number when they are in step.
    int still(int frame) { return action({frame}); }

    Box tileBox(int tile) const;
    int frameCount() const { return int(frames_.size()); }
    int actionCount() const { return int(actions_.size()); }

    // The sprite as file data (the sheet must be packed).
    SPXFile file() const;
    // Packs the sheet and writes PKGDIR/ID.png and SCRIPTDIR/ID.txt.
    bool write(const std::string& scriptDir, const std::string& packageDir);

private:
    struct Frame {
        std::vector<Placed> tiles;
        std::vector<Box> collisions;
        std::vector<Pt> references;
    };
    Box bounds(const Frame& frame) const;

    std::string id_;
    Sheet sheet_;
    double pictureScale_ = 1;
    std::vector<Frame> frames_;
    std::vector<std::vector<int>> actions_;
};
