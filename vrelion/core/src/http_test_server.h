// A tiny HTTP/1.1 server for the remote-file tests: 127.0.0.1 on a port the system picks,
// one connection at a time, on a thread of its own. It serves the files it was given (with
// an ETag, answering 304 to a matching If-None-Match), "/moved" redirecting to "/file.dxf",
// "/loop" redirecting to itself, "/secret" (403) and "/broken" (500); anything else is 404.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vrelion::testing {

// m_port is set before the thread starts and stays fixed, so it is read without a lock. The test
// and the serving thread share m_files and m_transfers, which are touched under m_mutex.
class HttpTestServer {
public:
    HttpTestServer() {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        // Port 0 asks the system for a free port, and getsockname reads back which one it gave. On
        // failure m_port stays 0 and no thread is started.
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_socket, 8) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~HttpTestServer() {
        // On Linux shutdown makes a blocked accept fail, which ends Serve; without it the join
        // below could wait forever.
        shutdown(m_socket, SHUT_RDWR);
        close(m_socket);
        if (m_thread.joinable())
            m_thread.join();
    }

    int Port() const { return m_port; }
    // path brings its own leading slash. The bytes are widened one by one, which is right for
    // ASCII.
    std::u16string Url(const std::string& path) const {
        const std::string url = "http://127.0.0.1:" + std::to_string(m_port) + path;
        return std::u16string(url.begin(), url.end());
    }
    // Replaces what path had before but keeps its transfer count. The etag is sent and compared
    // exactly as given, quotes included.
    void Put(const std::string& path, std::string body, std::string etag) {
        std::lock_guard lock(m_mutex);
        m_files[path] = {std::move(body), std::move(etag)};
    }
    // Full (200) answers given for path.
    int Transfers(const std::string& path) {
        std::lock_guard lock(m_mutex);
        return m_transfers[path];
    }

private:
    struct File {
        std::string body, etag;
    };

    void Serve() {
        for (;;) {
            const int connection = accept(m_socket, nullptr, nullptr);
            if (connection < 0)
                return;
            Answer(connection);
            close(connection);
        }
    }

    void Answer(int connection) {
        std::string request;
        char buffer[4096];
        // The headers may arrive in several pieces; the blank line marks their end, and no request
        // body is waited for.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        // In "GET /file.dxf HTTP/1.1" the spaces are at 3 and 13, so the path is the 9 characters
        // from 4 on.
        const std::size_t space = request.find(' ');
        const std::string path =
            request.substr(space + 1, request.find(' ', space + 1) - space - 1);
        std::string if_none_match;
        // 15 is the length of "If-None-Match: "; the value runs to the end of that header line.
        if (const std::size_t at = request.find("If-None-Match: "); at != std::string::npos)
            if_none_match = request.substr(at + 15, request.find("\r\n", at) - at - 15);

        std::string response;
        // Held while sending too. The count rises before the answer goes out, so a client that has
        // the body finds it counted in Transfers.
        std::lock_guard lock(m_mutex);
        if (path == "/moved") {
            response = "HTTP/1.1 302 Found\r\nLocation: /file.dxf\r\nContent-Length: 0\r\n";
        } else if (path == "/loop") {
            response = "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n";
        } else if (path == "/secret") {
            response = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n";
        } else if (path == "/broken") {
            response = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n";
        } else if (auto it = m_files.find(path); it != m_files.end()) {
            const File& file = it->second;
            if (!if_none_match.empty() && if_none_match == file.etag) {
                response = "HTTP/1.1 304 Not Modified\r\nETag: " + file.etag + "\r\n";
            } else {
                ++m_transfers[path];
                // This answer ends its own headers, since the body must follow the blank line; the
                // other branches leave that to the last Send.
                response = "HTTP/1.1 200 OK\r\nETag: " + file.etag +
                           "\r\nContent-Length: " + std::to_string(file.body.size()) + "\r\n\r\n" +
                           file.body;
                Send(connection, response);
                return;
            }
        } else {
            response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n";
        }
        Send(connection, response + "Connection: close\r\n\r\n");
    }

    static void Send(int connection, const std::string& text) {
        std::size_t sent = 0;
        while (sent < text.size()) {
            // send may take just a part of the text, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up into an error return, where SIGPIPE could end the test process.
            const ssize_t n =
                send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::map<std::string, File> m_files;
    std::map<std::string, int> m_transfers;
};

}  // namespace vrelion::testing
