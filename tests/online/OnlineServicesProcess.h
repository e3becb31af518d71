#pragma once
// Starts tests/support/online_services.py, the stand-in of the online services, as a process of
// its own, reads its port and ends it by its pid. Control requests reach it over a blocking
// loopback socket.
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class OnlineServicesProcess {
public:
    // Arguments after the script, e.g. "--packages", folder.
    explicit OnlineServicesProcess(const std::vector<std::string>& arguments) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script =
            std::string(TARNWICK_SOURCE_DIR) + "/tests/support/online_services.py";
        std::vector<char*> argv = {const_cast<char*>("python3"), const_cast<char*>(script.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        FILE* lines = fdopen(out[0], "r");
        if (lines && fscanf(lines, "port %d", &port) != 1) port = 0;
        if (lines) fclose(lines);
    }
    ~OnlineServicesProcess() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    OnlineServicesProcess(const OnlineServicesProcess&) = delete;
    OnlineServicesProcess& operator=(const OnlineServicesProcess&) = delete;

    int Port() const { return port; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port); }

    // One exchange with the stand-in; the reply's body, empty when it failed.
    std::string Control(const std::string& method, const std::string& path,
                        const std::string& body = std::string()) const {
        int socketFd = socket(AF_INET, SOCK_STREAM, 0);
        if (socketFd < 0) return std::string();
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string reply;
        if (connect(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            std::string request = method + " " + path + " HTTP/1.1\r\nHost: " + Host() +
                                  "\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body;
            if (send(socketFd, request.data(), request.size(), 0) ==
                static_cast<ssize_t>(request.size())) {
                char buffer[4096];
                for (ssize_t got; (got = recv(socketFd, buffer, sizeof buffer, 0)) > 0;)
                    reply.append(buffer, static_cast<size_t>(got));
            }
        }
        close(socketFd);
        size_t head = reply.find("\r\n\r\n");
        return head == std::string::npos ? std::string() : reply.substr(head + 4);
    }

private:
    pid_t pid = -1;
    int port = 0;
};
