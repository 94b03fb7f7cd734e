// A private folder for the track-file tests, the loaded track emptied before and after each
// case, the status note's texts caught, and the peer programs that check what is written.
#pragma once

#include "common/codepage.h"
#include "common/files.h"
#include "common/text_builder.h"
#include "state/loaded_track.h"
#include "startup/status_note.h"
#include "state/tracks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tarvo::test {

// The status note's texts: while the intro counts as visible, ShowStatus hands them here.
class NoteTexts : public IntroTextSink {
public:
    std::vector<std::string> texts;
    bool Visible() const override { return true; }
    void SetText(const std::string &text) override { texts.push_back(text); }
};

// What a command printed on standard output, and its exit status.
struct Output {
    int status = -1;
    std::string text;
};

inline Output RunCommand(const std::string &command) {
    Output out;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.text.append(buffer, n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

inline bool HaveProgram(const std::string &name) {
    return RunCommand("command -v " + name).status == 0;
}

// The file's bytes as they are on disk.
inline std::string FileBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::filesystem::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The text the builder holds, as its bytes.
inline std::string TakeBuilderBytes() {
    return Utf8ToCp1252(Append(""));
}

// "$" + body + "*" + its checksum and CR LF, the checksum worked out here.
inline std::string NmeaSentence(const std::string &body) {
    unsigned sum = 0;
    for (unsigned char c : body)
        sum ^= c;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return "$" + body + "*" + hex + "\r\n";
}

inline size_t CountOf(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class TrackFilesTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    NoteTexts note;

    void SetUp() override {
        char pattern[] = "/tmp/tarvo-tracks-XXXXXX";
        dir = mkdtemp(pattern);
        BeginLoadedTrack();
        FinishLoadedTrack();
        Append("");
        Append2("");
        BindStatusNote(nullptr, &note, nullptr);
    }
    void TearDown() override {
        BindStatusNote(nullptr, nullptr, nullptr);
        BeginLoadedTrack();
        FinishLoadedTrack();
        Append("");
        Append2("");
        std::filesystem::remove_all(dir);
    }

    std::string Path(const std::string &name) const { return (dir / name).string(); }
    std::string LastNote() const { return note.texts.empty() ? "" : note.texts.back(); }
};

} // namespace tarvo::test
