/*
 * Builds table cells from text or an int, and strictly parses cell text back to an int.
 */
#include "save/SqlValue.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

SqlValue* SqlValue::create(const std::string& type, const std::string& value) {
    return plat::makeAutoreleased<SqlValue>(type, value);
}

bool SqlValue::init(const std::string& type_, const std::string& value_) {
    type = type_;
    value = value_;
    return true;
}

SqlValue* SqlValue::create(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return create("integer", text);
}

std::optional<int> SqlValue::readInt(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    // strtoll stops at the first character it cannot use: "12a" leaves end on the 'a' and fails.
    // 2147483648 parses whole but exceeds INT_MAX.
    if (errno == ERANGE || end == text || *end != '\0' || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return int(number);
}
