// The program's download control: copies the resource at one http or https URL into one local
// file, over libcurl's multi interface on the one thread (no thread of its own, no Qt).
//
// Reads are advanced by polling: a synchronous Begin runs the whole read before it returns,
// delivering input through DoEvents at every progress report; an asynchronous Begin returns at
// once and every getter (BytesRead, BytesMax, IsBusy, IsError) advances the read without
// blocking.
//
// Safety rules, none of which can be switched off:
// - Only http and https URLs are read. TLS certificates and host names are verified against the
//   system's CA store (DownloadOptions::CaFile replaces the store for tests, it never disables
//   the check).
// - Redirects are followed up to kMaxRedirects, only to http or https, and never back to plain
//   http once a hop was https. Only a 200 answer is a success; 3xx bodies are never stored.
// - The body goes to a hidden temporary file in the target's folder (file kind) or to memory
//   (byte-array kind) and is moved onto the save path only when it is whole: a failed status,
//   a cut-off, a body beyond the size limit or a cancel leaves no file and an old file as it
//   was. The local name never comes from the server. A body that cannot be placed (a folder
//   that cannot be made, a write or move that fails) ends the read as an error, never as a
//   success without its file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

struct DownloadTransfer; // one running read

// The asynchronous URL reader that the program's downloading users poll. Begin starts a read
// of url into saveFile; with useFile and an empty saveFile the name becomes the URL's text
// after its last "/", and the caller's variable receives it. It returns true when the read
// started (BytesMax -1, BytesRead 0, IsBusy true, IsError false; in synchronous mode the read
// has then already ended, IsError telling the outcome), false when it was refused (IsBusy
// false, IsError true). sizeLimit caps the body in bytes (0: the default of the kind).
class Downloader {
public:
    virtual ~Downloader() = default;
    virtual bool Begin(const std::string &url, std::string &saveFile, bool async = false,
                       bool useFile = false, int64_t sizeLimit = 0) = 0;
    // Stops the read named saveFile; nothing follows, the variables stay as they are (IsBusy
    // stays true until the next Begin). A name with no read running does nothing.
    virtual void Cancel(const std::string &saveFile) = 0;
    virtual int32_t BytesRead() = 0; // from the last progress report that gave a total
    virtual int32_t BytesMax() = 0;  // -1 until a progress report gives a total
    virtual bool IsBusy() = 0;
    virtual bool IsError() = 0; // kept until the next Begin
    // After an error: the address tried and why it failed ("https://host/file: no network (the
    // host name could not be looked up)"); "" otherwise. Kept until the next Begin.
    virtual std::string ErrorText() { return {}; }
};

// "Download error" with what was tried and why, for a status note or the Log; the bare words
// when the reader gives no reason.
std::string DownloadErrorText(Downloader *reader, const std::string &what = "Download error");

struct DownloadOptions {
    // The trust store to verify servers with instead of the system's (tests' own CA).
    std::string CaFile;
    // A read that receives nothing for this long fails; so does a connection not made in time.
    int32_t StallSeconds = 30;
    int32_t ConnectSeconds = 30;
};

class Download : public Downloader {
public:
    static constexpr int kMaxRedirects = 5;
    // Default size limits: a file-kind read goes to disk, a byte-array read is held in memory.
    static constexpr int64_t kFileSizeLimit = int64_t{1} << 30;
    static constexpr int64_t kByteArraySizeLimit = int64_t{64} << 20;

    explicit Download(DownloadOptions options = {});
    ~Download() override;
    Download(const Download &) = delete;
    Download &operator=(const Download &) = delete;

    // Begin called again from an input handler while a synchronous read delivers input is
    // refused with false, leaving the running read and the variables alone.
    bool Begin(const std::string &url, std::string &saveFile, bool async = false,
               bool useFile = false, int64_t sizeLimit = 0) override;
    void Cancel(const std::string &saveFile) override;
    int32_t BytesRead() override;
    int32_t BytesMax() override;
    bool IsBusy() override;
    bool IsError() override;
    std::string ErrorText() override;

    // Events, raised with the read's save path. No window of the program handles them; every
    // entry may stay empty.
    std::function<void(const std::string &saveFile, int32_t curBytes, int32_t maxBytes)>
        DownloadProgress;
    std::function<void(const std::string &saveFile, int32_t maxBytes)> DownloadComplete;
    std::function<void(const std::string &saveFile)> DownloadError;
    // Lets the window system deliver pending input once; called at every progress report of a
    // synchronous read.
    std::function<void()> DoEvents;

private:
    bool Refuse(const std::string &reason);
    bool StartHop(const std::string &url);
    void Pump(bool deliverInput);
    void Finish(int result);
    bool FollowRedirect();
    bool PlaceFile();
    void Fail(const std::string &reason);
    void Stop();

    DownloadOptions options_;
    void *multi_ = nullptr; // CURLM
    DownloadTransfer *transfer_ = nullptr;
    std::string name_;
    std::string url_, errorText_;
    bool busy_ = false, error_ = false, pumping_ = false;
    int32_t bytesRead_ = 0, bytesMax_ = -1;
};

} // namespace tarvo
