/*
 * Turns the collected rows into a Markdown table, counts the missed targets, describes the machine
 * and stores it all in the results file. The functions share no state: the caller passes the texts
 * from markdownTable and machineDescription on to writeResults. That one replaces only what lies
 * between two marker comments, so notes written around them survive the next run.
 */
#include "bench/Report.h"

#include "bench/TimedRun.h"

#include <QtGlobal>

#include <fstream>
#include <sstream>

#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace murvo::bench {

namespace {

// writeResults finds its old output by these exact texts. After a change to either one, an
// existing file would count as having no markers and lose its notes.
const char beginMarker[] = "<!-- bench:begin (written by make bench) -->";
const char endMarker[] = "<!-- bench:end -->";

std::string cell(const std::string& text) { return text.empty() ? "–" : text; }

// Any exception gives an empty string, so a program that is not installed shows as a dash in the
// report instead of ending the run.
std::string firstLineOf(const std::vector<std::string>& argv) {
    try {
        ChildProcess child({.argv = argv,
                            .env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=/nonexistent"},
                            .log = "/dev/null",
                            .pipes = true});
        std::string line = child.readLine(5s).value_or("");
        child.stop();
        return line;
    } catch (const std::exception&) {
        return "";
    }
}

std::string processorModel() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    return "unknown processor";
}

}  // namespace

std::string markdownTable(const std::vector<Row>& rows) {
    std::ostringstream out;
    out << "| case | ours (median) | peer | peer (median) | ratio | memory the change adds at its peak, ours / peer | target | met |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    for (const Row& r : rows) {
        // met has three states: no target gives an empty text, which cell turns into a dash. Texts
        // are not escaped, so a "|" in a row would split its column.
        const std::string met = r.met ? (*r.met ? "yes" : "**NO**") : "";
        out << "| " << r.name << " | " << cell(r.ours) << " | " << cell(r.peer) << " | " << cell(r.peerValue) << " | "
            << cell(r.ratio) << " | " << cell(r.memory) << " | " << cell(r.target) << " | " << cell(met) << " |\n";
    }
    return out.str();
}

int missedTargets(const std::vector<Row>& rows) {
    int missed = 0;
    for (const Row& r : rows) missed += r.met && !*r.met;
    return missed;
}

std::string machineDescription() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the CPUs this process may run on, which can be fewer than those online: bound to 2 of
    // 8, it reports 8 online and 2 usable. -1 means the query failed.
    const int usable = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
    utsname name{};
    uname(&name);
    std::ostringstream out;
    out << "- cores: " << sysconf(_SC_NPROCESSORS_ONLN) << " online, " << usable << " usable by the suite\n"
        << "- processor: " << processorModel() << "\n"
        << "- kernel: " << name.sysname << " " << name.release << "\n"
        << "- Qt " << qVersion() << "; peer " << cell(firstLineOf({"feh", "--version"})) << "\n";
    return out.str();
}

bool writeResults(const std::filesystem::path& file, const std::string& machine, const std::string& table,
                  const std::string& when) {
    std::string before, after;
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string old = text.str();
        const auto begin = old.find(beginMarker);
        const auto end = old.find(endMarker);
        if (begin != std::string::npos && end != std::string::npos && end > begin) {
            before = old.substr(0, begin);
            // sizeof counts the terminating zero of the array, hence the - 1. The rest starts
            // right behind the marker, with its line break.
            after = old.substr(end + sizeof endMarker - 1);
        } else {
            before = "# Benchmark results\n\n";
        }
    }
    // Written beside the target and then renamed over it, so the old results stay in place until
    // the new text has been written out.
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary);
        out << before << beginMarker << "\n"
            << "Run of " << when << " on:\n\n"
            << machine << "\n"
            << table << endMarker << after;
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}  // namespace murvo::bench
