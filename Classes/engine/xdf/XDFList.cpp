/*
 * Records load requests as XDFLoadCommand entries and runs them later in the order they were
 * added. The public methods differ only in which argument slots they fill through append, and that
 * layout must match what XDFLoadCommand::perform reads for the same kind.
 */
#include "engine/xdf/XDFList.h"

XDFList* XDFList::create() {
    return plat::makeAutoreleased<XDFList>();
}

void XDFList::append(int kind, std::string a, std::string b, std::string c, std::string d) {
    XDFLoadCommand command;
    command.kind = kind;
    command.argA = std::move(a);
    command.argB = std::move(b);
    command.argC = std::move(c);
    command.argD = std::move(d);
    commands_.push_back(std::move(command));
}

void XDFList::package(const std::string& name) {
    append(XDFLoadCommand::kPackage, "", "", "", name);
}

void XDFList::ccTexture(const std::string& path) {
    append(XDFLoadCommand::kTexture, "", "", "", path);
}

void XDFList::spxData(const std::string& path, const std::string& textureKey) {
    append(XDFLoadCommand::kSpxData, textureKey, "", "", path);
}

void XDFList::ccFrame(const std::string& textureFile, const std::string& prefix, const std::string& path) {
    // The texture file travels in argA, the prefix in argC and the atlas path in argD; argB stays
    // empty.
    append(XDFLoadCommand::kFrame, textureFile, "", prefix, path);
}

void XDFList::bone2D(const std::string& skeletonName, const std::string& path) {
    append(XDFLoadCommand::kBone2D, skeletonName, "", "", path);
}

void XDFList::anim2D(const std::string& skeletonName, const std::string& animationName,
                     const std::string& path) {
    append(XDFLoadCommand::kAnim2D, skeletonName, animationName, "", path);
}

void XDFList::performAllCommand() {
    // Index-based: a command may not touch the list, but a script could, so never hold an iterator.
    for (size_t i = 0; i < commands_.size(); ++i)
        commands_[i].perform();
}

bool XDFList::performNextCommand() {
    if (cursor_ >= commands_.size()) return false;
    // The command is copied and the cursor moved before it runs, so a script that clears the list
    // meanwhile neither destroys the running command nor has its cursor reset undone.
    const XDFLoadCommand command = commands_[cursor_];
    ++cursor_;
    command.perform();
    return true;
}

void XDFList::clear() {
    commands_.clear();
    // Without this, a list cleared after three steps would skip the first three commands added
    // next.
    cursor_ = 0;
}
