/*
 * Tests for the program's D-Bus desktop notifier: it sends a Notify call with the expected
 * arguments, and it keeps working when no notification service or no session bus exists. The
 * PrivateBus fixture starts its own dbus-daemon, reads the address the daemon prints, and opens a
 * named connection that is then handed to DBusNotifier by name. Each test opens a second
 * connection that registers RecordingNotifications at the standard path and service name, so the
 * notifier's call arrives as a real bus message in a vector the test can inspect. TearDown drops
 * the named connection and kills the daemon.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVariantMap>

#include "ui/qt_platform_services.h"

namespace dunefold {
namespace {

// A notification service that only records what it is sent.
class RecordingNotifications final : public QDBusVirtualObject {
 public:
  // Only Notify is handled; returning false leaves any other member to the connection's default
  // handling. The reply carries a notification id, as the Notify method returns a uint32.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.member() != QStringLiteral("Notify")) return false;
    calls.push_back(message);
    connection.send(message.createReply(QVariant::fromValue(1u)));
    return true;
  }
  // Introspection returns nothing, since the tests only need calls routed to handleMessage.
  QString introspect(const QString&) const override { return {}; }
  std::vector<QDBusMessage> calls;
};

// A session bus of the test's own, which the program's notifier then uses.
class PrivateBus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
      GTEST_SKIP() << "needs dbus-daemon (dbus-daemon package)";
    // --nofork keeps the daemon as this QProcess, so TearDown can kill it. --print-address=1
    // writes the bus address to standard output as one line, which is read below.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon_.waitForStarted());
    // Waits up to 10 seconds for the address line before giving up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return daemon_.canReadLine(); }, 10000));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    ASSERT_FALSE(address_.isEmpty());
    // The program's side of the bus, by name: the process's one session bus connection
    // is made once, so tests that each start a bus cannot share it.
    ASSERT_TRUE(QDBusConnection::connectToBus(address_, kClient).isConnected());
  }
  void TearDown() override {
    QDBusConnection::disconnectFromBus(kClient);
    if (daemon_.state() != QProcess::NotRunning) {
      daemon_.kill();
      daemon_.waitForFinished();
    }
  }
  // The connection name shared by the fixture and by every DBusNotifier the tests create.
  static inline const QString kClient = QStringLiteral("program");
  QProcess daemon_;
  QString address_;
};

TEST_F(PrivateBus, TheNotificationReachesTheDesktopsServiceWithTitleAndText) {
  // A separate connection plays the desktop's side, so the notifier's call crosses the daemon as
  // it would on a real desktop.
  QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("service"));
  ASSERT_TRUE(service.isConnected());
  RecordingNotifications notifications;
  ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"),
                                            &notifications));
  ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

  DBusNotifier notifier(kClient);
  notifier.Notify("DUNEFOLD", "Encode finished: 2 done, 1 failed (b.wav).");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.calls.empty(); }, 10000));
  const QList<QVariant> args = notifications.calls[0].arguments();
  // Notify takes eight arguments in this order: application name, id to replace, icon, summary,
  // body, actions, hints and expiry timeout.
  ASSERT_EQ(args.size(), 8);
  EXPECT_EQ(args[0].toString(), QStringLiteral("DUNEFOLD"));  // the application
  EXPECT_EQ(args[1].toUInt(), 0u);                            // a new notification
  EXPECT_EQ(args[3].toString(), QStringLiteral("DUNEFOLD"));
  EXPECT_EQ(args[4].toString(), QStringLiteral("Encode finished: 2 done, 1 failed (b.wav)."));
  EXPECT_EQ(args[7].toInt(), -1);  // shown as long as the desktop keeps notifications
  // The service name and connection are released before TearDown kills the daemon.
  service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
  QDBusConnection::disconnectFromBus(QStringLiteral("service"));
}

// A desktop without the service answers nothing; the next notification, once a service
// is there, still arrives.
TEST_F(PrivateBus, WithoutANotificationServiceNothingBreaks) {
  DBusNotifier notifier(kClient);
  // At this point nobody owns the notification service name; the test only requires that the
  // program's connection survives the failed call.
  notifier.Notify("DUNEFOLD", "Decode finished: 1 done.");
  EXPECT_TRUE(QDBusConnection(kClient).isConnected());

  QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("late"));
  RecordingNotifications notifications;
  ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"),
                                            &notifications));
  ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
  notifier.Notify("DUNEFOLD", "Decode finished: 2 done.");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.calls.empty(); }, 10000));
  // Waits a further 50 ms so that a late delivery of the first notification would show up as a
  // second recorded call.
  QTest::qWait(50);
  ASSERT_EQ(notifications.calls.size(), 1u) << "the first went nowhere";
  EXPECT_EQ(notifications.calls[0].arguments().value(4).toString(),
            QStringLiteral("Decode finished: 2 done."));
  service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
  QDBusConnection::disconnectFromBus(QStringLiteral("late"));
}

TEST(DesktopNotifier, WithoutASessionBusNothingBreaks) {
  // Points the session bus at a socket path that does not exist, so the default-constructed
  // notifier has no bus to reach and must still return normally.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/dunefold-test-bus");
  DBusNotifier notifier;
  notifier.Notify("DUNEFOLD", "Encode finished: 3 done.");
  EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
}

}  // namespace
}  // namespace dunefold
