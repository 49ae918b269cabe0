#pragma once
// The scene-graph node: drawing order, transform, visibility, entering and leaving, clean-up, scheduling and
// actions, and the game's per-node frame update (dead flag, pause flag, doUpdate and the update traversal).

#include "plat/ChildVector.h"
#include "plat/Prefetch.h"
#include "plat/Ref.h"
#include "plat/ShaderProgram.h"
#include "plat/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class Action;
class Renderer;

class Node : public Ref {
public:
    // A node's children: the first in the node itself, more in the block pool, as a shot and its look are
    // made and dropped by the thousand.
    using ChildList = ChildVector<Node>;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- hierarchy (children kept in drawing order: ascending z, then order of insertion) ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // In drawing order; children added or reordered since the last sort are sorted in first (a stable sort).
    const ChildList& getChildren() const {
        sortChildrenIfNeeded();
        return children_;
    }
    int getChildrenCount() const { return int(children_.size()); }
    Node* getParent() const { return parent_; }

    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const;
    void setName(const std::string& name);

    // --- geometry ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Normalised anchor (0..1 of the content size) that sits at the position and that rotation and scale turn
    // about.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Local space → parent space, and local space → canvas (world) space.
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned bounds of the transformed content box).
    virtual Rect getBoundingBox() const;

    // --- colour (kinds that draw use it; the base just stores it) ---
    virtual void setColor(const Color3B& color) { color_ = color; }
    virtual const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    virtual uint8_t getOpacity() const { return opacity_; }

    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return shaderProgram_.get(); }

    // --- life in the scene ---
    virtual void onEnter();
    virtual void onExit();
    // Stops the node's actions and timers, and those of its whole subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- drawing ---
    // Visits the subtree in drawing order: children below z 0, this node's draw, the rest.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld);
    // Submits this node's own geometry; `toWorld` maps local space to canvas space.
    virtual void draw(Renderer& renderer, const Affine& toWorld) {}

    // --- scheduler ---
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    using TimerCallback = std::function<void(float)>;
    // Fires every `interval` seconds (0: every frame), `repeat` extra times (REPEAT_FOREVER: without end),
    // first after `delay`. The key names the timer for unschedule.
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffe;
    void schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const TimerCallback& callback, float interval, const std::string& key);
    void scheduleOnce(const TimerCallback& callback, float delay, const std::string& key);
    // Calls this node's doUpdate(dt) every frame as a timer named by the key, beside the frame traversal.
    void scheduleStep(const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- the game's per-node frame update ---
    // The update traversal: nothing while paused; children below z 0; doUpdate; the other children;
    // then, from last to first, every dead child is removed with clean-up.
    virtual void update(float dt);
    virtual bool getIsDead() const { return isDead_; }
    virtual void setIsDead(bool dead) { isDead_ = dead; }
    virtual bool getIsPauseUpdate() const { return isPauseUpdate_; }
    virtual void setIsPauseUpdate(bool paused) { isPauseUpdate_ = paused; }
    virtual void doUpdate(float dt) {}

protected:
    friend struct Creation;
    Node() = default;
    // Children are appended and sorted lazily, so that a pass walking them by index sees new ones at the end.
    void sortChildrenIfNeeded() const;
    void insertChild(Node* child, int zOrder);
    // Updates one child during the traversal, holding it so that it may remove itself.
    static void updateChild(Node* child, float dt);
    // Step 5 of the traversal: from last to first, every dead child exits, is cleaned up and removed.
    void removeDeadChildren();
    // Asks the memory for the child at index i (if there is one) ahead of a walk reaching it: the first two
    // cache lines, which hold what the update, the sweep and the transform read.
    void prefetchChild(size_t i) const {
        if (i < children_.size()) prefetchForRead(children_[i], 128);
    }
    // The same for the first child of the child at index i (a shot's look), once the child itself has come
    // (the child holds its first child's address): the grandchild's first three lines.
    void prefetchGrandchild(size_t i) const {
        if (i >= children_.size()) return;
        const ChildList& below = children_[i]->children_;
        if (!below.empty()) prefetchForRead(below.front(), 192);
    }
    // For the sweep: the timers of the first child of the child at index i (a dying shot's look), which its
    // clean-up retires.
    void prefetchGrandchildTimers(size_t i) const {
        if (i >= children_.size()) return;
        const ChildList& below = children_[i]->children_;
        if (!below.empty()) below.front()->prefetchTimers();
    }
    // A child marked leaving by the dead-child sweep and where it sat in the list.
    struct Leaving {
        Node* child;
        size_t index;
    };
    // The room of the sweep's list, kept between sweeps so that a frame's sweep allocates nothing.
    static std::vector<Leaving> spareLeaving_;
    // True when every noted child still sits, leaving, where it was noted (asked only when the list moved).
    bool stillInPlace(const std::vector<Leaving>& leaving) const;
    // Notes again, last first, every child marked leaving.
    void findLeaving(std::vector<Leaving>& leaving) const;
    // Takes the noted children (in falling order of place) out of the list, keeping the others' order; the
    // children themselves are not read.
    void closeOver(const std::vector<Leaving>& leaving);
    // Takes a child out of the list and drops the list's reference to it.
    void detachChild(Node* child);
    // Drops the node's name, if it has one.
    void forgetName();
    // Puts every field below back to its first value, for a node taken out of a free list to start as a new
    // one does; the shader program is left to the caller. Only for a node with no parent and no children,
    // cleaned up (nothing scheduled or running).
    void resetForReuse();

    // The fields are ordered for size and use: a battle keeps thousands of nodes, and each pass over them
    // reads fewer cache lines. What the update traversal and the dead-child sweep read of every child comes
    // first, in the node's first 64 bytes. resetForReuse gives each field its first value again.
    mutable ChildList children_; // retained
    int zOrder_ = 0;
    // Set during this node's update traversal, which walks its children by index: sorting waits until it
    // ends, and a removal before the cursor (the next child to update) moves the cursor back with it.
    uint32_t updateCursor_ = 0;
    bool inUpdatePass_ = false;
    mutable bool reorderDirty_ = false;
    bool visible_ = true;
    bool running_ = false;

private:
    bool isDead_ = false;
    bool isPauseUpdate_ = false;
    // Set between a dead child's clean-up and the sweep that takes it out of its parent's list.
    bool leaving_ : 1 = false;
    // Set whenever the child list gains, loses or reorders an entry: the sweep trusts the places it noted
    // while nothing set it meanwhile.
    mutable bool childrenMoved_ : 1 = false;
    // Most nodes have no name: the few names are kept aside, by node.
    bool named_ : 1 = false;

protected:
    // The program a draw uses, in the first line with the rest that a draw reads of every node.
    RefPtr<ShaderProgram> shaderProgram_;

    // The second 64 bytes: what drawing reads to place the node.
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    // The cosine and sine of the rotation, taken when it is set rather than at every draw.
    float rotationCos_ = 1, rotationSin_ = 0;
    uint32_t orderOfArrival_ = 0;
    int tag_ = -1;
    Color3B color_;
    uint8_t opacity_ = 255;
    Node* parent_ = nullptr;
};

} // namespace plat
