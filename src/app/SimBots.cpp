/*
 * Runs several bots side by side by starting the running program once more per bot and merging
 * what the processes print. RunSimBots builds the arguments, Start forks a child with its output
 * in two pipes, ReadAll drains the pipes until they close, and waitpid then collects the exit
 * codes. That order matters, because a child blocked on a full pipe would not exit. Afterwards the
 * texts are printed bot by bot, the bots' speed lines give way to one total, and SimBotsPage joins
 * the pages that the bots wrote into a scratch folder.
 */
#include "SimBots.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "ScratchFolder.h"
#include "Sim.h"
#include "SimReport.h"
#include "platform/content/JsonReader.h"

namespace horde {

// `error` has to come in empty, because the last return tests it to tell a good list from a bad
// one. The order of the word is kept: "saver,next" gives saver, then next. RunSimBots names files
// and folders after the bots, so a repeated name would make two processes share them.
std::vector<std::string> SimBotList(const std::string& word, std::string& error) {
    if (word == "all")
        return {"next", "greedy", "saver"};
    std::vector<std::string> bots;
    std::stringstream in(word);
    for (std::string name; std::getline(in, name, ',');) {
        SimBot bot;
        if (!ParseSimBot(name, bot)) {
            error = fmt::format("\"{}\" is not a bot (next, greedy, saver or all)", name);
            return {};
        }
        if (std::find(bots.begin(), bots.end(), name) != bots.end()) {
            error = fmt::format("the bot {} is named twice", name);
            return {};
        }
        bots.push_back(name);
    }
    // getline yields no empty last piece for "next,", so the trailing comma is looked for here. An
    // empty word leaves the list empty, and the short circuit then keeps back() away from an empty
    // string.
    if (bots.empty() || word.back() == ',')
        error = "no bot named";
    return error.empty() ? bots : std::vector<std::string>{};
}

namespace {

struct Child {
    std::string bot;
    pid_t pid = -1;
    // -1 means not open: never started, or read to its end. ReadAll skips those.
    int out = -1, err = -1;  // read ends of its stdout and stderr
    std::string stdoutText, stderrText;
    // Stays 1 for a child that could not be started, since there is no exit status to replace it.
    int code = 1;
};

// Starts this program again as `horde sim ... --bot <bot>`, its output into two pipes.
bool Start(Child& c, const std::vector<std::string>& args) {
    int out[2], err[2];
    // Close-on-exec keeps these descriptors out of the bots started later. A write end left open
    // in another process would hold back the end of file that ReadAll waits for.
    if (pipe2(out, O_CLOEXEC) != 0)
        return false;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return false;
    }
    // The pointers refer to the strings in `args`, and execv needs the closing null. The list is
    // built before the fork, so the child has nothing left to allocate.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    c.pid = fork();
    if (c.pid == 0) {
        // The copies dup2 makes do not carry the close-on-exec flag, so stdout and stderr survive
        // execv while the original pipe ends close.
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execv("/proc/self/exe", argv.data());
        // Reached when execv fails. _exit leaves the output buffers copied from the parent
        // unflushed, so nothing is printed twice, and 127 comes back as this bot's exit code.
        _exit(127);
    }
    // The parent gives up its write ends; while it held them, reading would never come to an end
    // of file.
    close(out[1]);
    close(err[1]);
    if (c.pid < 0) {
        close(out[0]);
        close(err[0]);
        return false;
    }
    c.out = out[0];
    c.err = err[0];
    return true;
}

// Reads every child's two pipes to their ends, whichever has something, so no child waits on
// a full pipe while another is read.
void ReadAll(std::vector<Child>& children) {
    for (;;) {
        // Built anew each turn, so pipes closed in the last turn drop out. `whose` runs parallel
        // to `fds`, and its pointers need `children` to keep its size meanwhile.
        std::vector<pollfd> fds;
        std::vector<std::pair<Child*, bool>> whose;  // the child, and whether it is stdout
        for (Child& c : children) {
            if (c.out >= 0) {
                fds.push_back({c.out, POLLIN, 0});
                whose.emplace_back(&c, true);
            }
            if (c.err >= 0) {
                fds.push_back({c.err, POLLIN, 0});
                whose.emplace_back(&c, false);
            }
        }
        if (fds.empty())
            return;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            auto [c, isOut] = whose[i];
            char buffer[4096];
            // One read per ready pipe and turn: it does not block after poll has reported the
            // pipe, and whatever exceeds the buffer is reported again next time. A hang-up without
            // data reads as 0 and closes the pipe below.
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (isOut ? c->stdoutText : c->stderrText).append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                (isOut ? c->out : c->err) = -1;
            }
        }
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The simulated seconds a bot's last line gives, which is then left out: the speed line is
// printed once for all the bots.
bool TakeSimulated(std::vector<std::string>& lines, bool json, double& seconds) {
    if (lines.empty())
        return false;
    if (json) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, which is
        // not an object and so fails the next test.
        const Json last = Json::parse(lines.back(), nullptr, false);
        if (!last.is_object() || !last.contains("simulated_seconds"))
            return false;
        seconds = last["simulated_seconds"].get<double>();
    } else if (std::sscanf(lines.back().c_str(), "%lf s simulated in", &seconds) != 1) {
        return false;
    }
    lines.pop_back();
    return true;
}

// The text of `page` between `open` and `close`, or nullopt.
std::optional<std::string_view> Between(std::string_view page, std::string_view open,
                                        std::string_view close) {
    const size_t a = page.find(open);
    if (a == std::string_view::npos)
        return std::nullopt;
    const size_t from = a + open.size();
    const size_t b = page.find(close, from);
    if (b == std::string_view::npos)
        return std::nullopt;
    return page.substr(from, b - from);
}

}  // namespace

std::string SimBotsPage(const std::vector<std::string>& bots,
                        const std::vector<std::string>& pages) {
    if (pages.empty() || pages.size() != bots.size())
        return {};
    // The captured style still ends in its newline, so the format below puts </style> straight
    // after it.
    const auto style = Between(pages.front(), "<style>\n", "</style>");
    if (!style)
        return {};
    std::string names;
    for (const std::string& b : bots)
        names += (names.empty() ? "" : ", ") + b;
    const std::string title = EscapeHtml("horde sim: bots " + names);
    std::string page = fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>{0}</title>\n<style>\n{1}</style>\n</head>\n<body>\n",
        title, *style);
    for (const std::string& p : pages) {
        // SimReportPage escapes the texts it inserts, so the first </body> found is the real end.
        // One page without these marks gives up the joined page as a whole.
        const auto body = Between(p, "<body>\n", "</body>");
        if (!body)
            return {};
        page += "<section>\n";
        page += *body;
        page += "</section>\n";
    }
    return page + "</body>\n</html>\n";
}

int RunSimBots(const std::vector<std::string>& bots, const std::vector<std::string>& args,
               const std::string& dataDir, const std::string& report, bool json) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<Child> children(bots.size());
    int code = 0;
    std::optional<ScratchFolder> pages;
    if (!report.empty()) {
        try {
            pages.emplace();
        } catch (const std::system_error& e) {
            std::cerr << "horde sim: " << e.what() << "\n";
            return 1;
        }
    }
    for (size_t i = 0; i < bots.size(); ++i) {
        Child& c = children[i];
        c.bot = bots[i];
        // The first word merely fills argv[0]; /proc/self/exe decides which program runs. Each
        // child gets a single bot name and therefore plays it itself instead of starting more
        // processes.
        std::vector<std::string> argv = {"horde", "sim"};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--bot", c.bot});
        if (pages)
            argv.insert(argv.end(), {"--report", (pages->path() / (c.bot + ".html")).string()});
        if (!dataDir.empty()) {
            const std::filesystem::path folder = std::filesystem::path(dataDir) / c.bot;
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            argv.insert(argv.end(), {"--data-dir", folder.string()});
        }
        if (!Start(c, argv)) {
            std::cerr << "horde sim: cannot start the bot " << c.bot << "\n";
            code = 1;
        }
    }
    ReadAll(children);
    for (Child& c : children) {
        if (c.pid <= 0)
            continue;
        int status = 0;
        while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal has no exit status and counts as 1.
        c.code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    double simulated = 0;
    for (Child& c : children) {
        std::vector<std::string> lines = Lines(c.stdoutText);
        double seconds = 0;
        // For a bot that failed, TakeSimulated is not called: its last line is relayed like the
        // others and it adds 0 seconds.
        if (c.code == 0 && !TakeSimulated(lines, json, seconds))
            c.code = 1;  // a bot that printed no speed line did not finish
        simulated += seconds;
        if (!json)
            std::cout << "bot " << c.bot << "\n";
        for (const std::string& line : lines) {
            if (!json) {
                std::cout << line << "\n";
                continue;
            }
            Json row = Json::parse(line, nullptr, false);
            if (row.is_object()) {
                row["bot"] = c.bot;
                std::cout << row.dump() << "\n";
            } else {
                std::cout << line << "\n";
            }
        }
        for (const std::string& line : Lines(c.stderrText))
            std::cerr << c.bot << ": " << line << "\n";
        code = std::max(code, c.code);
    }
    // The page is written however the runs went, as a single bot's is.
    if (pages) {
        std::vector<std::string> texts;
        for (const Child& c : children) {
            std::ifstream in(pages->path() / (c.bot + ".html"), std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
        // A page file that cannot be opened reads as an empty text, which has no style or body
        // marks, so SimBotsPage returns nothing and the error is set.
        const std::string page = SimBotsPage(bots, texts);
        std::string error = page.empty() ? "a bot wrote no page" : "";
        if (!page.empty())
            WriteSimReport(report, page, error);
        if (!error.empty()) {
            std::cerr << "horde sim: cannot write the report " << report << ": " << error << "\n";
            code = std::max(code, 1);
        }
    }
    if (code != 0)
        return code;
    // The bots overlap in time, so the speed is the sum over one wall time: three bots of 600 s
    // each in 2 s make 1800 / 2 = 900x. The lower bound avoids a division by zero.
    const double speed = simulated / std::max(wall, 1e-6);
    if (json)
        std::cout << Json{{"bots", bots},
                          {"simulated_seconds", simulated},
                          {"wall_seconds", wall},
                          {"speed", speed}}
                         .dump()
                  << "\n";
    else
        std::cout << fmt::format("{} bots: {:.0f} s simulated in {:.2f} s: {:.0f}x real time\n",
                                 bots.size(), simulated, wall, speed);
    return 0;
}

}  // namespace horde
