// Message boxes answered by the test: each box takes the next of `answers`, then `answer`; the
// prompts, titles and buttons asked are kept. Input boxes and file and font dialogs cancel.
#pragma once

#include "platform/toolkit/dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {

struct ScriptedDialogs : DialogProvider {
    int answer = ResultCancel;
    std::deque<int> answers;
    std::vector<std::string> prompts, titles;
    int buttons = -1; // of the last box

    int MsgBox(QWidget *, const std::string &prompt, int b, const std::string &title) override {
        prompts.push_back(prompt);
        titles.push_back(title);
        buttons = b;
        if (answers.empty())
            return answer;
        const int next = answers.front();
        answers.pop_front();
        return next;
    }
    std::optional<std::string> InputBox(QWidget *, const std::string &, const std::string &,
                                        const std::string &) override {
        return std::nullopt;
    }
    FileDialogResult FileDialog(const FileDialogRequest &) override { return {}; }
    std::optional<FontChoice> FontDialog(QWidget *, const FontChoice &) override {
        return std::nullopt;
    }
};

} // namespace tarvo::test
