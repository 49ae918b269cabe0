#pragma once
// The event that a batch of touches belongs to, handed to every touch handler together with the touches.

namespace plat {

class Event {
public:
    enum class Type { TouchesBegan, TouchesMoved, TouchesEnded, TouchesCancelled };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }

private:
    Type type_;
};

} // namespace plat
