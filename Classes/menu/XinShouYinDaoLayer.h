#pragma once
// The base of the four tutorials: a dialogue (text, character, box and "next" arrow), a pointing hand, a
// numbered table of light rectangles and a backdrop that dims all but the light. Each tutorial runs its
// steps in createBackdrop; runXinShouYinDao runs the step due and counts on.

#include "menu/Backdrop.h"
#include "plat/Label.h"
#include "plat/Layer.h"
#include "plat/Ref.h"
#include "plat/Sprite.h"

#include <array>
#include <string>

class PrepareLayer;

class XinShouYinDaoLayer : public plat::Layer {
public:
    static constexpr int kStepTableSize = 50;
    static constexpr int kBackdropZ = 50;
    // Dialogue parts of showUI.
    static constexpr int kPartAll = 0;
    static constexpr int kPartCharacter = 2;
    static constexpr int kPartDialogue = 3;
    static constexpr int kPartArrow = 4;
    static constexpr int kPartText = 5;

    // Runs step number `step`, then counts on.
    void runXinShouYinDao();
    // Shows or hides a part of the dialogue.
    void showUI(int part, bool visible);
    // The text label shows the string-table text of the key.
    void setSAY(const std::string& key);

    int getStep() const { return step; }
    const TeacherLight& getStepLight(int entry) const { return stepTable[entry]; }
    Backdrop* getBackdrop() const { return backdrop.get(); }
    plat::Label* getTextLabel() const { return textLabel.get(); }
    plat::Sprite* getCharacter() const { return character.get(); }
    plat::Sprite* getBox() const { return box.get(); }
    plat::Sprite* getArrow() const { return arrow.get(); }
    plat::Node* getHand() const { return hand.get(); }

protected:
    XinShouYinDaoLayer() = default;
    // The dialogue, then the tutorial's step table and backdrop.
    bool init() override;
    void initUI();
    // Fills the step table and makes the backdrop.
    virtual void initTeacherData() = 0;
    // Runs one step of the tutorial.
    virtual void createBackdrop(int stepNumber) = 0;

    void setStepLight(int entry, float x, float y, float height, float width);
    // Adds the backdrop at z 50 with step-table entry 0.
    void setBackdrop(Backdrop* made);
    // What every step does first: the dialogue hidden and the hand off the canvas.
    void beginStep();
    // light := step-table entry.
    void useLight(int entry);
    // The hand moves to the centre of the current light.
    void handToLight();
    // A node holding an animated "2000003" hand.
    static plat::Node* makeHand();
    // Moves the dialogue (box, text and arrow keep their places relative to the box) and the character, for
    // a screen whose parts the standard place would hide.
    void placeDialogue(const plat::Vec2& boxCentre, float textX, const plat::Vec2& characterAt);
    // The place on the preparation screen: over its explanation panel, clear of the cost row, the start
    // button and the extras.
    void placeDialogueOnPreparation();
    // For the preparation-screen tutorials: the dialogue placed for that screen and the screen itself added
    // as a plain child (not on a layer stack, so none of its buttons takes a touch); null if it cannot be
    // made.
    PrepareLayer* addPreparationScreen();
    // The step-table entries 0 to 2 the preparation-screen tutorials share: nothing, the first extra, all
    // dark.
    void setPreparationLights();

    int step = 1;
    std::array<TeacherLight, kStepTableSize> stepTable{};

private:
    // The arrow's endless jump in place, started anew where the arrow now is.
    void jumpArrow();

    plat::RefPtr<plat::Label> textLabel;
    plat::RefPtr<plat::Sprite> character;
    plat::RefPtr<plat::Sprite> box;
    plat::RefPtr<plat::Sprite> arrow;
    plat::RefPtr<plat::Node> hand;
    plat::RefPtr<Backdrop> backdrop;
};
