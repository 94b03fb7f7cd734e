// A loader's or a long operation's guard flag, set for the length of a call and cleared however
// the call ends (a return or an exception), so a later call is never refused by a stale flag.
#pragma once

namespace tarvo {

class BusyFlag {
public:
    explicit BusyFlag(bool &flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;

private:
    bool &flag_;
};

} // namespace tarvo
