#pragma once

#include "XSession.h"
#include "XWindows.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace murvo::e2e {

// A few AT-SPI states, by their bit number.
enum class AccessibleState : int {
    Checked = 4,
    Editable = 7,
    Enabled = 8,
    Focusable = 11,
    Focused = 12,
    Selected = 23,
    Sensitive = 24,
    Showing = 25,
    Visible = 30,
};

// One control of a running program as it publishes itself for assistive
// technologies: what a screen reader would say about it.
struct AccessibleNode {
    std::string role;         // AT-SPI role name: "frame", "push button", "label", "alert message", ...
    std::string name;         // the accessible name: a window's title, a label's or button's text
    std::string description;  // e.g. a control's tooltip
    std::string text;         // the text of a text control; empty for others
    Rect extents;             // on the screen, in pixels
    std::uint64_t states = 0;
    std::vector<AccessibleNode> children;

    bool has(AccessibleState state) const { return (states >> static_cast<int>(state)) & 1u; }
    // Every node in this subtree (this one included, depth first) with that role.
    std::vector<const AccessibleNode*> findAll(const std::string& role) const;
    // The first node in this subtree with that role and name; nullptr when none.
    const AccessibleNode* find(const std::string& role, const std::string& name) const;
};

// The accessible tree of the program whose process is pid: its application node
// with a child per top-level window. Nothing when that program is not on the
// session's bus (or the session has no accessibility).
std::optional<AccessibleNode> accessibleTree(const XSession& session, pid_t pid);

// Waits until the tree of pid has a top-level window named windowName and
// returns that window's node; nothing on timeout.
std::optional<AccessibleNode> waitForAccessibleWindow(const XSession& session, pid_t pid,
                                                      const std::string& windowName,
                                                      std::chrono::milliseconds timeout = 15s);

// The tree as indented text ("role 'name'"), for failure messages.
std::string describe(const AccessibleNode& node, int depth = 0);

}  // namespace murvo::e2e
