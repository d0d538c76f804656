#pragma once

// The one table the suite prints and keeps in bench/RESULTS.md.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace murvo::bench {

struct Row {
    std::string name;        // the case
    std::string ours;        // our median
    std::string peer;        // who we are measured against
    std::string peerValue;   // its median, from the same run
    std::string ratio;       // median of the paired ratios
    std::string memory;      // peak memory, ours / the peer's
    std::string target;      // empty when the row has none
    std::optional<bool> met; // nothing when the row has no target
};

// The table in Markdown, one row a line.
std::string markdownTable(const std::vector<Row>& rows);

// How many rows with a target missed it.
int missedTargets(const std::vector<Row>& rows);

// What the machine is: cores, processor, kernel, Qt, the peers' versions.
std::string machineDescription();

// Replaces the generated part of the results file (between its markers, or
// the whole file when it has none) with the machine and the table, keeping
// the notes written around it. False when the file cannot be written.
bool writeResults(const std::filesystem::path& file, const std::string& machine, const std::string& table,
                  const std::string& when);

}  // namespace murvo::bench
