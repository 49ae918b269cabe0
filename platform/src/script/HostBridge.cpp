/*
 * Lets callers run host functions by name, each taking no arguments and returning nothing, a bool
 * or an int. Registration checks the signature and stores the method in one map; each call goes
 * through a lookup that must match name, signature and result kind before anything runs. A failed
 * lookup is logged and the caller gets its fallback, or false for a void method.
 */
#include "plat/HostBridge.h"

#include "plat/Log.h"

namespace plat {

HostBridge& HostBridge::getInstance() {
    static HostBridge instance;
    return instance;
}

// Returns false and leaves the map untouched if a check fails, so an earlier method of that name
// stays. For example, "()Z" passes the shape test, while "(I)V" fails it with four characters. A
// valid repeat replaces the earlier entry.
bool HostBridge::add(const std::string& name, const std::string& signature, Method method) {
    // Calls carry no arguments, so only "()" followed by the one return letter can be offered.
    const bool wellFormed = signature.size() == 3 && signature.compare(0, 2, "()") == 0 &&
                            (signature[2] == 'V' || signature[2] == 'Z' || signature[2] == 'I');
    if (!wellFormed) {
        log("HostBridge ~~ cannot register %s: signature \"%s\" is not one of ()V, ()Z, ()I", name.c_str(),
            signature.c_str());
        return false;
    }
    // The letter must also agree with the callable's own kind, because lookUp later picks the
    // callable to run by that kind.
    if (signature[2] != method.result) {
        log("HostBridge ~~ cannot register %s: signature \"%s\" does not fit the method's result",
            name.c_str(), signature.c_str());
        return false;
    }
    method.signature = signature;
    methods_[name] = std::move(method);
    return true;
}

void HostBridge::unregisterMethod(const std::string& name) {
    methods_.erase(name);
}

void HostBridge::clear() {
    methods_.clear();
}

// Unlike lookUp, this logs nothing, so it suits a quiet probe before a call.
bool HostBridge::hasMethod(const std::string& name, const std::string& signature) const {
    const auto found = methods_.find(name);
    return found != methods_.end() && found->second.signature == signature;
}

// The returned pointer leads into the map and holds only until that entry is erased.
const HostBridge::Method* HostBridge::lookUp(const std::string& name, const std::string& signature,
                                             char result) const {
    const auto found = methods_.find(name);
    if (found == methods_.end()) {
        log("HostBridge ~~ the host offers no method %s %s, call skipped", name.c_str(), signature.c_str());
        return nullptr;
    }
    const Method& method = found->second;
    if (method.signature != signature) {
        log("HostBridge ~~ method %s is offered as %s, not %s, call skipped", name.c_str(),
            method.signature.c_str(), signature.c_str());
        return nullptr;
    }
    // Reached when name and signature agree but the wrong call function was used, such as
    // callStaticIntMethod with "()Z".
    if (method.result != result) {
        const char* kind = result == 'Z' ? "bool" : result == 'I' ? "int" : "void";
        log("HostBridge ~~ method %s %s cannot be called as a %s method, call skipped", name.c_str(),
            signature.c_str(), kind);
        return nullptr;
    }
    return &method;
}

bool HostBridge::callStaticBoolMethod(const std::string& name, const std::string& signature, bool fallback) {
    // The method is copied out so that it may change the registry while it runs.
    const Method* method = lookUp(name, signature, 'Z');
    if (!method) return fallback;
    const auto call = method->onBool;
    return call();
}

int HostBridge::callStaticIntMethod(const std::string& name, const std::string& signature, int fallback) {
    const Method* method = lookUp(name, signature, 'I');
    if (!method) return fallback;
    const auto call = method->onInt;
    return call();
}

// The result tells whether the method was run, not how it fared.
bool HostBridge::callStaticVoidMethod(const std::string& name, const std::string& signature) {
    const Method* method = lookUp(name, signature, 'V');
    if (!method) return false;
    const auto call = method->onVoid;
    call();
    return true;
}

} // namespace plat
