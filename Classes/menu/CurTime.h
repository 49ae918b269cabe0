#pragma once
// The local date and time last read from the clock, kept by one process-wide instance.

#include "plat/Node.h"

class CurTime : public plat::Node {
public:
    static CurTime* instance();

    // Reads the local calendar time (four-digit year, month from 1) and logs the six values.
    void getCurTime();
    // From now on getCurTime reads this moment (seconds since the epoch) instead of the clock, so that a
    // replayed run reads what the recorded one read.
    static void setFixedNow(long long secondsSinceEpoch);

    int getYear() const { return year; }
    int getMonth() const { return month; }
    int getDay() const { return day; }
    int getHour() const { return hour; }
    int getMinute() const { return minute; }
    int getSecond() const { return second; }
    // The local date last read as a count of days since 1970-01-01, so that "the next day" is one more.
    int getDayNumber() const;

protected:
    CurTime() = default;
    friend struct plat::Creation;

private:
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
