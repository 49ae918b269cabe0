#pragma once
// The root of what the director shows: a node as large as the canvas, anchored at its bottom left.

#include "plat/Node.h"

namespace plat {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    friend struct Creation;
    Scene() = default;
};

} // namespace plat
