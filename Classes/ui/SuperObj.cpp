/*
 * State changes funnel into setStateDirect, relative moves into moveXY.
 */
#include "ui/SuperObj.h"

void SuperObj::setState(int newState) {
    if (newState == state) return;
    setStateDirect(newState);
}

void SuperObj::setStateDirect(int newState) {
    // Stored first, so doSetState already sees the new state through getState.
    state = newState;
    doSetState(newState);
}

void SuperObj::moveX(float dx) {
    moveXY(dx, 0);
}

void SuperObj::moveY(float dy) {
    moveXY(0, dy);
}

void SuperObj::moveXY(float dx, float dy) {
    setPosition(getPositionX() + dx, getPositionY() + dy);
}
