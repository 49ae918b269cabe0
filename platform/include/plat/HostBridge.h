#pragma once
// The bridge to the host application: the host registers the static methods it offers under a name and a
// JNI-style signature ("()Z" answers a bool, "()I" an int, "()V" nothing); the game calls them by name and
// signature. A call that finds no method with that name and signature is skipped with one log line.

#include <functional>
#include <map>
#include <string>
#include <type_traits>

namespace plat {

class HostBridge {
public:
    static HostBridge& getInstance();

    // Registers (or replaces) a method; the callable's result must fit the signature's return letter.
    // A malformed signature or one that does not fit is refused with a log line.
    template <class F>
    bool registerMethod(const std::string& name, const std::string& signature, F&& method) {
        using Result = std::invoke_result_t<F&>;
        Method entry;
        if constexpr (std::is_void_v<Result>) {
            entry.result = 'V';
            entry.onVoid = std::forward<F>(method);
        } else if constexpr (std::is_same_v<Result, bool>) {
            entry.result = 'Z';
            entry.onBool = std::forward<F>(method);
        } else {
            static_assert(std::is_integral_v<Result>, "host methods answer nothing, a bool or an int");
            entry.result = 'I';
            entry.onInt = std::forward<F>(method);
        }
        return add(name, signature, std::move(entry));
    }
    void unregisterMethod(const std::string& name);
    void clear();
    bool hasMethod(const std::string& name, const std::string& signature) const;

    // Each call returns the method's answer, or the fallback (false for a void call) when it was skipped.
    bool callStaticBoolMethod(const std::string& name, const std::string& signature, bool fallback = false);
    int callStaticIntMethod(const std::string& name, const std::string& signature, int fallback = 0);
    bool callStaticVoidMethod(const std::string& name, const std::string& signature);

private:
    struct Method {
        char result = 'V';
        std::function<void()> onVoid;
        std::function<bool()> onBool;
        std::function<int()> onInt;
        std::string signature;
    };

    bool add(const std::string& name, const std::string& signature, Method method);
    // The method under `name` if it has exactly `signature` and answers `result`; else null, logged.
    const Method* lookUp(const std::string& name, const std::string& signature, char result) const;

    std::map<std::string, Method> methods_;
};

} // namespace plat
