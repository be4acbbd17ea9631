/*
 * Turns a URL into the path of a local file. A file URL is converted and checked in place; the
 * other schemes are downloaded with libcurl into a cache folder of their own per URL. Beside the
 * file lies a small entry with the URL and the validators the server sent, which the next request
 * sends back so that an unchanged file need not be transferred again. A download goes to a
 * temporary file first and replaces the cached one only after it succeeded.
 */
#include "remote_file.h"

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "base/text.h"
#include "fs/attributes.h"
#include "fs/files.h"
#include "fs/names.h"
#include "fs/paths.h"

namespace vrelion {

namespace {

constexpr std::u16string_view kSchemes[] = {u"http://", u"https://", u"ftp://", u"file://"};
constexpr long kMaxRedirections = 10;
constexpr std::size_t kMaxFileNameLength = 120;

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// %XX escapes decoded as UTF-8 bytes; a malformed escape stays as written.
std::u16string PercentDecode(std::u16string_view text) {
    // Bytes are gathered first and decoded together at the end, because one character can span
    // several escapes: "%C3%A9" is a single é.
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there, so a "%" or "%4" at the end is kept as text.
        if (text[i] == u'%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        bytes += base::Utf16ToUtf8(text.substr(i, 1));
    }
    return base::Utf8ToUtf16(bytes);
}

std::u16string_view WithoutQuery(std::u16string_view url) {
    // Without a query or fragment the search gives npos, and substr keeps the whole URL.
    return url.substr(0, url.find_first_of(u"?#"));
}

std::string CacheKey(std::u16string_view url) {
    // FNV-1a over the UTF-8 form: a stable folder name per URL.
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : base::Utf16ToUtf8(url)) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // 16 hexadecimal digits for 64 bits, and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// What is remembered of a download. The URL is stored because the folder name is only a hash,
// which two URLs could share.
struct CacheEntry {
    std::string url, etag, modified;
};

// A file that cannot be opened gives an entry with empty fields, which Fetch treats as no copy.
// Lines with other prefixes are skipped.
CacheEntry ReadEntry(const std::filesystem::path& file) {
    CacheEntry entry;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("url=", 0) == 0)
            entry.url = line.substr(4);
        else if (line.rfind("etag=", 0) == 0)
            entry.etag = line.substr(5);
        else if (line.rfind("modified=", 0) == 0)
            entry.modified = line.substr(9);
    }
    return entry;
}

void WriteEntry(const std::filesystem::path& file, const CacheEntry& entry) {
    std::ofstream out(file, std::ios::trunc);
    out << "url=" << entry.url << "\netag=" << entry.etag << "\nmodified=" << entry.modified
        << "\n";
}

// libcurl hands over a header line with its line ending, so CR and LF are cut from the end along
// with blanks.
std::string TrimHeaderValue(std::string_view value) {
    const std::size_t first = value.find_first_not_of(" \t");
    const std::size_t last = value.find_last_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string()
                                           : std::string(value.substr(first, last - first + 1));
}

// What the two libcurl callbacks share with Fetch, which opens and closes the file. write_failed
// records a failed local write.
struct Transfer {
    std::FILE* file = nullptr;
    bool write_failed = false;
    std::string etag, modified;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (std::fwrite(data, 1, bytes, transfer->file) != bytes) {
        transfer->write_failed = true;
        // Answering fewer bytes than were offered makes libcurl stop the transfer with
        // CURLE_WRITE_ERROR.
        return 0;
    }
    return bytes;
}

std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        // Header names are case-insensitive, so "ETag" and "etag" must both match.
        const std::string name =
            base::Utf16ToUtf8(base::ToLower(base::Utf8ToUtf16(line.substr(0, colon))));
        if (name == "etag")
            transfer->etag = TrimHeaderValue(line.substr(colon + 1));
        else if (name == "last-modified")
            transfer->modified = TrimHeaderValue(line.substr(colon + 1));
    } else if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after a redirection): forget the headers of the one before.
        transfer->etag.clear();
        transfer->modified.clear();
    }
    // The full count has to be returned for ignored lines as well, since anything else aborts the
    // transfer.
    return size * count;
}

// Covers the transfer itself. An HTTP error such as 404 still arrives here as CURLE_OK, because
// CURLOPT_FAILONERROR is not set; StatusOfResponse sorts those out.
Vr::ErrorStatus StatusOfCurlCode(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return Vr::eInetOk;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return Vr::eInetBadPath;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return Vr::eInetNoConnection;
        case CURLE_TOO_MANY_REDIRECTS:
            return Vr::eInetTooManyRedirects;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return Vr::eInetSecureSite;
        case CURLE_REMOTE_FILE_NOT_FOUND:
            return Vr::eInetFileNotFound;
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_LOGIN_DENIED:
            return Vr::eInetFileAccessDenied;
        case CURLE_WRITE_ERROR:
            return Vr::eInetLocalFileError;
        case CURLE_ABORTED_BY_CALLBACK:
            return Vr::eInetUserCancelled;
        default:
            return Vr::eInetUnknownError;
    }
}

// Codes outside the listed ones, such as 500, become eInetServerError.
Vr::ErrorStatus StatusOfResponse(long code) {
    if (code >= 200 && code < 300)
        return Vr::eInetOk;
    if (code == 304)
        return Vr::eInetInCache;
    if (code == 404 || code == 410)
        return Vr::eInetFileNotFound;
    if (code == 401 || code == 403 || code == 407)
        return Vr::eInetFileAccessDenied;
    return Vr::eInetServerError;
}

// The host folder of the download cache for url, made when missing.
std::optional<std::filesystem::path> CacheFolder(std::u16string_view url) {
    WCHAR temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    // GetTempPathW answers 0 on failure and the size it needs when the buffer is too small;
    // neither leaves a usable path in temp.
    if (length == 0 || length > MAX_PATH)
        return std::nullopt;
    const auto host = fs::WindowsPathToHost(std::u16string_view(temp, length));
    if (!host)
        return std::nullopt;
    std::filesystem::path folder =
        std::filesystem::path(*host) / "Vrelion" / "Downloads" / CacheKey(url);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return std::nullopt;
    return folder;
}

// Downloads url, or confirms the cached copy with the server. Sets *local_path for both eInetOk
// (new body) and eInetInCache (copy still valid); with any other status it is left alone.
Vr::ErrorStatus Fetch(std::u16string_view url, bool ignore_cache, std::u16string* local_path) {
    // libcurl's global setup is to be done once per process, before the first handle, even if
    // several threads fetch at the same time.
    static std::once_flag curl_ready;
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const auto folder = CacheFolder(url);
    if (!folder)
        return Vr::eInetLocalFileError;
    const std::filesystem::path file = *folder / fs::WindowsNameToHost(FileNameOfUrl(url));
    // In the same folder as the final file, so that the rename below stays within one file system.
    // FileNameOfUrl puts a prefix before a leading dot, which keeps its names apart from these
    // two.
    const std::filesystem::path part = *folder / ".download";
    const std::filesystem::path entry_file = *folder / ".entry";
    const std::string url_bytes = base::Utf16ToUtf8(url);

    const CacheEntry cached = ReadEntry(entry_file);
    std::error_code ignored;
    // A conditional request makes sense only if the entry is for this very URL, the file is still
    // there and there is a validator to send.
    const bool have_copy = !ignore_cache && cached.url == url_bytes &&
                           std::filesystem::is_regular_file(file, ignored) &&
                           (!cached.etag.empty() || !cached.modified.empty());

    Transfer transfer;
    transfer.file = std::fopen(part.c_str(), "wb");
    if (!transfer.file)
        return Vr::eInetLocalFileError;

    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    if (have_copy && !cached.etag.empty())
        headers = curl_slist_append(headers, ("If-None-Match: " + cached.etag).c_str());
    if (have_copy && !cached.modified.empty())
        headers = curl_slist_append(headers, ("If-Modified-Since: " + cached.modified).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url_bytes.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirections);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // Gives up after 60 seconds below one byte per second. There is no limit on the total time, so
    // a large file may take as long as it needs.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Vrelion/19.0");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    const CURLcode code = curl_easy_perform(curl);
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    char* scheme = nullptr;
    // The scheme of the last transfer, after redirections. The string belongs to the handle, so it
    // is compared before the cleanup.
    curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
    const bool http = scheme && (base::EqualsNoCase(base::Utf8ToUtf16(scheme), u"http") ||
                                 base::EqualsNoCase(base::Utf8ToUtf16(scheme), u"https"));
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    // Buffered data may reach the disk only now, so a full disk can show up here for the first
    // time. The file also has to be complete before it is renamed.
    const bool closed = std::fclose(transfer.file) == 0;

    Vr::ErrorStatus status =
        transfer.write_failed || !closed ? Vr::eInetLocalFileError : StatusOfCurlCode(code);
    // FTP has reply codes of its own, which must not be read as HTTP ones.
    if (status == Vr::eInetOk && http)
        status = StatusOfResponse(response);
    if (status == Vr::eInetInCache && !have_copy)
        status = Vr::eInetServerError;  // a 304 to a request that asked nothing
    if (status == Vr::eInetOk) {
        std::error_code error;
        // Replaces an older copy in one step. The entry is written only once the body is in place,
        // so a failed rename does not record validators for a file that never arrived.
        std::filesystem::rename(part, file, error);
        if (error) {
            status = Vr::eInetLocalFileError;
        } else {
            WriteEntry(entry_file, {url_bytes, transfer.etag, transfer.modified});
        }
    }
    // After a successful rename there is nothing left to remove; otherwise this drops the partial
    // body, the error page or the empty file of a 304.
    std::filesystem::remove(part, ignored);
    if (status != Vr::eInetOk && status != Vr::eInetInCache)
        return status;
    const auto windows = fs::HostPathToWindows(std::filesystem::absolute(file).string());
    if (!windows)
        return Vr::eInetLocalFileError;
    *local_path = *windows;
    return status;
}

}  // namespace

bool IsUrl(std::u16string_view text) {
    for (std::u16string_view scheme : kSchemes) {
        if (text.size() > scheme.size() && base::StartsWithNoCase(text, scheme))
            return true;
    }
    return false;
}

// Answers an empty string for anything that is not a file URL or has no path. The branches tell
// drive paths, host paths and network shares apart by the first characters.
std::u16string FileUrlToPath(std::u16string_view url) {
    if (!base::StartsWithNoCase(url, u"file://"))
        return {};
    std::u16string_view rest = WithoutQuery(url.substr(7));
    // Removes the 9 letters of the host but keeps the slash: "localhost/C:/x" becomes "/C:/x", as
    // if no host had been given.
    if (base::StartsWithNoCase(rest, u"localhost/"))
        rest.remove_prefix(9);
    std::u16string path = PercentDecode(rest);
    std::u16string windows;
    if (path.size() >= 3 && path[0] == u'/' && path[2] == u':') {
        windows = path.substr(1);  // "/C:/x"
    } else if (path.size() >= 2 && path[1] == u':') {
        windows = path;  // "C:/x" (file://C:/x, written without the third slash)
    } else if (!path.empty() && path[0] == u'/') {
        // A path of the host system, such as "/home/x", which needs its Windows form.
        const auto converted = fs::HostPathToWindows(base::Utf16ToUtf8(path));
        if (!converted)
            return {};
        windows = *converted;
    } else if (!path.empty()) {
        windows = u"//" + path;  // file://server/share/x
    }
    for (char16_t& c : windows) {
        if (c == u'/')
            c = u'\\';
    }
    return windows;
}

std::u16string FileNameOfUrl(std::u16string_view url) {
    std::u16string_view path = WithoutQuery(url);
    const std::size_t scheme_end = path.find(u"://");
    if (scheme_end != std::u16string_view::npos)
        path.remove_prefix(scheme_end + 3);
    const std::size_t slash = path.find_last_of(u'/');
    std::u16string name = slash == std::u16string_view::npos
                              ? std::u16string()
                              : PercentDecode(path.substr(slash + 1));
    // Runs after the decoding, so a slash written as %2F also becomes "_" and cannot lead into
    // another folder.
    for (char16_t& c : name) {
        if (c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos)
            c = u'_';
    }
    if (name.size() > kMaxFileNameLength)
        name.erase(0, name.size() - kMaxFileNameLength);  // keep the end: the suffix matters
    // "" becomes "download" and ".." becomes "download..". The prefix comes after the cut, so such
    // a name can reach 128 units.
    if (name.empty() || name == u"." || name == u".." || name.front() == u'.')
        name = u"download" + name;
    return name;
}

// The way in for all schemes. A null local_path is answered with eInetBadPath, like a text that is
// no URL.
Vr::ErrorStatus FetchRemoteFile(std::u16string_view url, bool ignore_cache,
                                std::u16string* local_path) {
    if (!IsUrl(url) || !local_path)
        return Vr::eInetBadPath;
    // A local file is used where it is, without a copy, so ignore_cache has no effect on it.
    if (base::StartsWithNoCase(url, u"file://")) {
        const std::u16string path = FileUrlToPath(url);
        if (path.empty())
            return Vr::eInetBadPath;
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return Vr::eInetFileNotFound;
        *local_path = path;
        return Vr::eInetOk;
    }
    return Fetch(url, ignore_cache, local_path);
}

}  // namespace vrelion
