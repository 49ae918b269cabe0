/*
 * Builds the dialogue and the hand that the tutorials share, and drives their steps. Creation
 * makes the widgets first and then lets the subclass fill its light table and set a backdrop. The
 * backdrop's next-step callback leads back into runXinShouYinDao, which hands the current number
 * to createBackdrop and then counts on. Steps work on the shared widgets through showUI, setSAY,
 * useLight and handToLight. Pictures may be null and are checked at each use, while the text label
 * and the hand are used unchecked, so initUI has to run before these helpers.
 */
#include "menu/XinShouYinDaoLayer.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xml/VkXml.h"
#include "menu/PrepareLayer.h"
#include "plat/Actions.h"
#include "plat/Director.h"
#include "plat/Label.h"
#include "plat/Log.h"
#include "plat/Sprite.h"

namespace {

// Separate tags let a reveal be stopped without ending the arrow's jump, and the other way round.
constexpr int kRevealTag = 7;
constexpr int kJumpTag = 8;
constexpr float kRevealTime = 0.5f;
// The standard dialogue: the box, and the arrow at its lower right.
const plat::Vec2 kBoxAt(240, 200);
// With the standard box at (240, 200) the arrow sits at (420, 150).
const plat::Vec2 kArrowFromBox(180, -50);

plat::Sprite* picture(const std::string& path, const plat::Vec2& at) {
    plat::Sprite* sprite = plat::Sprite::create(path);
    if (!sprite) {
        plat::log("XinShouYinDaoLayer ~~ picture missing (%s)", path.c_str());
        return nullptr;
    }
    sprite->setPosition(at);
    return sprite;
}

void show(plat::Node* node, bool visible) {
    if (!node) return;
    // A reveal still running would show the node again after it was hidden.
    node->stopActionByTag(kRevealTag);
    node->setVisible(visible);
}

// Appears after the box has grown and fades in.
void reveal(plat::Node* node) {
    if (!node) return;
    node->stopActionByTag(kRevealTag);
    node->setVisible(false);
    // The delay equals the box's growing time, so the part starts to fade in at 0.5 s and is fully
    // visible at 1 s. The tag lets show() cancel the whole sequence, even while it still waits.
    plat::Action* action =
        plat::Sequence::create({plat::DelayTime::create(kRevealTime), plat::CallFunc::create([node] {
                                    // Opacity goes to 0 before the node turns visible, so that it
                                    // does not appear at full strength ahead of the fade.
                                    node->setOpacity(0);
                                    node->setVisible(true);
                                }),
                                plat::FadeIn::create(kRevealTime)});
    action->setTag(kRevealTag);
    node->runAction(action);
}

} // namespace

bool XinShouYinDaoLayer::init() {
    if (!plat::Layer::init()) return false;
    // The widgets must exist before initTeacherData, since the subclass may already place or hide
    // them there.
    initUI();
    initTeacherData();
    return true;
}

void XinShouYinDaoLayer::initUI() {
    textLabel = plat::Label::create(VkXml::sharedXml()->getStringByKey("say1"), "Arial", 18);
    textLabel->setColor(plat::Color3B{255, 255, 0});
    textLabel->setPosition(230, 200);
    // The dialogue's z of 100 and 101 and the hand's 1111 lie above kBackdropZ (50), so the
    // dimming does not cover them.
    addChild(textLabel.get(), 101);
    character = picture("r26/npc.png", plat::Vec2(380, 350));
    if (character) addChild(character.get(), 101);
    box = picture("r26/kuang.png", kBoxAt);
    if (box) addChild(box.get(), 100);
    arrow = picture("r26/next.png", kBoxAt + kArrowFromBox);
    if (arrow) {
        addChild(arrow.get(), 100);
        jumpArrow();
    }
    hand = makeHand();
    hand->setPosition(400, 100);
    addChild(hand.get(), 1111);
}

void XinShouYinDaoLayer::jumpArrow() {
    // The jump hops about the place the arrow had when it began.
    arrow->stopActionByTag(kJumpTag);
    // 800 hops in 400 seconds make half a second a hop, 20 high, with no net movement.
    plat::Action* jump = plat::JumpBy::create(400, plat::Vec2(0, 0), 20, 800);
    jump->setTag(kJumpTag);
    arrow->runAction(jump);
}

void XinShouYinDaoLayer::placeDialogue(const plat::Vec2& boxCentre, float textX,
                                       const plat::Vec2& characterAt) {
    textLabel->setPosition(textX, boxCentre.y);
    if (box) box->setPosition(boxCentre);
    if (character) character->setPosition(characterAt);
    if (arrow) {
        // The arrow is placed from the box, not from its own position, which a running jump keeps
        // changing. A box at (240, 285) puts it at (420, 235).
        arrow->setPosition(boxCentre + kArrowFromBox);
        jumpArrow();
    }
}

void XinShouYinDaoLayer::placeDialogueOnPreparation() {
    // The standard place would hide the cost row and touch the start button the lessons point at; the
    // explanation panel says nothing the lessons do not. The text sits a little left, so that the owl,
    // perched on the box's corner over the gift, hides none of it.
    placeDialogue(plat::Vec2(240, 285), 220, plat::Vec2(400, 405));
}

PrepareLayer* XinShouYinDaoLayer::addPreparationScreen() {
    placeDialogueOnPreparation();
    PrepareLayer* screen = PrepareLayer::create();
    if (screen) addChild(screen);
    return screen;
}

void XinShouYinDaoLayer::setPreparationLights() {
    setStepLight(0, 0, 0, 0, 0);
    setStepLight(1, 40, 657, 100, 100);
    setStepLight(2, 0, 0, 900, 500);
}

plat::Node* XinShouYinDaoLayer::makeHand() {
    plat::Node* node = plat::Node::create();
    if (VkSpriteX* finger = ResourcesManager::getInstance()->getSpriteX("2000003")) {
        finger->setAction(0);
        finger->setFrame(0);
        // Stepped by the scheduler every frame, so that it animates wherever it hangs.
        finger->scheduleUpdate();
        node->addChild(finger);
    }
    return node;
}

void XinShouYinDaoLayer::runXinShouYinDao() {
    // Held: a step may replace the scene.
    const plat::RefPtr<XinShouYinDaoLayer> self(this);
    plat::log("XinShouYinDaoLayer::runXinShouYinDao step %d (frame %u)", step,
              plat::Director::getInstance().getTotalFrames());
    // The number goes up only after the step has run, so getStep() inside createBackdrop still
    // gives the running step, and a nested call of this method would run the same step again.
    createBackdrop(step);
    ++step;
}

void XinShouYinDaoLayer::showUI(int part, bool visible) {
    switch (part) {
    case kPartAll:
        show(hand.get(), visible);
        show(arrow.get(), visible);
        show(box.get(), visible);
        show(character.get(), visible);
        show(textLabel.get(), visible);
        // Showing all parts again does not bring the hand back from here; the caller has to place
        // it.
        if (!visible) hand->setPositionY(-1000);
        break;
    case kPartCharacter:
        show(character.get(), visible);
        break;
    case kPartDialogue:
        // Hiding all four parts first also stops reveals left from an earlier call, so each show
        // starts from the same state.
        show(box.get(), false);
        show(arrow.get(), false);
        show(textLabel.get(), false);
        show(character.get(), false);
        if (visible) {
            if (box) {
                box->setVisible(true);
                // The box starts as a thin line at full width and unfolds vertically to scale 1.
                // Its action carries the reveal tag too, so hiding the box stops the growth.
                box->setScale(1, 0.01f);
                plat::Action* grow = plat::ScaleTo::create(kRevealTime, 1);
                grow->setTag(kRevealTag);
                box->runAction(grow);
            }
            reveal(character.get());
            reveal(textLabel.get());
            reveal(arrow.get());
        }
        break;
    case kPartArrow:
        show(arrow.get(), visible);
        break;
    case kPartText:
        show(textLabel.get(), visible);
        break;
    default:
        break;
    }
}

void XinShouYinDaoLayer::setSAY(const std::string& key) {
    textLabel->setString(VkXml::sharedXml()->getStringByKey(key));
}

// Height comes before width: the call with 900, 500 stores a light 900 high and 500 wide. Entries
// outside 0 to 49 are ignored.
void XinShouYinDaoLayer::setStepLight(int entry, float x, float y, float height, float width) {
    if (entry < 0 || entry >= kStepTableSize) return;
    stepTable[entry] = TeacherLight{plat::Vec2(x, y), height, width};
}

void XinShouYinDaoLayer::setBackdrop(Backdrop* made) {
    // The old backdrop leaves the layer before the new one takes its place, so at most one dims
    // the screen. Passing null just removes it, after which useLight and handToLight do nothing.
    if (backdrop) removeChild(backdrop.get(), true);
    backdrop = made;
    if (!backdrop) return;
    backdrop->setNextStep([this] { runXinShouYinDao(); });
    addChild(backdrop.get(), kBackdropZ);
}

void XinShouYinDaoLayer::beginStep() {
    showUI(kPartDialogue, false);
    hand->setPosition(-100, 200);
}

void XinShouYinDaoLayer::useLight(int entry) {
    if (backdrop && entry >= 0 && entry < kStepTableSize) backdrop->setLightRect(stepTable[entry]);
}

void XinShouYinDaoLayer::handToLight() {
    if (!backdrop) return;
    // The light is read from the backdrop, not from the table, so a new light must be set before
    // this call. A light at (40, 657) of 100 by 100 puts the hand at (90, 707).
    const TeacherLight& light = backdrop->getLight();
    hand->setPosition(light.origin.x + light.width / 2, light.origin.y + light.height / 2);
}
