#pragma once
// One cell of a record-table row: its SQL type and the text form of its value.

#include "plat/Ref.h"

#include <optional>
#include <string>

class SqlValue : public plat::Ref {
public:
    static SqlValue* create(const std::string& type, const std::string& value);
    // Type "integer", the value printed with "%d".
    static SqlValue* create(int value);

    const std::string& getType() const { return type; }
    const std::string& getValue() const { return value; }

    // The whole text read as a decimal int; nothing when it is not one or does not fit (no silent wrapping).
    static std::optional<int> readInt(const char* text);

private:
    friend struct plat::Creation;
    SqlValue() = default;
    bool init(const std::string& type, const std::string& value);
    std::string type;
    std::string value;
};
