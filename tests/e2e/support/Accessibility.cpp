/*
 * Reads the accessibility tree that a running program publishes over D-Bus (AT-SPI) and copies it
 * into plain AccessibleNode values to search and print. accessibleTree finds the program's bus
 * connection by pid, then a Reader walks down from the root object with blocking calls. A failed
 * call leaves an empty or default field instead of ending the walk, so a program that is still
 * starting can give a partial tree. waitForAccessibleWindow therefore takes a new snapshot at each
 * poll. A snapshot does not follow later changes in the program.
 */
#include "Accessibility.h"


#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <sstream>

namespace murvo::e2e {

namespace {

const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
// Limits one call, not a whole walk: a node takes several calls in turn, so a hanging program can
// hold the reader much longer.
constexpr int callTimeoutMs = 2000;
// Bounds the recursion in node() should the objects name each other as children. Nodes at depth 32
// are still read, but not their children.
constexpr int maxDepth = 32;

// An object's address on the bus. The service goes with the path because a child may live on
// another connection than its parent.
struct Reference {
    QString service;
    QString path;
};

class Reader {
public:
    explicit Reader(QDBusConnection bus) : bus_(std::move(bus)) {}

    // Gives nullopt for an error reply, a timeout and a reply without arguments, so first() can
    // take the first argument unchecked. An empty array still counts as an argument.
    std::optional<QDBusMessage> call(const Reference& at, const QString& interface, const QString& method,
                                     const QVariantList& arguments = {}) const {
        QDBusMessage message = QDBusMessage::createMethodCall(at.service, at.path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus_.call(message, QDBus::Block, callTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
        return reply;
    }

    // A failed call gives an invalid QVariant, which the callers' conversions turn into an empty
    // string or list.
    QVariant first(const Reference& at, const QString& interface, const QString& method,
                   const QVariantList& arguments = {}) const {
        const auto reply = call(at, interface, method, arguments);
        return reply ? reply->arguments().constFirst() : QVariant();
    }

    std::string property(const Reference& at, const QString& name) const {
        const QVariant value = first(at, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                     {accessibleInterface, name});
        // Properties.Get wraps its result in a D-Bus variant, which has to be unwrapped before the
        // string can be read.
        return value.value<QDBusVariant>().variant().toString().toStdString();
    }

    std::vector<Reference> children(const Reference& at) const {
        std::vector<Reference> result;
        const QVariant value = first(at, accessibleInterface, QStringLiteral("GetChildren"));
        if (!value.canConvert<QDBusArgument>()) return result;
        // The const matters: QDBusArgument overloads beginStructure and its relatives, and the
        // non-const ones write instead of read.
        const QDBusArgument argument = value.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString service;
            QDBusObjectPath path;
            argument.beginStructure();
            argument >> service >> path;
            argument.endStructure();
            result.push_back({service, path.path()});
        }
        argument.endArray();
        return result;
    }

    Rect extents(const Reference& at) const {
        Rect r;
        const QVariant value = first(at, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"),
                                     {QVariant::fromValue(0u)});  // 0: screen coordinates
        if (!value.canConvert<QDBusArgument>()) return r;
        const QDBusArgument argument = value.value<QDBusArgument>();
        argument.beginStructure();
        argument >> r.x >> r.y >> r.width >> r.height;
        argument.endStructure();
        return r;
    }

    // The state set comes as 32-bit words, low word first: {1, 2} becomes 1 | 2 << 32 =
    // 0x200000001. Words past the second are dropped, which keeps the shift below 64.
    std::uint64_t states(const Reference& at) const {
        const QVariant value = first(at, accessibleInterface, QStringLiteral("GetState"));
        QList<uint> words;
        if (value.canConvert<QDBusArgument>()) {
            value.value<QDBusArgument>() >> words;
        } else {
            for (const QVariant& w : value.toList()) words.push_back(w.toUInt());
        }
        std::uint64_t bits = 0;
        for (int i = 0; i < words.size() && i < 2; ++i) bits |= std::uint64_t(words[i]) << (32 * i);
        return bits;
    }

    std::string text(const Reference& at) const {
        const QStringList interfaces = first(at, accessibleInterface, QStringLiteral("GetInterfaces")).toStringList();
        if (!interfaces.contains(QStringLiteral("org.a11y.atspi.Text"))) return {};
        // An end offset of -1 asks for the text up to its end.
        return first(at, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1})
            .toString()
            .toStdString();
    }

    AccessibleNode node(const Reference& at, int depth) const {
        AccessibleNode n;
        n.role = first(at, accessibleInterface, QStringLiteral("GetRoleName")).toString().toStdString();
        n.name = property(at, QStringLiteral("Name"));
        n.description = property(at, QStringLiteral("Description"));
        // The root stands for the application, not a widget, so its extents, states and text keep
        // their defaults.
        if (at.path != rootPath) {
            n.extents = extents(at);
            n.states = states(at);
            n.text = text(at);
        }
        if (depth < maxDepth)
            for (const Reference& child : children(at)) n.children.push_back(node(child, depth + 1));
        return n;
    }

private:
    QDBusConnection bus_;
};

// Goes depth first with a parent before its children, so matches come out in tree order.
void collect(const AccessibleNode& node, const std::string& role, std::vector<const AccessibleNode*>& out) {
    if (node.role == role) out.push_back(&node);
    for (const AccessibleNode& child : node.children) collect(child, role, out);
}

}  // namespace

// The search includes this node itself. The pointers lead into this tree and dangle once it is
// destroyed or its children change.
std::vector<const AccessibleNode*> AccessibleNode::findAll(const std::string& wanted) const {
    std::vector<const AccessibleNode*> result;
    collect(*this, wanted, result);
    return result;
}

// Both role and name must match exactly. Of several matches the first in tree order wins; nullptr
// when there is none.
const AccessibleNode* AccessibleNode::find(const std::string& wanted, const std::string& withName) const {
    for (const AccessibleNode* n : findAll(wanted))
        if (n->name == withName) return n;
    return nullptr;
}

std::optional<AccessibleNode> accessibleTree(const XSession& session, pid_t pid) {
    if (session.busConnectionName().empty()) return std::nullopt;
    // Looks up a connection already opened under this name; it does not open one.
    const QDBusConnection bus(QString::fromStdString(session.busConnectionName()));
    if (!bus.isConnected()) return std::nullopt;
    const Reader reader(bus);
    // A Qt program keeps two connections on the bus (session and accessibility);
    // the one that answers for the root object is the accessibility one.
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString& name : names) {
        // Unique names start with a colon. Well-known names are skipped, as they are aliases of
        // these connections.
        if (!name.startsWith(u':')) continue;
        if (bus.interface()->servicePid(name).value() != static_cast<uint>(pid)) continue;
        const Reference root{name, rootPath};
        if (!reader.call(root, accessibleInterface, QStringLiteral("GetChildren"))) continue;
        return reader.node(root, 0);
    }
    return std::nullopt;
}

std::optional<AccessibleNode> waitForAccessibleWindow(const XSession& session, pid_t pid,
                                                      const std::string& windowName,
                                                      std::chrono::milliseconds timeout) {
    std::optional<AccessibleNode> found;
    waitUntil(
        [&] {
            const auto tree = accessibleTree(session, pid);
            if (!tree) return false;
            // Compares just the root's direct children, the top-level windows. The match is copied
            // into found because the tree ends with this poll.
            for (const AccessibleNode& window : tree->children)
                if (window.name == windowName) return (found = window).has_value();
            return false;
        },
        timeout, 50ms);
    return found;
}

// Writes one line per node, indented two spaces per level: depth 2 starts with four spaces.
std::string describe(const AccessibleNode& node, int depth) {
    std::ostringstream out;
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << node.role << " '" << node.name << "'";
    if (!node.text.empty()) out << " text '" << node.text << "'";
    out << " " << node.extents << '\n';
    for (const AccessibleNode& child : node.children) out << describe(child, depth + 1);
    return out.str();
}

}  // namespace murvo::e2e
