#pragma once
// The notice that tells the player, once, what happened to the save: the old save could not be read and was
// kept under another name, or the save folder cannot be written. A small panel in the menus' style grows from
// the centre over the start screen, takes every touch while it is open and shrinks away at the next tap.

#include "save/VkEventSaver.h"
#include "ui/VkPopUpLayer.h"

#include <string>

namespace plat {
class Node;
}

class SaveNoticeLayer : public VkPopUpLayer {
public:
    static SaveNoticeLayer* create(VkEventSaver::Notice notice, const std::string& keptAs) {
        return plat::makeAutoreleased<SaveNoticeLayer>(notice, keptAs);
    }
    // Shows the notice the event store has due over `scene` (on a layer stack of its own, above the rest);
    // null when nothing is due.
    static SaveNoticeLayer* showIfDue(plat::Node* scene);

    // The panel's title and text.
    const std::string& getTitle() const { return title; }
    const std::string& getText() const { return text; }

    bool doTouchBegan(plat::Touch* touch, plat::Event* event) override;
    void onEnter() override;

protected:
    SaveNoticeLayer() = default;
    friend struct plat::Creation;
    bool init(VkEventSaver::Notice notice, const std::string& keptAs);

private:
    std::string title;
    std::string text;
};
