#pragma once
// A script-visible queue of deferred load commands, performed all at once or one per call.

#include "engine/xdf/XDFLoadCommand.h"
#include "plat/Ref.h"

#include <string>
#include <vector>

class XDFList : public plat::Ref {
public:
    static XDFList* create();
    bool init() { return true; }

    void package(const std::string& name);
    void ccTexture(const std::string& path);
    void spxData(const std::string& path, const std::string& textureKey);
    void ccFrame(const std::string& textureFile, const std::string& prefix, const std::string& path);
    void bone2D(const std::string& skeletonName, const std::string& path);
    void anim2D(const std::string& skeletonName, const std::string& animationName, const std::string& path);

    // Every command from the first to the last; the cursor is neither used nor moved.
    void performAllCommand();
    // The command at the cursor, then the cursor moves on; false when the cursor is at the end.
    bool performNextCommand();
    void resetIterator() { cursor_ = 0; }
    void clear();

    size_t size() const { return commands_.size(); }

private:
    void append(int kind, std::string a, std::string b, std::string c, std::string d);

    std::vector<XDFLoadCommand> commands_;
    size_t cursor_ = 0;
};
