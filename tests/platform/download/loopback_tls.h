// HTTPS for download tests: certificates made at test time with the openssl tool, and a server
// on 127.0.0.1 (openssl s_server in its HTTP mode) that answers each path with a scripted raw
// response.
#pragma once

#include "tests/world/loopback_http.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

extern char **environ;

namespace tarvo::testing {

// A test CA and three server certificates: "good" for IP 127.0.0.1 signed by the CA,
// "other" signed by the CA for another host name, "self" for 127.0.0.1 but self-signed.
class TestCertificates {
public:
    explicit TestCertificates(const std::filesystem::path &folder) : folder_(folder) {
        std::filesystem::create_directories(folder);
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string leaf = "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n"
                                 "extendedKeyUsage=serverAuth\nsubjectAltName=";
        Write("good.ext", leaf + "IP:127.0.0.1\n");
        Write("other.ext", leaf + "DNS:other.invalid\n");
        const std::string script = "cd '" + folder.string() + "' && " + "openssl req -x509" + ec +
                                   " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Test CA'" +
                                   " -addext basicConstraints=critical,CA:TRUE" +
                                   " -addext keyUsage=critical,keyCertSign,cRLSign && " +
                                   Leaf("good") + " && " + Leaf("other") + " && openssl req -x509" +
                                   ec +
                                   " -keyout self.key -out self.pem -days 2 -subj /CN=127.0.0.1" +
                                   " -addext subjectAltName=IP:127.0.0.1";
        if (std::system(("(" + script + ") >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("openssl cannot make the test certificates");
    }
    std::filesystem::path Ca() const { return folder_ / "ca.pem"; }
    std::filesystem::path Cert(const std::string &name) const { return folder_ / (name + ".pem"); }
    std::filesystem::path Key(const std::string &name) const { return folder_ / (name + ".key"); }

private:
    static std::string Leaf(const std::string &name) {
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        return "openssl req" + ec + " -keyout " + name + ".key -out " + name +
               ".csr -subj /CN=" + name + " && openssl x509 -req -in " + name +
               ".csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -out " + name +
               ".pem -extfile " + name + ".ext";
    }
    void Write(const std::string &name, const std::string &text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::filesystem::path folder_;
};

class LoopbackHttps {
public:
    // Serves the files of folder (created) with the certificate and key.
    LoopbackHttps(const std::filesystem::path &folder, const std::filesystem::path &cert,
                  const std::filesystem::path &key)
        : folder_(folder) {
        BypassProxyForLoopback();
        std::filesystem::create_directories(folder);
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string certText = cert.string(), keyText = key.string();
        const char *argv[] = {"openssl", "s_server",       "-HTTP", "-accept",       "127.0.0.1:0",
                              "-cert",   certText.c_str(), "-key",  keyText.c_str(), nullptr};
        const int rc =
            posix_spawnp(&pid_, "openssl", &actions, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = out[0];
        if (rc != 0)
            throw std::runtime_error("openssl s_server does not start");
        // "ACCEPT 127.0.0.1:port" once it listens.
        std::string text;
        char c;
        while (text.find("ACCEPT") == std::string::npos || text.back() != '\n') {
            if (::read(output_, &c, 1) != 1)
                throw std::runtime_error("openssl s_server ended");
            text += c;
        }
        text.pop_back();
        port_ = std::stoi(text.substr(text.rfind(':') + 1));
    }
    ~LoopbackHttps() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        ::close(output_);
    }
    LoopbackHttps(const LoopbackHttps &) = delete;
    LoopbackHttps &operator=(const LoopbackHttps &) = delete;

    // path is "/" and a plain file name. The server answers one connection at a time, so the
    // client is told not to keep it.
    void Serve(const std::string &path, const Reply &reply) {
        std::ofstream(folder_ / path.substr(1), std::ios::binary)
            << reply.head << "\r\nConnection: close\r\n\r\n"
            << reply.body;
    }
    std::string Url(const std::string &path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
};

// The servers of the HTTPS cases: one with a certificate of the test CA for 127.0.0.1, one with
// the CA's certificate for another name, one self-signed; under a folder removed with them.
struct TlsServers {
    explicit TlsServers(const std::filesystem::path &folder)
        : root(folder), certificates(folder / "certs"),
          good(folder / "good", certificates.Cert("good"), certificates.Key("good")),
          otherHost(folder / "other", certificates.Cert("other"), certificates.Key("other")),
          selfSigned(folder / "self", certificates.Cert("self"), certificates.Key("self")) {}
    ~TlsServers() { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    TestCertificates certificates;
    LoopbackHttps good, otherHost, selfSigned;
};

} // namespace tarvo::testing
