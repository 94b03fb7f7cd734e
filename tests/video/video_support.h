// Support for the recorder's tests: the files are judged by FFmpeg's own tools (ffprobe for the
// stream, ffmpeg for decoding), a temporary Videos folder, and a status note that keeps its text.
#pragma once

#include "platform/screen/screen_grab.h"
#include "startup/status_note.h"
#include "tests/ui/fake_note_host.h"
#include "video/frame_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvo::test {

inline std::string Quoted(const std::string &path) {
    std::string q = "'";
    for (char c : path)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The command's standard output (standard error joined when asked).
inline std::string RunOutput(const std::string &command, bool withErrors = false) {
    std::string out;
    FILE *p = popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (!p)
        return out;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    return out;
}

struct Probe {
    std::string codec;
    int width = 0, height = 0;
    std::string rate; // "30/1"
    int frames = -1;  // frames the stream header counts
};

inline Probe ProbeVideo(const std::string &path) {
    const std::string out =
        RunOutput("ffprobe -v error -select_streams v:0 -show_entries "
                  "stream=codec_name,width,height,r_frame_rate,nb_frames -of default=nw=1 " +
                  Quoted(path));
    Probe p;
    size_t at = 0;
    while (at < out.size()) {
        const size_t end = out.find('\n', at);
        const std::string line =
            out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? out.size() : end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "codec_name")
            p.codec = value;
        else if (key == "width")
            p.width = std::atoi(value.c_str());
        else if (key == "height")
            p.height = std::atoi(value.c_str());
        else if (key == "r_frame_rate")
            p.rate = value;
        else if (key == "nb_frames")
            p.frames = std::atoi(value.c_str());
    }
    return p;
}

// What a full decode of the file complains about; "" for a sound file.
inline std::string DecodeErrors(const std::string &path) {
    return RunOutput("ffmpeg -nostdin -v error -i " + Quoted(path) + " -f null -", true);
}

// Every frame decoded to 24-bit blue, green, red, rows top down, no padding; errors gets what
// the decoder complained about ("" for a sound file).
inline std::vector<std::vector<uint8_t>> DecodeFrames(const std::string &path, int width,
                                                      int height, std::string *errors = nullptr) {
    const std::string rawPath = path + ".raw";
    const std::string complaints = RunOutput("ffmpeg -nostdin -v error -y -i " + Quoted(path) +
                                                 " -f rawvideo -pix_fmt bgr24 " + Quoted(rawPath),
                                             true);
    if (errors)
        *errors = complaints;
    std::ifstream file(rawPath, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(file)), {});
    std::error_code ec;
    std::filesystem::remove(rawPath, ec);
    const size_t size = size_t(width) * size_t(height) * 3;
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; size && at + size <= raw.size(); at += size)
        frames.emplace_back(raw.begin() + long(at), raw.begin() + long(at + size));
    return frames;
}

// The frame's pixels top down without row padding, as DecodeFrames gives them.
inline std::vector<uint8_t> FramePixels(const VideoFrame &f) {
    std::vector<uint8_t> out;
    for (int y = 0; y < f.Height(); ++y)
        out.insert(out.end(), f.Row(y), f.Row(y) + size_t(f.Width()) * 3);
    return out;
}

// Peak signal-to-noise ratio in dB of two pictures of the same layout (99 when equal).
inline double Psnr(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    if (a.size() != b.size() || a.empty())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    if (sum == 0)
        return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / double(a.size())));
}

// A folder of the test's own, removed at the end.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/tarvo-video-XXXXXX";
        path_ = mkdtemp(name) ? std::string(name) + "/" : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    const std::string &Path() const { return path_; }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

// Binds a note for one test; stopAfter makes the user close it after so many deliveries of
// input (-1: never).
class BoundNote {
public:
    BoundNote() {
        host.onInput = [this] {
            if (stopAfter >= 0 && stopAfter-- == 0)
                note.Active = false;
        };
        BindStatusNote(&note, nullptr, &host);
    }
    ~BoundNote() { BindStatusNote(nullptr, nullptr, nullptr); }
    FakeNote note;
    FakeHost host;
    int stopAfter = -1;
};

} // namespace tarvo::test
