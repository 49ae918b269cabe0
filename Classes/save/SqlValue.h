#pragma once
// One cell of a record-table row: its SQL type and the text form of its value.

#include "plat/Ref.h"

#include <string>

class SqlValue : public plat::Ref {
public:
    static SqlValue* create(const std::string& type, const std::string& value);
    // Type "integer", the value printed with "%d".
    static SqlValue* create(int value);

    const std::string& getType() const { return type; }
    const std::string& getValue() const { return value; }

private:
    friend struct plat::Creation;
    SqlValue() = default;
    bool init(const std::string& type, const std::string& value);
    std::string type;
    std::string value;
};
