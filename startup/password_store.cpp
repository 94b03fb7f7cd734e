#include "startup/password_store.h"

#include "common/library_binder.h"
#include "startup/status_note.h"

// For the types and constants only: both libraries are opened at their first use.
#include <libsecret/secret.h>
#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

// libsodium and libsecret (with the GLib calls its interface needs) are opened by the first
// password or key that needs them: linked, they and the libraries they bring cost every start.
#define TARVO_SODIUM_ENTRIES(X)                                                                    \
    X(sodium_init)                                                                                 \
    X(sodium_base64_encoded_len)                                                                   \
    X(sodium_bin2base64)                                                                           \
    X(sodium_base642bin)                                                                           \
    X(randombytes_buf)                                                                             \
    X(crypto_secretbox_easy)                                                                       \
    X(crypto_secretbox_open_easy)

#define TARVO_SECRET_ENTRIES(X)                                                                    \
    X(secret_password_lookup_sync)                                                                 \
    X(secret_password_store_sync)                                                                  \
    X(secret_password_free)                                                                        \
    X(g_error_free)                                                                                \
    X(g_io_error_quark)                                                                            \
    X(g_dbus_error_quark)

#define TARVO_ENTRY_POINTER(entry) decltype(&::entry) entry = nullptr;
struct SodiumLibrary {
    TARVO_SODIUM_ENTRIES(TARVO_ENTRY_POINTER)
};
struct SecretLibrary {
    TARVO_SECRET_ENTRIES(TARVO_ENTRY_POINTER)
};
#undef TARVO_ENTRY_POINTER

#define TARVO_ENTRY_FIND(entry) FindSystemEntry(handle, #entry, o.entries.entry, what, o.error);

// libsodium, opened and started at the first call; nullptr when it cannot be.
const SodiumLibrary *Sodium() {
    static const SystemEntries<SodiumLibrary> opened = [] {
        SystemEntries<SodiumLibrary> o;
        const std::string what = "the encryption library libsodium.so.23";
        void *handle = OpenSystemLibrary("libsodium.so.23", what, o.error);
        if (!handle)
            return o;
        TARVO_SODIUM_ENTRIES(TARVO_ENTRY_FIND)
        if (o.error.empty() && o.entries.sodium_init() < 0)
            o.error = "the encryption library could not start";
        return o;
    }();
    return opened.Usable(nullptr);
}

// libsecret, opened at the first call; nullptr when it cannot be.
const SecretLibrary *Secret() {
    static const SystemEntries<SecretLibrary> opened = [] {
        SystemEntries<SecretLibrary> o;
        const std::string what = "the Secret Service library libsecret-1.so.0";
        void *handle = OpenSystemLibrary("libsecret-1.so.0", what, o.error);
        if (handle) {
            TARVO_SECRET_ENTRIES(TARVO_ENTRY_FIND)
        }
        return o;
    }();
    return opened.Usable(nullptr);
}

#undef TARVO_ENTRY_FIND

// Key and password bytes leave no copy behind (what sodium_memzero does, without needing the
// library for it).
void Wipe(void *bytes, size_t length) { explicit_bzero(bytes, length); }

PasswordKeyStore *selected = nullptr;

const SecretSchema *KeySchema() {
    static const SecretSchema schema = {
        "org.tarvo.SettingsKey",
        SECRET_SCHEMA_NONE,
        {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

constexpr const char *KeyPurpose = "settings-password-key";

// "" when libsodium cannot be loaded.
std::string ToBase64(const unsigned char *bytes, size_t length) {
    const SodiumLibrary *sodium = Sodium();
    if (!sodium)
        return "";
    std::string text(sodium->sodium_base64_encoded_len(length, sodium_base64_VARIANT_ORIGINAL),
                     '\0');
    sodium->sodium_bin2base64(text.data(), text.size(), bytes, length,
                              sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminating NUL
    return text;
}

// nullopt when libsodium cannot be loaded as well.
std::optional<std::vector<unsigned char>> FromBase64(const std::string &text) {
    const SodiumLibrary *sodium = Sodium();
    if (!sodium)
        return std::nullopt;
    std::vector<unsigned char> bytes(text.size());
    size_t length = 0;
    const char *end = nullptr;
    if (sodium->sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr,
                                  &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::optional<PasswordKey> KeyFromBase64(const std::string &text) {
    auto bytes = FromBase64(text);
    if (!bytes || bytes->size() != PasswordKey().size())
        return std::nullopt;
    PasswordKey key;
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
}

std::string DefaultKeyPath() {
    const char *config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && *config)
        folder = config;
    else if (const char *home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.config";
    else
        folder = ".";
    return folder + "/tarvo/password.key";
}

bool SodiumReady() { return Sodium() != nullptr; }

KeyLookup FromText(const std::string &text) {
    auto key = KeyFromBase64(text);
    if (!key)
        return {KeyState::Unreadable, {}};
    return {KeyState::Found, *key};
}

// No entry at the path: missing, unless a folder on the way is a link that leads nowhere (a
// volume that is not mounted).
KeyState Absent(const std::string &path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    struct stat s {};
    if (!parent.empty() && ::lstat(parent.c_str(), &s) == 0 && S_ISLNK(s.st_mode) &&
        ::stat(parent.c_str(), &s) != 0)
        return KeyState::Unreadable;
    return KeyState::Missing;
}

// Links the finished temporary file to the key's path, failing when an entry is there.
bool LinkWithoutReplacing(const std::string &temporary, const std::string &path) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link fails on an existing entry too.
    if (::link(temporary.c_str(), path.c_str()) != 0)
        return false;
    ::unlink(temporary.c_str());
    return true;
}

// A Secret Service error that means no service is there to ask (rather than one that cannot
// give the entry).
bool NoServiceError(const SecretLibrary &secret, const GError *error) {
    if (error->domain == secret.g_io_error_quark())
        return error->code != G_IO_ERROR_TIMED_OUT;
    if (error->domain != secret.g_dbus_error_quark())
        return false;
    switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_NO_SERVER:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_FAILED:
        return true;
    default:
        return false;
    }
}

bool unreadableReported = false;

// The store's key; the note once per session when the stored key cannot be read.
KeyLookup Lookup(PasswordKeyStore &store) {
    KeyLookup k = store.Load();
    if (k.state == KeyState::Unreadable && !unreadableReported) {
        unreadableReported = true;
        ShowStatus(UnreadableKeyNote, 5000, 0, -1);
    }
    return k;
}

// The key file taken when the Secret Service cannot keep a new key.
PasswordKeyStore *fallback = nullptr;

FileKeyStore &DefaultFile() {
    static FileKeyStore file(DefaultKeyPath());
    return file;
}

std::optional<std::vector<unsigned char>> SealedBytes(const std::string &stored) {
    auto bytes = FromBase64(stored);
    if (!bytes || bytes->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    return bytes;
}

} // namespace

const char *const UnreadableKeyNote =
    "The password key could not be read: passwords are kept as stored";

KeyLookup FileKeyStore::Load() {
    struct stat s {};
    if (::lstat(path_.c_str(), &s) != 0)
        return {errno == ENOENT ? Absent(path_) : KeyState::Unreadable, {}};
    // Followed through a link; a link that leads nowhere or anything but a file is unreadable.
    if (::stat(path_.c_str(), &s) != 0 || !S_ISREG(s.st_mode))
        return {KeyState::Unreadable, {}};
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {KeyState::Unreadable, {}};
    char buffer[128];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0)
        return {KeyState::Unreadable, {}};
    std::string text(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    KeyLookup k = FromText(text);
    Wipe(text.data(), text.size());
    Wipe(buffer, sizeof buffer);
    return k;
}

bool FileKeyStore::Save(const PasswordKey &key) {
    if (Load().state != KeyState::Missing)
        return false;
    std::error_code ec;
    std::filesystem::path file(path_);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        ::chmod(file.parent_path().c_str(), 0700);
    }
    // Written to a private temporary file and linked in without replacing anything, so the key
    // is never readable by others, not even for a moment, and a crash leaves no half key.
    std::string temporary = path_ + ".tmp";
    ::unlink(temporary.c_str());
    std::string text = ToBase64(key.data(), key.size());
    if (text.empty())
        return false;
    text += "\n";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    Wipe(text.data(), text.size());
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (!ok || !LinkWithoutReplacing(temporary, path_)) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool SecretServiceKeyStore::Available() {
    const char *bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && *bus;
}

KeyLookup SecretServiceKeyStore::Load() {
    // Without the library no service can be asked.
    const SecretLibrary *secret = Available() ? Secret() : nullptr;
    if (!secret)
        return {KeyState::NoService, {}};
    GError *error = nullptr;
    gchar *text = secret->secret_password_lookup_sync(KeySchema(), nullptr, &error, "purpose",
                                                      KeyPurpose, nullptr);
    if (error) {
        const KeyState state =
            NoServiceError(*secret, error) ? KeyState::NoService : KeyState::Unreadable;
        secret->g_error_free(error);
        if (text)
            secret->secret_password_free(text);
        return {state, {}};
    }
    if (!text)
        return {KeyState::Missing, {}};
    KeyLookup k = FromText(text);
    secret->secret_password_free(text);
    return k;
}

bool SecretServiceKeyStore::Save(const PasswordKey &key) {
    // Storing replaces an entry of the same attributes: only where none is stored.
    if (Load().state != KeyState::Missing)
        return false;
    const SecretLibrary *secret = Secret();
    std::string text = ToBase64(key.data(), key.size());
    if (!secret || text.empty())
        return false;
    GError *error = nullptr;
    gboolean ok = secret->secret_password_store_sync(
        KeySchema(), SECRET_COLLECTION_DEFAULT, "Tarvo settings password key", text.c_str(),
        nullptr, &error, "purpose", KeyPurpose, nullptr);
    Wipe(text.data(), text.size());
    if (error) {
        secret->g_error_free(error);
        return false;
    }
    return ok;
}

void SetPasswordKeyStore(PasswordKeyStore *store) {
    selected = store;
    unreadableReported = false;
}

PasswordKeyStore &CurrentPasswordKeyStore() {
    if (selected)
        return *selected;
    if (fallback)
        return *fallback;
    static SecretServiceKeyStore secretService;
    // The Secret Service when it holds a key (or one it cannot give) or holds none while no key
    // file exists either; else the key file.
    static PasswordKeyStore *chosen = []() -> PasswordKeyStore * {
        switch (secretService.Load().state) {
        case KeyState::Found:
        case KeyState::Unreadable:
            return &secretService;
        case KeyState::Missing:
            return DefaultFile().Load().state == KeyState::Missing
                       ? static_cast<PasswordKeyStore *>(&secretService)
                       : &DefaultFile();
        case KeyState::NoService:
            break;
        }
        return &DefaultFile();
    }();
    return *chosen;
}

std::string ProtectPassword(const std::string &clear) {
    const SodiumLibrary *sodium = Sodium();
    if (clear.empty() || !sodium)
        return "";
    PasswordKeyStore &store = CurrentPasswordKeyStore();
    KeyLookup k = Lookup(store);
    if (k.state == KeyState::Unreadable)
        return "";
    if (k.state != KeyState::Found) {
        sodium->randombytes_buf(k.key.data(), k.key.size());
        bool kept = store.Save(k.key);
        if (!kept && &store != selected && &store != &DefaultFile()) {
            // The Secret Service could not keep it: the key file, where none is stored.
            kept = DefaultFile().Save(k.key);
            if (kept)
                fallback = &DefaultFile();
        }
        if (!kept) {
            Wipe(k.key.data(), k.key.size());
            return "";
        }
    }
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      clear.size());
    unsigned char *nonce = sealed.data();
    sodium->randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    sodium->crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                                  reinterpret_cast<const unsigned char *>(clear.data()),
                                  clear.size(), nonce, k.key.data());
    Wipe(k.key.data(), k.key.size());
    return ToBase64(sealed.data(), sealed.size());
}

// Without libsodium a sealed value cannot be told from a clear one: every value is then kept as
// stored and none is shown, as when the key cannot be read.
bool IsSealedForm(const std::string &stored) {
    if (!stored.empty() && !SodiumReady())
        return true;
    return !stored.empty() && SealedBytes(stored).has_value();
}

std::string UnprotectPassword(const std::string &stored) {
    const SodiumLibrary *sodium = Sodium();
    if (stored.empty() || !sodium)
        return "";
    auto bytes = SealedBytes(stored);
    if (!bytes)
        return stored;
    KeyLookup k = Lookup(CurrentPasswordKeyStore());
    if (k.state != KeyState::Found)
        return "";
    size_t sealedLength = bytes->size() - crypto_secretbox_NONCEBYTES;
    std::string clear(sealedLength - crypto_secretbox_MACBYTES, '\0');
    int failed = sodium->crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char *>(clear.data()),
        bytes->data() + crypto_secretbox_NONCEBYTES, sealedLength, bytes->data(), k.key.data());
    Wipe(k.key.data(), k.key.size());
    return failed ? std::string() : clear;
}

std::string StoredPassword::Read(const std::string &stored) {
    asRead_ = stored;
    clearAsRead_ = UnprotectPassword(stored);
    return clearAsRead_;
}

std::string StoredPassword::Write(const std::string &clear) const {
    // Unchanged: a value that did not open stays as it was; one that opened stays while the
    // key still opens it (the file is not rewritten for a new nonce).
    if (clear == clearAsRead_ && IsSealedForm(asRead_) &&
        (clear.empty() || UnprotectPassword(asRead_) == clear))
        return asRead_;
    if (clear.empty())
        return "";
    std::string sealed = ProtectPassword(clear);
    return sealed.empty() ? asRead_ : sealed;
}

} // namespace tarvo
