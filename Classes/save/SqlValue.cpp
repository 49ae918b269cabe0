#include "save/SqlValue.h"

#include <cstdio>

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
