#include "common/library_binder.h"

#include <dlfcn.h>

#include <filesystem>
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

} // namespace tarvo
