#pragma once
// A column of a record table: its name and SQL type ("text" values are written as quoted literals).

#include "plat/Ref.h"

#include <string>

class ValueAndName : public plat::Ref {
public:
    static ValueAndName* create(const std::string& name, const std::string& type);

    const std::string& getName() const { return name; }
    const std::string& getType() const { return type; }
    bool isText() const { return type == "text"; }

private:
    friend struct plat::Creation;
    ValueAndName() = default;
    bool init(const std::string& name, const std::string& type);
    std::string name;
    std::string type;
};
