#pragma once
// The base of every action: something that changes a node over time, stepped once per frame by the action
// manager. An interval action shows its start state in the frame it is run and its end state exactly its
// duration later (the first step counts as time 0); an instant action does its work on its first step.

#include "plat/Ref.h"

namespace plat {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to its node and resets its progress; the action manager calls it when the action is
    // run.
    virtual void startWithTarget(Node* target);
    // Detaches the action from its node; called when it finishes or is removed.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by the frame's elapsed seconds.
    virtual void step(float dt) = 0;
    // Applies the state at `t`, the fraction of the duration from 0 to 1.
    virtual void update(float t) {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = INVALID_TAG;
};

// An action with a known duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0;
};

} // namespace plat
