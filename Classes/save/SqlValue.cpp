#include "save/SqlValue.h"

#include <cstdio>

SqlValue* SqlValue::create(const std::string& type, const std::string& value) {
    auto* cell = new SqlValue();
    cell->type = type;
    cell->value = value;
    cell->autorelease();
    return cell;
}

SqlValue* SqlValue::create(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return create("integer", text);
}
