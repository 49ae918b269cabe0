#pragma once
// One deferred load command of a load list: its kind and up to four string arguments.

#include <string>

class XDFLoadCommand {
public:
    enum Kind { kPackage = 0, kTexture = 1, kSpxData = 2, kFrame = 3, kBone2D = 4, kAnim2D = 5 };

    // Runs the matching content-loader operation with the stored strings; unknown kinds do nothing.
    void perform() const;

    std::string argA; // texture key, texture file or skeleton name
    std::string argB; // animation name
    std::string argC; // frame-name prefix
    std::string argD; // file path or package name
    int kind = -1;
};
