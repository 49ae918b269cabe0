#pragma once
// The concrete actions. Each create() returns an autoreleased action (Ref.h's idiom over the init of the same
// arguments), or null for missing inner actions.
// Relative actions (the "By" kinds) read the node's state when they start, so they compose in sequences.

#include "plat/ActionInstant.h"
#include "plat/ActionInterval.h"
#include "plat/Types.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace plat {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, delta_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the node's scale by the factors over the duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

private:
    float factorX_ = 1, factorY_ = 1;
};

class RotateBy : public ActionInterval {
public:
    // Degrees, clockwise.
    static RotateBy* create(float duration, float deltaDegrees);
    bool init(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float start_ = 0, delta_ = 0;
};

// Turns the short way round (at most 180 degrees) to the given angle; the end rotation equals it modulo 360.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;

private:
    float end_ = 0;
};

// Moves by `delta` while hopping `jumps` times, each hop `height` units high.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 start_, delta_;
    float height_ = 0;
    int jumps_ = 1;
};

// Fades from the node's current opacity to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t from_ = 255, to_ = 255;
};

// Fades from fully transparent to opaque, whatever the opacity was before.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);
    void startWithTarget(Node* target) override;
};

// Fades from opaque to fully transparent, whatever the opacity was before.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);
    void startWithTarget(Node* target) override;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration);
};

// Runs its actions one after the other; its duration is the sum of theirs.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<float> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; its duration is the longest of theirs.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

// Runs its action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Runs its action again and again; a loop that ends within a frame carries its surplus time into the next
// loop. An inner action without duration runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0;
    bool firstTick_ = true;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    bool init(const std::function<void()>& function);
    void update(float t) override;

private:
    std::function<void()> function_;
};

} // namespace plat
