/*
 * Copies a column's name and SQL type into an autoreleased object, checking neither.
 */
#include "save/ValueAndName.h"

ValueAndName* ValueAndName::create(const std::string& name, const std::string& type) {
    return plat::makeAutoreleased<ValueAndName>(name, type);
}

bool ValueAndName::init(const std::string& name_, const std::string& type_) {
    name = name_;
    type = type_;
    return true;
}
