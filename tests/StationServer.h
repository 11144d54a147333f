#pragma once
// A web server on loopback that behaves as radio stations and broken
// servers do, on threads of its own, counting the requests for each path:
//   /tone.wav   the sound it was given
//   /radio      an endless MP3 at its own pace, with a song title every
//               few seconds for a client that asks (ICY metadata)
//   /radio-pause the same, falling silent for 12 s after its first 4 s
//   /list.m3u   an M3U naming /tone.wav, served as plain text
//   /list.pls   a PLS naming /radio
//   /list.xspf  an XSPF naming /missing.mp3, then tone.wav (relative)
//   /loop       a redirect to itself
//   /self.m3u   an M3U naming itself
//   /outer.m3u  an M3U naming /inner.m3u (which names /gone.mp3), then /tone.wav
//   /hang       a connection that is accepted and never answered
//   anything else: 404
#include <QByteArray>
#include <QList>
#include <QMap>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

class StationServer {
public:
    // `mp3` is sent round and round as the station's sound.
    StationServer(QByteArray wav, QByteArray mp3) : wav_(std::move(wav)), mp3_(std::move(mp3))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~StationServer()
    {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (int client : clients_) ::shutdown(client, SHUT_RDWR);
        }
        for (std::thread &t : workers_) t.join();
    }
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(port_); }
    int requests(const QByteArray &path)
    {
        std::lock_guard lock(mutex_);
        return requests_.value(path);
    }

private:
    void Accept()
    {
        while (!stop_) {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            std::lock_guard lock(mutex_);
            clients_ << client;
            workers_.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    bool Send(int client, const QByteArray &data)
    {
        return ::send(client, data.constData(), size_t(data.size()), MSG_NOSIGNAL) == data.size();
    }

    void Serve(int client)
    {
        QByteArray head;
        char buffer[4096];
        while (!head.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, int(n));
        }
        const QList<QByteArray> words = head.left(head.indexOf('\r')).split(' ');
        const QByteArray path = words.value(1);
        {
            std::lock_guard lock(mutex_);
            requests_[path] += 1;
        }
        const auto reply = [&](const QByteArray &type, const QByteArray &body) {
            Send(client, "HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
        };
        if (path == "/tone.wav") {
            reply("audio/x-wav", wav_);
        } else if (path == "/list.m3u") {
            reply("text/plain", "#EXTM3U\n#EXTINF:-1,Tone\n" + base() + "/tone.wav\n");
        } else if (path == "/list.pls") {
            reply("audio/x-scpls", "[playlist]\nNumberOfEntries=1\nFile1=" + base() + "/radio\nTitle1=Radio\n");
        } else if (path == "/list.xspf") {
            reply("application/xspf+xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">"
                  "<trackList><track><location>" + base() + "/missing.mp3</location></track>"
                  "<track><location>tone.wav</location></track></trackList></playlist>\n");
        } else if (path == "/self.m3u") {
            reply("audio/x-mpegurl", "#EXTM3U\n" + base() + "/self.m3u\n");
        } else if (path == "/outer.m3u") {
            reply("audio/x-mpegurl", "#EXTM3U\n" + base() + "/inner.m3u\n" + base() + "/tone.wav\n");
        } else if (path == "/inner.m3u") {
            reply("audio/x-mpegurl", "#EXTM3U\n" + base() + "/gone.mp3\n");
        } else if (path == "/loop") {
            Send(client, "HTTP/1.0 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
        } else if (path == "/hang") {
            while (!stop_ && ::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
        } else if (path == "/silent") {
            // Answers, then sends nothing and keeps the line open.
            Send(client, "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n");
            while (!stop_ && ::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
        } else if (path == "/radio") {
            Radio(client, head.toLower().contains("icy-metadata: 1"));
        } else if (path == "/radio-pause") {
            Radio(client, false, {}, 4 * 8000);
        } else if (path == "/radio-1252") {
            // An old station's title: Windows-1252, with a tab in it.
            Radio(client, head.toLower().contains("icy-metadata: 1"), "Caf\xe9 del Mar \x96\tM\xfcller");
        } else {
            Send(client, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        }
    }

    // 64 kbit/s: 8000 bytes a second, a little ahead of the listener;
    // silent for 12 s once `pauseAt` bytes of sound are out, if it is given.
    void Radio(int client, bool titles, const QByteArray &song = {}, qint64 pauseAt = -1)
    {
        constexpr int Interval = 4000;  // sound bytes between two titles' blocks
        QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Test Radio\r\n";
        if (titles) head += "icy-metaint: " + QByteArray::number(Interval) + "\r\n";
        if (!Send(client, head + "\r\n")) return;
        auto start = std::chrono::steady_clock::now();
        qint64 sent = 0;
        int at = 0;
        for (int block = 0; !stop_; ++block) {
            QByteArray sound;
            while (sound.size() < Interval) {
                const int take = std::min<int>(Interval - int(sound.size()), int(mp3_.size()) - at);
                sound += mp3_.mid(at, take);
                at = (at + take) % int(mp3_.size());
            }
            if (titles) {
                // A new song every 8 blocks (4 s of sound).
                const QByteArray title = "StreamTitle='" +
                                         (song.isEmpty() ? "Song " + QByteArray::number(block / 8 + 1) + " by Band" : song) +
                                         "';";
                const int units = int(title.size() + 15) / 16;
                sound += char(units) + title.leftJustified(units * 16, '\0');
            }
            if (!Send(client, sound)) return;
            sent += Interval;
            if (sent == pauseAt) {
                for (int tenth = 0; tenth < 120 && !stop_; ++tenth)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                start += std::chrono::seconds(12);
            }
            const auto due = start + std::chrono::milliseconds(sent * 1000 / 8000 - 2000);
            std::this_thread::sleep_until(due);
        }
    }

    QByteArray wav_, mp3_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    QList<int> clients_;
    std::vector<std::thread> workers_;
    QMap<QByteArray, int> requests_;
};
