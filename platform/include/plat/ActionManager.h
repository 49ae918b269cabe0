#pragma once
// Runs the actions of every node once per frame, in the order the actions were run. Actions and nodes may be
// stopped or removed from inside an action step; removed actions are released after the pass.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace plat {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Retains the action and starts it on the target.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    int getNumberOfRunningActionsInTarget(const Node* target) const;

    // Steps every running action; finished ones are stopped and dropped.
    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions; // retained; null once removed
        bool removed = false;
    };

    using Index = std::unordered_map<const Node*, Entry*>;
    void detach(Entry& entry, size_t index);
    // Stops and drops every action of one target's entry, which leaves the index.
    void removeEntry(Index::iterator it);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    Index index_;
    std::vector<Action*> released_; // removed during a pass, released after it
    size_t removedEntries_ = 0;     // entries of removed targets still in entries_
    bool updating_ = false;
};

} // namespace plat
