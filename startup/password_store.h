// Stored passwords of the tracking services, sealed with a per-user key (XSalsa20-Poly1305)
// and written as Base64 (RFC 4648) of nonce + sealed bytes; a password is never written to the
// settings file in the clear (a clear one of an older file stays as it was until it can be
// sealed).
//
// The key is 32 random bytes made on first use and kept by the desktop's Secret Service where
// one runs, else in a key file readable only by the user (mode 0600) under the user's
// configuration folder. A key that is stored but cannot be read is never replaced: that session
// keeps every stored value as it was read and shows UnreadableKeyNote once. Tests inject their
// own store.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

using PasswordKey = std::array<uint8_t, 32>;

// What a key store holds.
enum class KeyState {
    Found,      // the key
    Missing,    // nothing stored: a new key may be made and kept
    Unreadable, // something is stored but cannot be read (unreadable, not a regular file, cut
                // short, a dangling link, an error of the Secret Service): it is never replaced
    NoService,  // the store itself is not there (no Secret Service answers)
};
struct KeyLookup {
    KeyState state = KeyState::Missing;
    PasswordKey key{}; // with Found
};

class PasswordKeyStore {
public:
    virtual ~PasswordKeyStore() = default;
    virtual KeyLookup Load() = 0;
    // Keeps a new key where none is stored; false when it could not be kept, and never over
    // an entry that is there.
    virtual bool Save(const PasswordKey &key) = 0;
};

// The key in a file (created with mode 0600, its folder 0700).
class FileKeyStore : public PasswordKeyStore {
public:
    explicit FileKeyStore(std::string path) : path_(std::move(path)) {}
    KeyLookup Load() override;
    bool Save(const PasswordKey &key) override;
    const std::string &Path() const { return path_; }

private:
    std::string path_;
};

// The key in the desktop's Secret Service (libsecret).
class SecretServiceKeyStore : public PasswordKeyStore {
public:
    KeyLookup Load() override;
    bool Save(const PasswordKey &key) override;
    // True when a session bus is there to ask.
    static bool Available();
};

// The store in use; nullptr selects the default at first use: the Secret Service when it
// answers with a key, or with nothing stored while no key file exists; else FileKeyStore at
// $XDG_CONFIG_HOME/tarvo/password.key (or ~/.config/tarvo/password.key).
void SetPasswordKeyStore(PasswordKeyStore *store);
PasswordKeyStore &CurrentPasswordKeyStore();

// The status note shown once when a stored key cannot be read.
extern const char *const UnreadableKeyNote;

// "" for ""; else the sealed text. A key is made and kept only when none is stored; when the
// key cannot be read or none can be kept the result is "" (the password is not stored rather
// than stored in the clear, and the stored key is never replaced).
std::string ProtectPassword(const std::string &clear);
// Whether a stored value has the sealed form (Base64 of at least a nonce and a tag). Without
// libsodium, which is opened at the first password, every value is taken as sealed: none is
// shown and each is kept as stored.
bool IsSealedForm(const std::string &stored);
// The password of a stored value: a sealed value that opens with the key gives its password; a
// sealed value that does not open (another key, no key, a key that cannot be read) gives "" and
// is never taken for a clear password; any other value is a clear password of an older file.
std::string UnprotectPassword(const std::string &stored);

// One stored password from the settings file to the next save.
class StoredPassword {
public:
    // The password in use for the stored value (UnprotectPassword); the value is remembered.
    std::string Read(const std::string &stored);
    // The value to store for the password now in use: the sealed value as read while the
    // password is unchanged (and the key still opens it, when it opened); "" for no password;
    // else the password sealed, or the value as read when nothing can be sealed (the key cannot
    // be read or kept), so that a sealed value is never lost and a new password never stored in
    // the clear.
    std::string Write(const std::string &clear) const;

private:
    std::string asRead_, clearAsRead_;
};

} // namespace tarvo
