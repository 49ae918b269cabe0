#include "plat/ActionManager.h"

#include "plat/Action.h"
#include "plat/Log.h"
#include "plat/Node.h"

#include <algorithm>

namespace plat {

namespace {
// Removed entries tolerated outside a pass before the list is swept.
constexpr size_t kCompactSlack = 64;
} // namespace

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        log("ActionManager::addAction ~~ no action or no target");
        return;
    }
    Entry*& entry = index_[target];
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        target->registeredIn_ |= Ref::IN_ACTIONS;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detach(Entry& entry, size_t index) {
    Action* action = entry.actions[index];
    if (!action) return;
    entry.actions[index] = nullptr;
    action->stop();
    // An action may be removed from inside its own step, so it is released only after the pass.
    if (updating_)
        released_.push_back(action);
    else
        action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto it = index_.find(action->getOriginalTarget());
    if (it == index_.end()) return;
    Entry& entry = *it->second;
    for (size_t i = 0; i < entry.actions.size(); ++i)
        if (entry.actions[i] == action) {
            detach(entry, i);
            break;
        }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    Entry& entry = *it->second;
    for (size_t i = 0; i < entry.actions.size(); ++i)
        if (entry.actions[i] && entry.actions[i]->getTag() == tag) {
            detach(entry, i);
            break;
        }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (!target || !(target->registeredIn_ & Ref::IN_ACTIONS)) return;
    target->registeredIn_ &= ~Ref::IN_ACTIONS;
    const auto it = index_.find(target);
    if (it != index_.end()) removeEntry(it);
}

void ActionManager::removeEntry(Index::iterator it) {
    Entry& entry = *it->second;
    // The entry leaves the index at once, so a new node at the same address gets an entry of its own.
    index_.erase(it);
    entry.removed = true;
    for (size_t i = 0; i < entry.actions.size(); ++i)
        detach(entry, i);
    // The pass skips removed entries, so they are swept once enough have piled up rather than one scan of
    // all entries for each node that leaves.
    if (!updating_ && ++removedEntries_ > kCompactSlack + entries_.size() / 2) compact();
}

void ActionManager::removeAllActions() {
    while (!index_.empty())
        removeEntry(index_.begin());
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target || !(target->registeredIn_ & Ref::IN_ACTIONS)) return nullptr;
    auto it = index_.find(target);
    if (it == index_.end()) return nullptr;
    for (Action* action : it->second->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    if (!target || !(target->registeredIn_ & Ref::IN_ACTIONS)) return 0;
    auto it = index_.find(target);
    if (it == index_.end()) return 0;
    return int(std::count_if(it->second->actions.begin(), it->second->actions.end(),
                             [](const Action* a) { return a != nullptr; }));
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Sizes are read again at every step: actions run during the pass take their first step in it.
    for (size_t e = 0; e < entries_.size(); ++e) {
        Entry* entry = entries_[e].get();
        for (size_t i = 0; i < entry->actions.size() && !entry->removed; ++i) {
            Action* action = entry->actions[i];
            if (!action) continue;
            action->step(dt);
            if (entry->actions[i] == action && action->isDone()) detach(*entry, i);
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    removedEntries_ = 0;
    std::vector<Action*> released;
    released.swap(released_);
    for (Action* action : released)
        action->release();
    for (auto& entry : entries_) {
        std::erase(entry->actions, nullptr);
        if (entry->actions.empty() && !entry->removed) {
            index_.erase(entry->target);
            entry->removed = true;
        }
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
}

} // namespace plat
