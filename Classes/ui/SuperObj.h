#pragma once
// A game node with four free integer tags and a small state machine: screens and buttons keep their
// current state here and react to a change in doSetState.

#include "plat/Node.h"

class SuperObj : public plat::Node {
public:
    static SuperObj* create() { return plat::makeAutoreleased<SuperObj>(); }

    virtual int getLayerId() const { return layerId; }
    virtual void setLayerId(int value) { layerId = value; }
    virtual int getClassId() const { return classId; }
    virtual void setClassId(int value) { classId = value; }
    virtual int getSubClassId() const { return subClassId; }
    virtual void setSubClassId(int value) { subClassId = value; }
    virtual int getId() const { return id; }
    virtual void setId(int value) { id = value; }
    // Called with every state that setState or setStateDirect stores; the base does nothing.
    virtual void doSetState(int newState) {}

    int getState() const { return state; }
    // Does nothing when the state is already current; otherwise as setStateDirect.
    void setState(int newState);
    // Stores the state and always calls doSetState with it.
    void setStateDirect(int newState);

    void moveX(float dx);
    void moveY(float dy);
    void moveXY(float dx, float dy);

protected:
    SuperObj() = default;
    friend struct plat::Creation;

private:
    int layerId = 0;
    int classId = 0;
    int subClassId = 0;
    int id = 0;
    int state = -1;
};
