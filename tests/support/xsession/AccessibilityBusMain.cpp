// The accessibility bus service of a test session: answers org.a11y.Bus on the
// session's private bus with that same bus's address and reports accessibility
// as enabled, so Qt programs started in the session publish their controls
// there for the tests to read. (The desktop's own launcher would start a bus
// and a registry of its own, outside the test's control.)
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>

namespace {

class BusService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")
public:
    explicit BusService(QString address) : address_(std::move(address)) {}
public slots:
    QString GetAddress() const { return address_; }

private:
    QString address_;
};

class StatusAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled READ enabled)
    Q_PROPERTY(bool ScreenReaderEnabled READ enabled)
public:
    explicit StatusAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    bool enabled() const { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (address.isEmpty() || !bus.isConnected()) return 2;
    BusService service(address);
    new StatusAdaptor(&service);
    if (!bus.registerObject(QStringLiteral("/org/a11y/bus"), &service,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAdaptors))
        return 3;
    if (!bus.registerService(QStringLiteral("org.a11y.Bus"))) return 4;
    return app.exec();
}

#include "AccessibilityBusMain.moc"
