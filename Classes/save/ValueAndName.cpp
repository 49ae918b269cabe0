#include "save/ValueAndName.h"

ValueAndName* ValueAndName::create(const std::string& name, const std::string& type) {
    auto* column = new ValueAndName();
    column->name = name;
    column->type = type;
    column->autorelease();
    return column;
}
