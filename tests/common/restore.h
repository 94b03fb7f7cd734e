// Puts program-wide variables back as they were when it was made, as it goes: a fixture that
// changes them names them in a member, and the next test finds them as this one did.
#pragma once

#include <functional>
#include <vector>

namespace tarvo::test {

class Restore {
public:
    template <class... T> explicit Restore(T &...variables) { (Keep(variables), ...); }
    ~Restore() {
        for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo)
            (*undo)();
    }
    Restore(const Restore &) = delete;
    Restore &operator=(const Restore &) = delete;

    // One more variable, kept from now on.
    template <class T> void Keep(T &variable) {
        undo_.push_back([&variable, saved = variable] { variable = saved; });
    }

private:
    std::vector<std::function<void()>> undo_;
};

} // namespace tarvo::test
