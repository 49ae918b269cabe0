#pragma once
// Hands the host's touches to the handlers. Targeted handlers are asked first, lowest priority number first
// (among equal priorities the most recently added first): each may claim a touch when it begins and then
// alone receives its moves and end; a handler that swallows takes its claimed touches out of what later
// handlers see. Multi-touch handlers then receive, in the same order, the touches that were not swallowed.
// Handlers may be added or removed while touches are being dispatched: additions count from the next batch,
// removals at once. A handler that is a Ref is retained while it is registered.

#include "plat/Types.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace plat {

class Event;
class Ref;
class StandardTouchDelegate;
class TargetedTouchDelegate;
class Touch;

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;
    ~TouchDispatcher();

    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    void removeTargetedDelegate(TargetedTouchDelegate* delegate);
    void removeStandardDelegate(StandardTouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TargetedTouchDelegate* delegate) const;
    bool isRegistered(const StandardTouchDelegate* delegate) const;

    // The host's entry points: touch ids with their locations in canvas units (the host converts window
    // pixels with Director::convertToCanvas). Unknown or repeated ids are logged and skipped.
    void touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& canvasPoints);
    void touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& canvasPoints);
    void touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& canvasPoints);
    void touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& canvasPoints);
    // A single touch, for the mouse and for tests.
    void touchBegan(int id, const Vec2& canvasPoint) { dispatch(Phase::Began, &id, &canvasPoint, 1); }
    void touchMoved(int id, const Vec2& canvasPoint) { dispatch(Phase::Moved, &id, &canvasPoint, 1); }
    void touchEnded(int id, const Vec2& canvasPoint) { dispatch(Phase::Ended, &id, &canvasPoint, 1); }
    void touchCancelled(int id, const Vec2& canvasPoint) { dispatch(Phase::Cancelled, &id, &canvasPoint, 1); }

    // Touches that have begun and not yet ended.
    int getActiveTouchCount() const { return int(active_.size()); }

private:
    struct Handler {
        TargetedTouchDelegate* targeted = nullptr;
        StandardTouchDelegate* standard = nullptr;
        Ref* owner = nullptr; // retained
        int priority = 0;
        bool swallows = false;
        bool removed = false;
        std::vector<Touch*> claimed;
    };
    enum class Phase { Began, Moved, Ended, Cancelled };

    void addHandler(std::unique_ptr<Handler> handler);
    void insertSorted(std::vector<std::unique_ptr<Handler>>& list, std::unique_ptr<Handler> handler);
    void dispatch(Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& points);
    void dispatch(Phase phase, const int* ids, const Vec2* points, size_t count);
    void dispatchTargeted(Phase phase, std::vector<Touch*>& touches, Event& event);
    void dispatchStandard(Phase phase, const std::vector<Touch*>& touches, Event& event);
    void markRemoved(Handler& handler);
    void finishDispatch();

    std::vector<std::unique_ptr<Handler>> targeted_;
    std::vector<std::unique_ptr<Handler>> standard_;
    std::vector<std::unique_ptr<Handler>> pending_;
    std::unordered_map<int, Touch*> active_; // retained
    int dispatching_ = 0;
    // The touches of a batch and those left unswallowed, one pair for each depth of dispatch (a handler may
    // dispatch again), kept so that a batch allocates nothing once they have grown.
    struct Batch {
        std::vector<Touch*> touches, unswallowed;
    };
    std::deque<Batch> batches_;
};

} // namespace plat
