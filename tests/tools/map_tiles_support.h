// Support of the map tests: a scratch Terrain folder, PNG tiles made by Python's PIL, and a
// shell command's output.
#pragma once

#include "startup/startup.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace tarvo::testing {

inline std::string CommandOutput(const std::string &cmd) {
    std::string out;
    if (FILE *p = ::popen(cmd.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// A PNG of width x height in one colour, written by PIL.
inline void MakePng(const std::string &path, int width, int height, int r, int g, int b) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    CommandOutput("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (" +
                  std::to_string(width) + ", " + std::to_string(height) + "), (" +
                  std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) +
                  ")).save('" + path + "', 'PNG')\"");
}

inline std::string FileText(const std::string &path) {
    std::string out;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            out.append(buffer, n);
        std::fclose(f);
    }
    return out;
}

// TerrainFolder pointed at a fresh folder for the test's life.
class ScratchTerrain {
public:
    ScratchTerrain() : saved_(TerrainFolder) {
        char name[] = "/tmp/tarvo-map-XXXXXX";
        root_ = ::mkdtemp(name);
        TerrainFolder = root_ + "/";
    }
    ~ScratchTerrain() {
        TerrainFolder = saved_;
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Path(const std::string &name) const { return root_ + "/" + name; }
    void Write(const std::string &name, const std::string &text) const {
        if (FILE *f = std::fopen(Path(name).c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }

private:
    std::string saved_, root_;
};

} // namespace tarvo::testing
