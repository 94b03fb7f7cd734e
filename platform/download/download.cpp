/*
 * Fetches one resource at a time over a curl multi handle, following redirects itself, and either
 * streams the body to a temporary file or gathers it in memory before saving it. Begin checks the
 * request and starts the first hop; from then on the transfer advances only in Pump, which the
 * synchronous loop in Begin and the status getters call. Curl's callbacks just store data and
 * progress; Pump reports the progress, and Finish follows a redirect, places the file or fails.
 * transfer_ is non-null only while a transfer exists, and Stop is the one place that frees it.
 */
#include "platform/download/download.h"

#include "common/errors.h"
#include "platform/download/curl_setup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>

namespace tarvo {

namespace fs = std::filesystem;

// Everything one transfer owns, kept across its redirects; Stop releases it.
struct DownloadTransfer {
    CURL *easy = nullptr;
    curl_slist *headers = nullptr;
    bool secure = false; // some hop was https
    int redirects = 0;
    bool useFile = false;
    int64_t limit = 0, received = 0;
    // A non-empty temp names a file that Stop must remove.
    fs::path target, temp;
    int fd = -1;
    std::string data; // byte-array kind
    // Tells a failed disk write apart from the other reasons OnData has for stopping curl.
    bool writeFailed = false;
    bool progress = false; // a report is waiting
    int64_t now = 0, total = 0;
};

namespace {

int32_t ToLong(int64_t v) {
    // Totals beyond the range are capped: 3000000000 becomes 2147483647. The lower bound keeps -1,
    // which stands for an unknown size.
    return static_cast<int32_t>(std::clamp<int64_t>(v, -1, INT32_MAX));
}

long ResponseCode(CURL *easy) {
    long code = 0;
    // Asks about the current hop only; the code stays 0 until a response has arrived.
    Curl()->curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

bool WriteAll(int fd, const char *p, size_t n) {
    while (n > 0) {
        // A write may take only part of the data, so the loop goes on with the rest. A result of 0
        // counts as failure, or the loop might never end.
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Creates the missing folders of the target's path, outermost first, and a new hidden file
// beside the target for the body.
bool OpenTemp(fs::path &temp, int &fd, const fs::path &target) {
    std::error_code ec;
    const fs::path folder = target.parent_path();
    if (!folder.empty())
        fs::create_directories(folder, ec);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For target dl/a.zip, process 42 and counter 1 the name is dl/.a.zip.42-1.part. Lying in
        // the target's own folder, it can later be renamed onto the target without a copy.
        temp = folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                         std::to_string(++counter) + ".part");
        // O_EXCL makes the open fail rather than reuse an existing file; only that case is worth
        // another name. A folder that could not be created shows up here too.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    // Left set, the name could make Stop delete a file this transfer did not create.
    temp.clear();
    return false;
}

size_t OnData(char *data, size_t size, size_t count, void *self) {
    auto &t = *static_cast<DownloadTransfer *>(self);
    const size_t n = size * count;
    if (ResponseCode(t.easy) != 200)
        return n; // a redirect's or an error's body is not the resource
    // Subtracting keeps received within limit: with limit 100 and 90 received, a block of 20
    // exceeds the remaining 10 and is refused whole. This also covers bodies whose size the server
    // did not announce, which curl cannot check beforehand.
    if (static_cast<int64_t>(n) > t.limit - t.received)
        return 0; // too large: ends the read with an error
    if (t.useFile) {
        if (!WriteAll(t.fd, data, n)) {
            t.writeFailed = true;
            return 0;
        }
    } else {
        t.data.append(data, n);
    }
    t.received += static_cast<int64_t>(n);
    return n;
}

int OnProgress(void *self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto &t = *static_cast<DownloadTransfer *>(self);
    if (ResponseCode(t.easy) == 200) {
        // Only noted here, because a handler may call Cancel, and curl does not allow a handle to
        // be removed from within its own callbacks. Pump reports it once curl has returned.
        t.total = total;
        t.now = now;
        t.progress = true;
    }
    return 0;
}

// Why a read failed, in the user's words.
std::string FailureReason(int result, long code) {
    switch (result) {
    case CURLE_OK:
    // CURLE_OK comes here with a code that is neither 200 nor a redirect, such as 204 or 304;
    // codes from 400 up arrive as the other result because of CURLOPT_FAILONERROR.
    case CURLE_HTTP_RETURNED_ERROR:
        return "the server answered " + std::to_string(code);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "no network (the host name could not be looked up)";
    case CURLE_COULDNT_CONNECT:
        return "connection refused";
    case CURLE_OPERATION_TIMEDOUT:
        return "time-out";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
        return "certificate not trusted";
    case CURLE_SSL_CONNECT_ERROR:
        return "secure connection failed";
    case CURLE_FILESIZE_EXCEEDED:
        return "the file is larger than allowed";
    case CURLE_TOO_MANY_REDIRECTS:
        return "too many redirects";
    case CURLE_WRITE_ERROR:
        return "the file could not be written";
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
        return "the connection broke off";
    default:
        return Curl()->curl_easy_strerror(static_cast<CURLcode>(result));
    }
}

} // namespace

std::string DownloadErrorText(Downloader *reader, const std::string &what) {
    // Without a reader, or without an error in it, the caller's text stands alone.
    const std::string why = reader ? reader->ErrorText() : std::string();
    return why.empty() ? what : what + ": " + why;
}

Download::Download(DownloadOptions options) : options_(std::move(options)) {}

Download::~Download() {
    // The easy handle must leave the multi handle before that is cleaned up.
    Stop();
    if (multi_)
        Curl()->curl_multi_cleanup(static_cast<CURLM *>(multi_));
}

bool Download::Begin(const std::string &url, std::string &saveFile, bool async, bool useFile,
                     int64_t sizeLimit) {
    // A handler called from Pump cannot start a new transfer, as Pump and Finish are still working
    // on the present one.
    if (pumping_)
        return false;
    Stop();
    bytesMax_ = -1;
    bytesRead_ = 0;
    // The caller gets the derived name back through saveFile. An address ending in /a/b.zip gives
    // b.zip; one ending in a slash gives an empty name, which is refused below. Any query text
    // stays part of the name.
    if (useFile && saveFile.empty()) {
        const size_t slash = url.rfind('/');
        saveFile = slash == std::string::npos ? url : url.substr(slash + 1);
    }
    busy_ = true;
    error_ = false;
    errorText_.clear();
    url_ = url;
    name_ = saveFile;

    const fs::path target(name_);
    const fs::path file = target.filename();
    std::string why;
    if (!Curl(&why))
        return Refuse(why);
    if (!AllowedScheme(url))
        return Refuse("not an http or https address");
    if (file.empty() || file == "." || file == "..")
        return Refuse("no file name to save it as");
    if (!multi_)
        multi_ = Curl()->curl_multi_init();
    if (!multi_)
        return Refuse("the download library could not start");
    transfer_ = new DownloadTransfer;
    DownloadTransfer &t = *transfer_;
    t.useFile = useFile;
    // A sizeLimit of 0 or less selects the default for the kind. The cap keeps the byte counts
    // within the int32_t values that are reported: 3000000000 becomes 2147483647.
    t.limit = std::min<int64_t>(sizeLimit > 0 ? sizeLimit
                                : useFile     ? kFileSizeLimit
                                              : kByteArraySizeLimit,
                                INT32_MAX);
    t.target = target;
    if (useFile && !OpenTemp(t.temp, t.fd, t.target))
        return Refuse("the file " + t.target.string() + " could not be written");
    if (!StartHop(url))
        return Refuse("the download library could not start");
    // Each round waits at most 50 ms, so DoEvents keeps running while the server is silent. The
    // loop ends when Finish or a Cancel from a handler has cleared transfer_; true is returned
    // even if the transfer failed, which IsError tells.
    while (!async && transfer_) {
        Curl()->curl_multi_poll(static_cast<CURLM *>(multi_), nullptr, 0, 50, nullptr);
        Pump(true);
    }
    return true;
}

void Download::Cancel(const std::string &saveFile) {
    // Compares with the name Begin settled on, which may be the one derived from the address.
    if (transfer_ && saveFile == name_)
        Stop();
}

int32_t Download::BytesRead() {
    // An asynchronous transfer has no thread of its own: these getters drive it, and a call may
    // raise the progress, completion or error handlers.
    Pump(false);
    return bytesRead_;
}

int32_t Download::BytesMax() {
    Pump(false);
    return bytesMax_;
}

bool Download::IsBusy() {
    Pump(false);
    return busy_;
}

bool Download::IsError() {
    Pump(false);
    return error_;
}

std::string Download::ErrorText() {
    Pump(false);
    return errorText_.empty() ? std::string() : url_ + ": " + errorText_;
}

bool Download::Refuse(const std::string &reason) {
    // DownloadError is thus raised before Begin returns false.
    Fail(reason);
    return false;
}

bool Download::StartHop(const std::string &url) {
    DownloadTransfer &t = *transfer_;
    CURLM *multi = static_cast<CURLM *>(multi_);
    // Each hop gets a fresh easy handle, so no option or response code of the previous hop carries
    // over; the headers are shared by all hops.
    if (t.easy) {
        Curl()->curl_multi_remove_handle(multi, t.easy);
        Curl()->curl_easy_cleanup(t.easy);
    }
    t.easy = Curl()->curl_easy_init();
    if (!t.easy)
        return false;
    // Once set it stays set, so AllowedRedirect refuses plain http for the rest of the chain.
    t.secure = t.secure || SchemeOf(url) == "https";
    if (!t.headers) {
        // Always fetch anew: no cache on the way may answer.
        t.headers = Curl()->curl_slist_append(nullptr, "Cache-Control: no-cache");
        t.headers = Curl()->curl_slist_append(t.headers, "Pragma: no-cache");
    }
    CURL *e = t.easy;
    bool ok = t.headers != nullptr && SetHopOptions(e, url, options_.CaFile);
    // curl_easy_setopt is variadic and converts nothing, so numbers must be passed exactly as long
    // or curl_off_t. The two low-speed options give up when less than 1 byte per second arrives
    // for StallSeconds.
    const auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
    set(Curl()->curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L));
    set(Curl()->curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
    set(Curl()->curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long{options_.ConnectSeconds}));
    set(Curl()->curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L));
    set(Curl()->curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long{options_.StallSeconds}));
    set(Curl()->curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t{t.limit}));
    set(Curl()->curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData));
    set(Curl()->curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(Curl()->curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress));
    set(Curl()->curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t));
    set(Curl()->curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L));
    return ok && Curl()->curl_multi_add_handle(multi, e) == CURLM_OK;
}

void Download::Pump(bool deliverInput) {
    // Handlers may call the getters, which come back here; the flag turns such nested calls into
    // no-ops.
    if (!transfer_ || pumping_)
        return;
    pumping_ = true;
    CURLM *multi = static_cast<CURLM *>(multi_);
    int running = 0;
    Curl()->curl_multi_perform(multi, &running);
    DownloadTransfer &t = *transfer_;
    if (t.progress) {
        t.progress = false;
        if (t.total > 0) {
            bytesRead_ = ToLong(t.now);
            bytesMax_ = ToLong(t.total);
            if (DownloadProgress)
                SkipOnError([&] { DownloadProgress(name_, bytesRead_, bytesMax_); });
        }
    }
    int left = 0;
    // Curl's results start at 0, so -1 means not finished. If a progress handler cancelled, the
    // handle and its message have left the multi handle and the loop finds nothing.
    int result = -1;
    while (CURLMsg *msg = Curl()->curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == t.easy)
            result = msg->data.result;
    }
    if (result >= 0)
        Finish(result);
    // Comes last because DoEvents may lead to Cancel, which frees the transfer.
    if (deliverInput && DoEvents)
        SkipOnError([&] { DoEvents(); });
    pumping_ = false;
}

void Download::Finish(int result) {
    DownloadTransfer &t = *transfer_;
    const long code = ResponseCode(t.easy);
    // 304 is no redirect but an answer without a body, so it goes on to be reported as a failure.
    if (result == CURLE_OK && code >= 300 && code < 400 && code != 304) {
        if (!FollowRedirect())
            Fail("redirected to an address that is not followed");
        return;
    }
    // Checked before result, since curl reports the callback's refusal only as a general write
    // error.
    if (t.writeFailed) {
        Fail("the file could not be written");
        return;
    }
    if (result != CURLE_OK || code != 200) {
        Fail(FailureReason(result, code));
        return;
    }
    curl_off_t length = -1;
    Curl()->curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0) {
        // The last report, whole.
        bytesRead_ = ToLong(t.received);
        bytesMax_ = ToLong(length);
        if (DownloadProgress)
            SkipOnError([&] { DownloadProgress(name_, bytesRead_, bytesMax_); });
    }
    // Taken now because Stop frees the transfer before DownloadComplete needs the number.
    const int32_t total = ToLong(t.received);
    if (!PlaceFile()) {
        Fail("the file could not be written");
        return;
    }
    Stop();
    busy_ = false;
    if (DownloadComplete)
        SkipOnError([&] { DownloadComplete(name_, total); });
}

bool Download::FollowRedirect() {
    DownloadTransfer &t = *transfer_;
    char *location = nullptr;
    if (Curl()->curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        !location || t.redirects >= kMaxRedirects)
        return false;
    // Copied because location belongs to the easy handle, which StartHop cleans up.
    const std::string next = location;
    if (!AllowedRedirect(next, t.secure))
        return false;
    ++t.redirects;
    t.data.clear();
    t.received = 0;
    // Truncating does not move the write position, so the seek is needed too; otherwise the next
    // body would start behind a gap.
    if (t.fd >= 0 && (::ftruncate(t.fd, 0) != 0 || ::lseek(t.fd, 0, SEEK_SET) != 0))
        return false;
    return StartHop(next);
}

// Moves the whole body onto the save path, replacing an old file in one step.
bool Download::PlaceFile() {
    DownloadTransfer &t = *transfer_;
    if (!t.useFile &&
        (!OpenTemp(t.temp, t.fd, t.target) || !WriteAll(t.fd, t.data.data(), t.data.size())))
        return false;
    // The data reaches the disk before the rename makes it visible under the target's name. The
    // file is closed even when fsync fails, and fd is reset so that Stop does not close it again.
    const bool synced = ::fsync(t.fd) == 0;
    const bool closed = ::close(t.fd) == 0;
    t.fd = -1;
    if (!synced || !closed || ::rename(t.temp.c_str(), t.target.c_str()) != 0)
        return false;
    t.temp.clear();
    return true;
}

void Download::Fail(const std::string &reason) {
    // The transfer and its partial file are gone and the error fields set before the handler runs,
    // so it sees the final state.
    Stop();
    busy_ = false;
    error_ = true;
    errorText_ = reason;
    if (DownloadError)
        SkipOnError([&] { DownloadError(name_); });
}

void Download::Stop() {
    if (!transfer_)
        return;
    DownloadTransfer &t = *transfer_;
    // The handle leaves the multi handle before its cleanup, and the header list is freed only
    // after the handle that uses it.
    if (t.easy) {
        Curl()->curl_multi_remove_handle(static_cast<CURLM *>(multi_), t.easy);
        Curl()->curl_easy_cleanup(t.easy);
    }
    Curl()->curl_slist_free_all(t.headers);
    if (t.fd >= 0)
        ::close(t.fd);
    // PlaceFile clears temp after the rename, so only an unfinished body is deleted.
    if (!t.temp.empty())
        ::unlink(t.temp.c_str());
    delete transfer_;
    transfer_ = nullptr;
}

} // namespace tarvo
