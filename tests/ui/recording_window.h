// A registered window that records its Activate calls: its name, then the tab, " url" and
// " add" when given.
#pragma once

#include "ui/main/windows.h"

#include <string>
#include <vector>

namespace tarvo::test {

class RecordingWindow : public PanelForm {
public:
    RecordingWindow(std::vector<std::string> &log, std::string name)
        : PanelForm(nullptr), log_(log), name_(std::move(name)) {}
    void Activate(const ActivateArgs &a) override {
        log_.push_back(name_ + (a.tab.empty() ? "" : " " + a.tab) + (a.useUrl ? " url" : "") +
                       (a.add ? " add" : ""));
    }

private:
    std::vector<std::string> &log_;
    std::string name_;
};

} // namespace tarvo::test
