// Stored passwords of the tracking services, never in the clear in the settings file: sealed
// with a per-user key (XSalsa20-Poly1305) and written as Base64 (RFC 4648) of nonce + sealed
// bytes.
//
// The key is 32 random bytes made on first use and kept by the desktop's Secret Service where
// one runs, else in a key file readable only by the user (mode 0600) under the user's
// configuration folder. Tests inject their own store.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

using PasswordKey = std::array<uint8_t, 32>;

class PasswordKeyStore {
public:
    virtual ~PasswordKeyStore() = default;
    // The stored key, or nothing when none is stored (or the store cannot be reached).
    virtual std::optional<PasswordKey> Load() = 0;
    // Keeps the key; false when it could not be kept.
    virtual bool Save(const PasswordKey &key) = 0;
};

// The key in a file (created with mode 0600, its folder 0700).
class FileKeyStore : public PasswordKeyStore {
public:
    explicit FileKeyStore(std::string path) : path_(std::move(path)) {}
    std::optional<PasswordKey> Load() override;
    bool Save(const PasswordKey &key) override;
    const std::string &Path() const { return path_; }

private:
    std::string path_;
};

// The key in the desktop's Secret Service (libsecret); Load gives nothing when no service
// answers.
class SecretServiceKeyStore : public PasswordKeyStore {
public:
    std::optional<PasswordKey> Load() override;
    bool Save(const PasswordKey &key) override;
    // True when a session bus is there to ask.
    static bool Available();
};

// The store in use; nullptr selects the default at first use: the Secret Service when
// available and answering, else FileKeyStore at $XDG_CONFIG_HOME/tarvo/password.key (or
// ~/.config/tarvo/password.key).
void SetPasswordKeyStore(PasswordKeyStore *store);
PasswordKeyStore &CurrentPasswordKeyStore();

// "" for ""; else the protected text. A key is made and stored when none exists; if none can be
// kept the result is "" (the password is not saved rather than saved in the clear).
std::string ProtectPassword(const std::string &clear);
// The password of a protected text; any other text (a clear password of an older file, one
// sealed under another user's key) is taken as the password itself.
std::string UnprotectPassword(const std::string &stored);

} // namespace tarvo
