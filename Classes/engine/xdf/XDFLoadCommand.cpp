/*
 * Turns a stored command back into an XDFModule call; each case must read the argument slots that
 * XDFList filled for that kind, with argD holding the path or package name.
 */
#include "engine/xdf/XDFLoadCommand.h"

#include "engine/xdf/XDFModule.h"

void XDFLoadCommand::perform() const {
    switch (kind) {
    case kPackage:
        XDFModule::package(argD);
        break;
    case kTexture:
        XDFModule::ccTexture(argD);
        break;
    case kSpxData:
        XDFModule::spxData(argD, argA);
        break;
    case kFrame:
        XDFModule::ccFrame(argA, argC, argD);
        break;
    case kBone2D:
        XDFModule::bone2D(argA, argD);
        break;
    case kAnim2D:
        XDFModule::anim2D(argA, argB, argD);
        break;
    default:
        break;
    }
}
