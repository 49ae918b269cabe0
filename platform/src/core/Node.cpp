#include "plat/Node.h"

#include "plat/ActionManager.h"
#include "plat/Director.h"
#include "plat/Log.h"
#include "plat/Scheduler.h"
#include "plat/ShaderProgram.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace plat {

namespace {

// How many children ahead a walk over a node's children asks for the child it will reach: they lie all over
// the block pool's memory, and the fetch of one overlaps the work on the others.
constexpr size_t kPrefetchAhead = 24;

// Insertion counter shared by all nodes: ties of z are drawn in the order children were added or reordered.
uint32_t nextOrderOfArrival = 1;

Scheduler& scheduler() {
    return Director::getInstance().getScheduler();
}
ActionManager& actions() {
    return Director::getInstance().getActionManager();
}

// The names of the nodes that have one.
std::unordered_map<const Node*, std::string>& names() {
    static std::unordered_map<const Node*, std::string> byNode;
    return byNode;
}

} // namespace

std::vector<Node::Leaving> Node::spareLeaving_;

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::~Node() {
    forgetName();
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Nothing outlives the node that it scheduled or ran.
    if (mayBeScheduled()) scheduler().unscheduleAllForTarget(this);
    if (mayHaveActions()) actions().removeAllActionsFromTarget(this);
}

// --- hierarchy ---

void Node::addChild(Node* child) {
    if (child)
        addChild(child, child->zOrder_, child->tag_);
    else
        log("Node::addChild ~~ no child");
}

void Node::addChild(Node* child, int zOrder) {
    if (child)
        addChild(child, zOrder, child->tag_);
    else
        log("Node::addChild ~~ no child");
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild ~~ no child");
        return;
    }
    if (child->parent_) {
        log("Node::addChild ~~ the child already has a parent");
        return;
    }
    if (child == this) {
        log("Node::addChild ~~ a node cannot be its own child");
        return;
    }
    insertChild(child, zOrder);
    child->tag_ = tag;
    child->parent_ = this;
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int zOrder) {
    child->retain();
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    if (!children_.empty() && children_.back()->zOrder_ > zOrder) reorderDirty_ = true;
    children_.push_back(child);
    childrenMoved_ = true;
}

void Node::sortChildrenIfNeeded() const {
    if (!reorderDirty_ || inUpdatePass_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
    childrenMoved_ = true;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) {
        log("Node::reorderChild ~~ not a child of this node");
        return;
    }
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    reorderDirty_ = true;
}

const std::string& Node::getName() const {
    static const std::string none;
    return named_ ? names().at(this) : none;
}

void Node::setName(const std::string& name) {
    names()[this] = name;
    named_ = true;
}

void Node::forgetName() {
    if (!named_) return;
    names().erase(this);
    named_ = false;
}

void Node::setZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        zOrder_ = z;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // A child already on its way out of the dead-child sweep has exited and been cleaned up.
    if (!child || child->leaving_) return;
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    // Held until the end: onExit or cleanup may drop other references to it.
    child->retain();
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    detachChild(child);
    child->release();
}

void Node::detachChild(Node* child) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (inUpdatePass_ && size_t(it - children_.begin()) < updateCursor_) --updateCursor_;
    children_.erase(it);
    childrenMoved_ = true;
    child->parent_ = nullptr;
    child->release();
}

void Node::resetForReuse() {
    reorderDirty_ = false;
    inUpdatePass_ = false;
    updateCursor_ = 0;
    zOrder_ = 0;
    orderOfArrival_ = 0;
    tag_ = -1;
    forgetName();
    position_ = Vec2();
    anchor_ = Vec2();
    contentSize_ = Size();
    scaleX_ = scaleY_ = 1;
    rotation_ = 0;
    rotationCos_ = 1;
    rotationSin_ = 0;
    visible_ = true;
    running_ = false;
    color_ = Color3B();
    opacity_ = 255;
    leaving_ = false;
    isDead_ = false;
    isPauseUpdate_ = false;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    ChildList leaving;
    leaving.swap(children_);
    childrenMoved_ = true;
    reorderDirty_ = false;
    updateCursor_ = 0;
    for (Node* child : leaving) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->leaving_ = false;
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

// --- geometry ---

void Node::setPosition(const Vec2& p) {
    position_ = p;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
void Node::setScale(float s) {
    setScale(s, s);
}

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float s) {
    scaleX_ = s;
}
void Node::setScaleY(float s) {
    scaleY_ = s;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    rotationCos_ = 1;
    rotationSin_ = 0;
    if (rotation_ != 0) {
        const float radians = rotation_ * float(std::numbers::pi) / 180.0f;
        rotationCos_ = std::cos(radians);
        rotationSin_ = std::sin(radians);
    }
}

Affine Node::getNodeToParentTransform() const {
    // Scale, then turn clockwise about the anchor, then place the anchor at the position.
    const float cosR = rotationCos_, sinR = rotationSin_;
    Affine t;
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    const float ax = anchor_.x * contentSize_.width;
    const float ay = anchor_.y * contentSize_.height;
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverted().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    const Affine t = getNodeToParentTransform();
    const Vec2 corners[] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                            t.apply({0, contentSize_.height}),
                            t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Node::setShaderProgram(ShaderProgram* program) {
    shaderProgram_ = program;
}

// --- life in the scene ---

void Node::onEnter() {
    running_ = true;
    // By index and guarded: a child's onEnter may add siblings, which addChild has already entered.
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (!child->running_) child->onEnter();
    }
}

void Node::onExit() {
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* child = children_[i];
        if (child->running_) child->onExit();
    }
}

void Node::cleanup() {
    if (mayHaveActions()) stopAllActions();
    if (mayBeScheduled()) unscheduleAllCallbacks();
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->cleanup();
}

// --- drawing ---

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!visible_) return;
    sortChildrenIfNeeded();
    const Affine toWorld = parentToWorld * getNodeToParentTransform();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        prefetchChild(i + kPrefetchAhead);
        prefetchGrandchild(i + kPrefetchAhead / 2);
        children_[i]->visit(renderer, toWorld);
    }
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) {
        prefetchChild(i + kPrefetchAhead);
        prefetchGrandchild(i + kPrefetchAhead / 2);
        children_[i]->visit(renderer, toWorld);
    }
}

// --- scheduler ---

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate(this);
}
void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(callback, this, interval, repeat, delay, key);
}

void Node::schedule(const TimerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0, key);
}

void Node::scheduleOnce(const TimerCallback& callback, float delay, const std::string& key) {
    schedule(callback, 0, 0, delay, key);
}

void Node::scheduleStep(const std::string& key) {
    scheduler().scheduleStep(this, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}
void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction ~~ no action");
        return nullptr;
    }
    actions().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}
int Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

// --- the game's per-node frame update ---

void Node::updateChild(Node* child, float dt) {
    child->retain();
    child->update(dt);
    child->release();
}

void Node::update(float dt) {
    if (getIsPauseUpdate()) return;
    sortChildrenIfNeeded();
    inUpdatePass_ = true;
    // The size is read again at every step, so children appended during the pass are updated in it; the
    // cursor lives in the node so that a child removed meanwhile does not make its next sibling skip a turn.
    updateCursor_ = 0;
    while (updateCursor_ < children_.size() && children_[updateCursor_]->getZOrder() < 0) {
        prefetchChild(updateCursor_ + kPrefetchAhead);
        prefetchGrandchild(updateCursor_ + kPrefetchAhead / 2);
        updateChild(children_[updateCursor_++], dt);
    }
    doUpdate(dt);
    while (updateCursor_ < children_.size()) {
        prefetchChild(updateCursor_ + kPrefetchAhead);
        prefetchGrandchild(updateCursor_ + kPrefetchAhead / 2);
        updateChild(children_[updateCursor_++], dt);
    }
    inUpdatePass_ = false;
    if (!children_.empty()) removeDeadChildren();
}

void Node::removeDeadChildren() {
    // Dead children leave in one sweep at the end, so a frame in which many shots die costs one pass over
    // the children instead of a search and an erase for each of them.
    // Where each leaving child sat, last first: the list is then closed over those places alone, without
    // reading the children that stay a second time.
    // A shot's look is the only child of its shot, and alive nearly every frame: the list for the leaving
    // is taken only once a dead child is found.
    std::vector<Leaving> leaving;
    bool found = false;
    childrenMoved_ = false;
    for (size_t j = children_.size(); j-- > 0;) {
        if (j >= children_.size()) continue;
        if (j >= kPrefetchAhead) prefetchChild(j - kPrefetchAhead);
        if (j >= kPrefetchAhead / 2) prefetchGrandchild(j - kPrefetchAhead / 2);
        if (j >= kPrefetchAhead / 4) prefetchGrandchildTimers(j - kPrefetchAhead / 4);
        Node* child = children_[j];
        if (child->leaving_ || !child->getIsDead()) continue;
        if (!found) {
            leaving.swap(spareLeaving_);
            found = true;
        }
        child->retain();
        if (child->running_) child->onExit();
        child->cleanup();
        if (j < children_.size() && children_[j] == child) {
            child->leaving_ = true;
            leaving.push_back(Leaving{child, j});
        } else {
            // Its exit moved the children around: take it out the ordinary way.
            detachChild(child);
        }
        child->release();
    }
    if (!found) return;
    if (!leaving.empty()) {
        if (childrenMoved_ && !stillInPlace(leaving)) findLeaving(leaving);
        closeOver(leaving);
        for (const Leaving& gone : leaving) {
            gone.child->leaving_ = false;
            gone.child->parent_ = nullptr;
        }
        // Released only once the list is whole again (a destructor may look at this node's children), last
        // first as they left.
        for (const Leaving& gone : leaving)
            gone.child->release();
    }
    leaving.clear();
    if (leaving.capacity() > spareLeaving_.capacity()) spareLeaving_.swap(leaving);
}

bool Node::stillInPlace(const std::vector<Leaving>& leaving) const {
    // Nothing is read through a noted child unless it still sits where it was noted: an exit may have
    // dropped it meanwhile.
    for (const Leaving& noted : leaving)
        if (noted.index >= children_.size() || children_[noted.index] != noted.child ||
            !noted.child->leaving_)
            return false;
    return true;
}

void Node::findLeaving(std::vector<Leaving>& leaving) const {
    // Some exit moved the children: the leaving ones are found by their flag, last first.
    leaving.clear();
    for (size_t j = children_.size(); j-- > 0;)
        if (children_[j]->leaving_) leaving.push_back(Leaving{children_[j], j});
}

void Node::closeOver(const std::vector<Leaving>& leaving) {
    // The places are in falling order; the children between two of them move down as one block.
    size_t kept = leaving.back().index;
    for (size_t k = leaving.size(); k-- > 0;) {
        const size_t from = leaving[k].index + 1;
        const size_t to = k > 0 ? leaving[k - 1].index : children_.size();
        std::copy(children_.begin() + from, children_.begin() + to, children_.begin() + kept);
        kept += to - from;
    }
    children_.resize(kept);
}

} // namespace plat
