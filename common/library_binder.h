// Binding of a shared library's exports by name at their first call.
//
//     SharedLibrary tarvoLibrary("Source/libTarvo.so");
//     LibraryFunction<int32_t(const char *)> WMMInit(tarvoLibrary, "WMMInit");
//     WMMInit(path);   // loads the library and finds the entry point on the first call
//
// A library that cannot be loaded raises Error 53 ("File not found: <path>") and an entry point
// that it lacks Error 453 ("Can't find DLL entry point <name> in <path>"), each at the call;
// nothing is remembered of a failure, so a later call tries again.
#pragma once

#include <string>

namespace tarvo {

class SharedLibrary {
public:
    // `path` is relative to the program folder (the folder of the running executable) unless
    // it is absolute.
    constexpr explicit SharedLibrary(const char *path) : path_(path) {}
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    // The address of the export `name`, loading the library first when it is not loaded.
    void *Symbol(const char *name);

    // The file that is loaded.
    std::string FullPath() const;

private:
    const char *path_;
    void *handle_ = nullptr;
};

// A system library opened at its first use instead of being linked, by its file name as the
// dynamic loader finds it; nullptr when it cannot be loaded, with "<what> cannot be loaded: …" in
// error. It stays loaded.
void *OpenSystemLibrary(const std::string &file, const std::string &what, std::string &error);
// The entry `name` of such a library into slot; when it lacks it, slot stays null and error (if
// still empty) says "<what> lacks <name>".
void FindSystemEntry(void *handle, const char *name, void *&slot, const std::string &what,
                     std::string &error);
template <class Function>
void FindSystemEntry(void *handle, const char *name, Function *&slot, const std::string &what,
                     std::string &error) {
    void *found = nullptr;
    FindSystemEntry(handle, name, found, what, error);
    slot = reinterpret_cast<Function *>(found);
}

// A table of such entries with why it is not usable (empty when every entry was found).
template <class Entries> struct SystemEntries {
    Entries entries;
    std::string error;

    // The table, or nullptr when it is not usable; error gets why (empty when usable).
    const Entries *Usable(std::string *why) const {
        if (why)
            *why = error;
        return error.empty() ? &entries : nullptr;
    }
};

// The entry `name` of one of the program's own modules (`path` as SharedLibrary takes it), the
// module loaded at the first call for that path and kept loaded; nullptr when it does not load
// or lacks the entry, with why in error. A module that did not load is not tried again.
void *ModuleEntry(const std::string &path, const char *name, std::string *error = nullptr);

template <class Signature> class LibraryFunction;

template <class Result, class... Args> class LibraryFunction<Result(Args...)> {
public:
    constexpr LibraryFunction(SharedLibrary &library, const char *name)
        : library_(&library), name_(name) {}

    Result operator()(Args... args) {
        if (!function_)
            function_ = reinterpret_cast<Result (*)(Args...)>(library_->Symbol(name_));
        return function_(args...);
    }
    // Finds the entry point now; false (and nothing remembered) when it cannot.
    bool Bind() noexcept {
        try {
            if (!function_)
                function_ = reinterpret_cast<Result (*)(Args...)>(library_->Symbol(name_));
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    SharedLibrary *library_;
    const char *name_;
    Result (*function_)(Args...) = nullptr;
};

} // namespace tarvo
