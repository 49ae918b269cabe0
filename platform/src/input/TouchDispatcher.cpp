/*
 * Sends batches of touches to registered handlers and keeps one Touch object for each id that is
 * down. The four phase calls end in dispatch, which maps ids to Touch objects, asks the targeted
 * handlers in priority order and gives the standard ones what was not swallowed. dispatching_
 * counts nested dispatches: while it is above zero the two handler lists stay fixed, additions
 * wait in pending_ and removals only set a flag. finishDispatch carries both out when the
 * outermost dispatch ends. A Touch stays in active_ from its began to its ended or cancelled.
 */
#include "plat/TouchDispatcher.h"

#include "plat/Event.h"
#include "plat/Log.h"
#include "plat/Ref.h"
#include "plat/StandardTouchDelegate.h"
#include "plat/TargetedTouchDelegate.h"
#include "plat/Touch.h"

#include <algorithm>

namespace plat {

namespace {

const char* phaseName(int phase) {
    // Indexed by the phase number, so the order must follow Phase; the event types in dispatch
    // depend on it too.
    static const char* const names[] = {"began", "moved", "ended", "cancelled"};
    return names[phase];
}

} // namespace

TouchDispatcher::~TouchDispatcher() {
    removeAllDelegates();
    // Touches still down hold the reference taken when they began, which is given back here.
    for (auto& [id, touch] : active_)
        touch->release();
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || isRegistered(delegate)) {
        log("TouchDispatcher::addTargetedDelegate ~~ no handler, or it is already registered");
        return;
    }
    auto handler = std::make_unique<Handler>();
    handler->targeted = delegate;
    // A delegate that is not a Ref leaves owner null and is not kept alive by the dispatcher, so
    // its own owner must remove it before destroying it.
    handler->owner = dynamic_cast<Ref*>(delegate);
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    addHandler(std::move(handler));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate || isRegistered(delegate)) {
        log("TouchDispatcher::addStandardDelegate ~~ no handler, or it is already registered");
        return;
    }
    auto handler = std::make_unique<Handler>();
    handler->standard = delegate;
    handler->owner = dynamic_cast<Ref*>(delegate);
    handler->priority = priority;
    addHandler(std::move(handler));
}

// Retains even a handler that only goes to pending_, since finishDispatch releases the owner of
// any removed handler, whichever list it was in.
void TouchDispatcher::addHandler(std::unique_ptr<Handler> handler) {
    if (handler->owner) handler->owner->retain();
    if (dispatching_) {
        pending_.push_back(std::move(handler));
        return;
    }
    auto& list = handler->targeted ? targeted_ : standard_;
    insertSorted(list, std::move(handler));
}

void TouchDispatcher::insertSorted(std::vector<std::unique_ptr<Handler>>& list,
                                   std::unique_ptr<Handler> handler) {
    // Before the first handler of equal or higher number: among equal priorities the newest is asked first.
    auto at = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Handler>& h) {
        return h->priority >= handler->priority;
    });
    // With priorities 0, 5, 5 in the list, a new 5 goes to index 1 and a new 9 to the end.
    list.insert(at, std::move(handler));
}

// Flags the handler instead of erasing it, because a running dispatch may still hold a reference
// to it. Its claims go at once, so it gets no more calls for those touches.
void TouchDispatcher::markRemoved(Handler& handler) {
    if (handler.removed) return;
    handler.removed = true;
    handler.claimed.clear();
}

// Searches pending_ as well, so a delegate added and removed within one dispatch never reaches the
// live list.
void TouchDispatcher::removeTargetedDelegate(TargetedTouchDelegate* delegate) {
    for (auto* list : {&targeted_, &pending_})
        for (auto& h : *list)
            if (h->targeted == delegate) markRemoved(*h);
    if (!dispatching_) finishDispatch();
}

void TouchDispatcher::removeStandardDelegate(StandardTouchDelegate* delegate) {
    for (auto* list : {&standard_, &pending_})
        for (auto& h : *list)
            if (h->standard == delegate) markRemoved(*h);
    if (!dispatching_) finishDispatch();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&targeted_, &standard_, &pending_})
        for (auto& h : *list)
            markRemoved(*h);
    if (!dispatching_) finishDispatch();
}

// Entries marked as removed do not count, so a delegate removed during a dispatch can be added
// again before that dispatch ends.
bool TouchDispatcher::isRegistered(const TargetedTouchDelegate* delegate) const {
    for (const auto* list : {&targeted_, &pending_})
        for (const auto& h : *list)
            if (h->targeted == delegate && !h->removed) return true;
    return false;
}

bool TouchDispatcher::isRegistered(const StandardTouchDelegate* delegate) const {
    for (const auto* list : {&standard_, &pending_})
        for (const auto& h : *list)
            if (h->standard == delegate && !h->removed) return true;
    return false;
}

// Erases flagged handlers first, then merges the waiting ones. Must run only while no dispatch is
// walking the lists.
void TouchDispatcher::finishDispatch() {
    std::vector<Ref*> released;
    for (auto* list : {&targeted_, &standard_, &pending_})
        std::erase_if(*list, [&](const std::unique_ptr<Handler>& h) {
            if (h->removed && h->owner) released.push_back(h->owner);
            return h->removed;
        });
    std::vector<std::unique_ptr<Handler>> added;
    added.swap(pending_);
    // Inserted in order of arrival, so of two waiting handlers with equal priority the later one
    // ends up in front, as with direct insertion.
    for (auto& handler : added) {
        auto& list = handler->targeted ? targeted_ : standard_;
        insertSorted(list, std::move(handler));
    }
    // Released last: a handler's destructor may unregister other handlers.
    for (Ref* owner : released)
        owner->release();
}

void TouchDispatcher::touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& canvasPoints) {
    dispatch(Phase::Began, ids, canvasPoints);
}

void TouchDispatcher::touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& canvasPoints) {
    dispatch(Phase::Moved, ids, canvasPoints);
}

void TouchDispatcher::touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& canvasPoints) {
    dispatch(Phase::Ended, ids, canvasPoints);
}

void TouchDispatcher::touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& canvasPoints) {
    dispatch(Phase::Cancelled, ids, canvasPoints);
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& points) {
    if (ids.size() != points.size()) {
        log("TouchDispatcher ~~ %zu touch ids but %zu locations; batch skipped", ids.size(), points.size());
        return;
    }
    dispatch(phase, ids.data(), points.data(), ids.size());
}

// Began makes a Touch for each new id; the other phases move the existing one and skip ids that
// are not down. Handlers run next, and finished touches are dropped after the last of them has
// returned.
void TouchDispatcher::dispatch(Phase phase, const int* ids, const Vec2* points, size_t count) {
    // A deque keeps this reference valid when a nested dispatch adds a depth.
    if (batches_.size() <= size_t(dispatching_)) batches_.resize(size_t(dispatching_) + 1);
    // Each nesting level has its own batch, so a dispatch started from a callback does not
    // overwrite the lists the outer one is still walking.
    Batch& batch = batches_[size_t(dispatching_)];
    std::vector<Touch*>& touches = batch.touches;
    touches.clear();
    for (size_t i = 0; i < count; ++i) {
        auto it = active_.find(ids[i]);
        if (phase == Phase::Began) {
            if (it != active_.end() || std::any_of(touches.begin(), touches.end(),
                                                   [&](const Touch* t) { return t->getID() == ids[i]; })) {
                log("TouchDispatcher ~~ touch %d began while it is down; skipped", ids[i]);
                continue;
            }
            Touch* touch = Touch::create(ids[i], points[i]);
            // create returns an autoreleased object; this reference keeps it alive between batches
            // until the touch ends.
            touch->retain();
            active_.emplace(ids[i], touch);
            touches.push_back(touch);
        } else if (it == active_.end()) {
            log("TouchDispatcher ~~ touch %d %s without having begun; skipped", ids[i],
                phaseName(int(phase)));
        } else {
            it->second->moveTo(points[i]);
            touches.push_back(it->second);
        }
    }
    if (touches.empty()) return;

    static const Event::Type types[] = {Event::Type::TouchesBegan, Event::Type::TouchesMoved,
                                        Event::Type::TouchesEnded, Event::Type::TouchesCancelled};
    // Lives on this stack frame, so handlers may use the pointer only during the callback.
    Event event(types[int(phase)]);
    ++dispatching_;
    std::vector<Touch*>& unswallowed = batch.unswallowed;
    // Targeted handlers erase swallowed touches from this copy. touches stays whole, because the
    // cleanup below must release the swallowed ones too.
    unswallowed.assign(touches.begin(), touches.end());
    dispatchTargeted(phase, unswallowed, event);
    if (!unswallowed.empty()) dispatchStandard(phase, unswallowed, event);
    --dispatching_;

    // Claims are plain pointers, so they go before the release that may destroy the touch. For the
    // same reason getID is called before release.
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        for (Touch* touch : touches) {
            for (auto* list : {&targeted_, &pending_})
                for (auto& h : *list)
                    std::erase(h->claimed, touch);
            active_.erase(touch->getID());
            touch->release();
        }
    }
    if (!dispatching_) finishDispatch();
}

// A handler claims a touch by returning true from onTouchBegan, and later phases of that touch
// reach only the handlers that claimed it. If touches 1 and 2 begin and a swallowing handler
// claims 1, the handlers after it and the standard ones see only 2.
void TouchDispatcher::dispatchTargeted(Phase phase, std::vector<Touch*>& touches, Event& event) {
    // The list does not change during dispatch: additions wait in pending_, removals are only marked.
    for (size_t h = 0; h < targeted_.size() && !touches.empty(); ++h) {
        Handler& handler = *targeted_[h];
        // The removed flag is tested before each touch, so a handler that unregisters in a
        // callback gets no further touches of the batch.
        for (auto it = touches.begin(); it != touches.end() && !handler.removed;) {
            Touch* touch = *it;
            bool claimed = false;
            if (phase == Phase::Began) {
                claimed = handler.targeted->onTouchBegan(touch, &event);
                // A handler removed inside onTouchBegan has had its claims cleared already, so
                // none may be added afterwards.
                if (claimed && !handler.removed) handler.claimed.push_back(touch);
            } else if (std::find(handler.claimed.begin(), handler.claimed.end(), touch) !=
                       handler.claimed.end()) {
                claimed = true;
                if (phase == Phase::Moved) {
                    handler.targeted->onTouchMoved(touch, &event);
                } else {
                    // The claim ends before the callback runs, so it is gone whatever the callback
                    // does.
                    std::erase(handler.claimed, touch);
                    if (phase == Phase::Ended)
                        handler.targeted->onTouchEnded(touch, &event);
                    else
                        handler.targeted->onTouchCancelled(touch, &event);
                }
            }
            // erase returns the next touch, so it only advances by hand when nothing was erased.
            // An unclaimed touch passes on even if the handler swallows.
            if (claimed && handler.swallows)
                it = touches.erase(it);
            else
                ++it;
        }
    }
}

// Each handler gets the whole remaining batch in one call. There are no claims here, and no
// handler can withhold touches from the next.
void TouchDispatcher::dispatchStandard(Phase phase, const std::vector<Touch*>& touches, Event& event) {
    for (size_t h = 0; h < standard_.size(); ++h) {
        Handler& handler = *standard_[h];
        // Skips handlers unregistered earlier in this same dispatch, which stay in the list until
        // finishDispatch.
        if (handler.removed) continue;
        switch (phase) {
        case Phase::Began:
            handler.standard->onTouchesBegan(touches, &event);
            break;
        case Phase::Moved:
            handler.standard->onTouchesMoved(touches, &event);
            break;
        case Phase::Ended:
            handler.standard->onTouchesEnded(touches, &event);
            break;
        case Phase::Cancelled:
            handler.standard->onTouchesCancelled(touches, &event);
            break;
        }
    }
}

} // namespace plat
