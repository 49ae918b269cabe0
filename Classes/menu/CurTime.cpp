/*
 * Splits one clock reading into local calendar fields and turns that date into a day count. The
 * fields hold the last reading, so getCurTime has to run before getDayNumber.
 */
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

int CurTime::getDayNumber() const {
    // Days from the civil date (the proleptic Gregorian calendar), counted from 1970-01-01.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // Counts from 1 March, which puts a leap day last: 1 March gives 0, 1 January (153 * 10 + 2) /
    // 5 = 306.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1970-01-01 gives 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}
