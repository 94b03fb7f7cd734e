#include "startup/password_store.h"

#include <libsecret/secret.h>
#include <sodium.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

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

std::string ToBase64(const unsigned char *bytes, size_t length) {
    std::string text(sodium_base64_encoded_len(length, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, length, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminating NUL
    return text;
}

std::optional<std::vector<unsigned char>> FromBase64(const std::string &text) {
    std::vector<unsigned char> bytes(text.size());
    size_t length = 0;
    const char *end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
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

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::optional<PasswordKey> FileKeyStore::Load() {
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[128];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    std::string text(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return KeyFromBase64(text);
}

bool FileKeyStore::Save(const PasswordKey &key) {
    std::error_code ec;
    std::filesystem::path file(path_);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        ::chmod(file.parent_path().c_str(), 0700);
    }
    // Written to a private temporary file and renamed, so the key is never readable by others,
    // not even for a moment, and a crash leaves the old key.
    std::string temporary = path_ + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    std::string text = ToBase64(key.data(), key.size()) + "\n";
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), path_.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool SecretServiceKeyStore::Available() {
    const char *bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && *bus;
}

std::optional<PasswordKey> SecretServiceKeyStore::Load() {
    if (!Available())
        return std::nullopt;
    GError *error = nullptr;
    gchar *text =
        secret_password_lookup_sync(KeySchema(), nullptr, &error, "purpose", KeyPurpose, nullptr);
    if (error)
        g_error_free(error);
    if (!text)
        return std::nullopt;
    auto key = KeyFromBase64(text);
    secret_password_free(text);
    return key;
}

bool SecretServiceKeyStore::Save(const PasswordKey &key) {
    if (!Available())
        return false;
    GError *error = nullptr;
    std::string text = ToBase64(key.data(), key.size());
    gboolean ok = secret_password_store_sync(KeySchema(), SECRET_COLLECTION_DEFAULT,
                                             "Tarvo settings password key", text.c_str(), nullptr,
                                             &error, "purpose", KeyPurpose, nullptr);
    sodium_memzero(text.data(), text.size());
    if (error) {
        g_error_free(error);
        return false;
    }
    return ok;
}

void SetPasswordKeyStore(PasswordKeyStore *store) {
    selected = store;
}

PasswordKeyStore &CurrentPasswordKeyStore() {
    if (selected)
        return *selected;
    static SecretServiceKeyStore secretService;
    static FileKeyStore file(DefaultKeyPath());
    // The Secret Service when it answers with a key or keeps a new one; else the key file.
    static PasswordKeyStore *chosen = []() -> PasswordKeyStore * {
        if (!SecretServiceKeyStore::Available())
            return &file;
        if (secretService.Load())
            return &secretService;
        if (file.Load())
            return &file;
        return &secretService;
    }();
    return *chosen;
}

std::string ProtectPassword(const std::string &clear) {
    if (clear.empty() || !SodiumReady())
        return "";
    PasswordKeyStore &store = CurrentPasswordKeyStore();
    std::optional<PasswordKey> key = store.Load();
    if (!key) {
        PasswordKey fresh;
        randombytes_buf(fresh.data(), fresh.size());
        bool kept = store.Save(fresh);
        if (!kept && &store != selected) {
            // No Secret Service to keep it: fall back to the key file.
            static FileKeyStore file(DefaultKeyPath());
            kept = file.Save(fresh);
            if (kept)
                SetPasswordKeyStore(&file);
        }
        if (!kept)
            return "";
        key = fresh;
    }
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      clear.size());
    unsigned char *nonce = sealed.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(clear.data()), clear.size(),
                          nonce, key->data());
    sodium_memzero(key->data(), key->size());
    return ToBase64(sealed.data(), sealed.size());
}

std::string UnprotectPassword(const std::string &stored) {
    if (stored.empty() || !SodiumReady())
        return stored;
    auto bytes = FromBase64(stored);
    if (!bytes || bytes->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return stored;
    std::optional<PasswordKey> key = CurrentPasswordKeyStore().Load();
    if (!key)
        return stored;
    size_t sealedLength = bytes->size() - crypto_secretbox_NONCEBYTES;
    std::string clear(sealedLength - crypto_secretbox_MACBYTES, '\0');
    int failed = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(clear.data()),
                                            bytes->data() + crypto_secretbox_NONCEBYTES,
                                            sealedLength, bytes->data(), key->data());
    sodium_memzero(key->data(), key->size());
    return failed ? stored : clear;
}

} // namespace tarvo
