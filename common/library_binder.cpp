#include "common/library_binder.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "common/errors.h"

namespace tarvo {

namespace {

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

} // namespace

std::string SharedLibrary::FullPath() const {
    std::filesystem::path path(path_);
    return path.is_absolute() ? path.string()
                              : (ExecutableFolder() / path).lexically_normal().string();
}

void *SharedLibrary::Symbol(const char *name) {
    if (!handle_) {
        handle_ = dlopen(FullPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            throw Error(53, std::string("File not found: ") + path_);
    }
    void *symbol = dlsym(handle_, name);
    if (!symbol)
        throw Error(453, std::string("Can't find DLL entry point ") + name + " in " + path_);
    return symbol;
}

void *OpenSystemLibrary(const std::string &file, const std::string &what, std::string &error) {
    void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        error = what + " cannot be loaded" + (why ? std::string(": ") + why : std::string());
    }
    return handle;
}

void FindSystemEntry(void *handle, const char *name, void *&slot, const std::string &what,
                     std::string &error) {
    slot = dlsym(handle, name);
    if (!slot && error.empty())
        error = what + " lacks " + name;
}

void *ModuleEntry(const std::string &path, const char *name, std::string *error) {
    struct Loaded {
        void *handle = nullptr;
        std::string error;
    };
    static std::mutex guard;
    static std::map<std::string, Loaded> modules;
    const std::string full = SharedLibrary(path.c_str()).FullPath();
    std::lock_guard<std::mutex> lock(guard);
    auto [at, fresh] = modules.try_emplace(full);
    Loaded &m = at->second;
    if (fresh) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(full, ec))
            m.error = "File not found: " + full;
        else if (!(m.handle = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL))) {
            const char *why = dlerror();
            m.error = full + " cannot be loaded" + (why ? std::string(": ") + why : std::string());
        }
    }
    void *entry = m.handle ? dlsym(m.handle, name) : nullptr;
    if (error)
        *error = !m.handle ? m.error
                 : entry   ? std::string()
                           : full + " lacks " + name;
    return entry;
}

} // namespace tarvo
