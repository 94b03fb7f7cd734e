// A current GL context on the test run's X server, a scratch Textures folder, and tile read-back
// for the texture tests.
#pragma once

#include "common/computation_library.h"
#include "computation/gl_context.h"
#include "startup/settings_pending.h"
#include "startup/startup.h"
#include "tests/computation/library_link.h"
#include "texture_fixtures.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::test {

// One connection for the whole test program: when its last client leaves, the X server resets,
// and a connection asked for meanwhile is refused.
inline Display *TestDisplay() {
    static Display *display = XOpenDisplay(nullptr);
    return display;
}

class TextureGlTest : public testing::Test {
protected:
    void SetUp() override {
        display_ = TestDisplay();
        ASSERT_NE(display_, nullptr) << "no X server";
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 32, 32, 0, 0, 0);
        XMapWindow(display_, window_);
        XSync(display_, False);
        dc_ = GLDeviceContext{display_, window_, 0, 0, 0, nullptr};
        ASSERT_NE(InitGL(&dc_, nullptr, 0), nullptr);
        LinkComputationLibrary();
        folder_ = std::filesystem::temp_directory_path() /
                  ("tarvo_textures_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        savedFolder_ = TexturesFolder;
        TexturesFolder = folder_.string() + "/";
        TileTextures = 4;
        EarthTexture = "";
    }
    void TearDown() override {
        TexturesFolder = savedFolder_;
        TileTextures = 4;
        EarthTexture = "";
        std::filesystem::remove_all(folder_);
        CleanupGL();
        if (display_) {
            if (dc_.drawable && dc_.drawable != window_)
                XDestroyWindow(display_, dc_.drawable);
            XDestroyWindow(display_, window_);
            XSync(display_, False);
        }
    }

    // Copies a fixture into the scratch Textures folder under the given name.
    void Put(const std::string &fixture, const std::string &name) {
        std::filesystem::copy_file(TextureFixture(fixture), folder_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void PutBytes(const std::string &name, const std::vector<uint8_t> &bytes) {
        FILE *f = std::fopen((folder_ / name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void Remove(const std::string &name) { std::filesystem::remove(folder_ / name); }

    static int Level0(uint32_t texture, GLenum what) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &value);
        return value;
    }
    // The texels of level 0 as RGBA, rows from the first.
    static std::vector<uint8_t> ReadBack(uint32_t texture) {
        const int w = Level0(texture, GL_TEXTURE_WIDTH), h = Level0(texture, GL_TEXTURE_HEIGHT);
        std::vector<uint8_t> texels(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }

    Display *display_ = nullptr;
    Window window_ = 0;
    GLDeviceContext dc_{};
    std::filesystem::path folder_;
    std::string savedFolder_;
};

} // namespace tarvo::test
