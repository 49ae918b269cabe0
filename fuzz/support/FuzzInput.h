#pragma once
// What every fuzz target does around one input: the platform log is kept quiet, and the autorelease pool is
// drained afterwards, as at the end of a frame, so that objects handed to it do not pile up across millions
// of runs.

#include "plat/Log.h"
#include "plat/Ref.h"

template <class Body> int fuzzOneInput(Body&& body) {
    static const bool quiet = (plat::setLogToStderr(false), true);
    (void)quiet;
    body();
    plat::AutoreleasePool::getInstance().drain();
    return 0;
}
