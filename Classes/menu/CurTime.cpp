#include "menu/CurTime.h"

#include "plat/Log.h"

#include <ctime>
#include <optional>

namespace {
std::optional<std::time_t> fixedNow;
}

CurTime* CurTime::instance() {
    static plat::RefPtr<CurTime> shared(plat::makeAutoreleased<CurTime>());
    return shared.get();
}

void CurTime::getCurTime() {
    const std::time_t now = fixedNow ? *fixedNow : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
    plat::log("CurTime::getCurTime %d-%d-%d %d:%d:%d", year, month, day, hour, minute, second);
}

void CurTime::setFixedNow(long long secondsSinceEpoch) {
    fixedNow = std::time_t(secondsSinceEpoch);
}
