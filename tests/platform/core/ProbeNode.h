#pragma once
// A node for tests that writes what happens to it (its frame step, its drawing, entering and leaving) into a
// shared journal, and runs an optional hook from its frame step.

#include "plat/Node.h"

#include <functional>
#include <string>
#include <vector>

class ProbeNode : public plat::Node {
public:
    static ProbeNode* make(std::vector<std::string>& journal, const std::string& name) {
        return plat::makeAutoreleased<ProbeNode>(journal, name);
    }
    using plat::Node::init;
    bool init(std::vector<std::string>& journal, const std::string& name) {
        journal_ = &journal;
        setName(name);
        return true;
    }
    void doUpdate(float dt) override {
        journal_->push_back(getName());
        if (onStep) onStep();
    }
    void draw(plat::Renderer&, const plat::Affine&) override { journal_->push_back("draw " + getName()); }
    void onEnter() override {
        Node::onEnter();
        journal_->push_back("enter " + getName());
    }
    void onExit() override {
        journal_->push_back("exit " + getName());
        if (onLeave) onLeave();
        Node::onExit();
    }
    ~ProbeNode() override { journal_->push_back("gone " + getName()); }

    std::function<void()> onStep;
    std::function<void()> onLeave;

private:
    std::vector<std::string>* journal_ = nullptr;
};
