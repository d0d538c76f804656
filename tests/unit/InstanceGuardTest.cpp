// One instance per user and program file; a crashed run never blocks a start.

#include "platform/InstanceGuard.h"
#include "platform/FileNames.h"

#include "support/TempXdgFolder.h"

#include <QFile>
#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

#include <sys/wait.h>
#include <unistd.h>

namespace murvo::platform {
namespace {

class RuntimeFolder : public ::testing::Test {
protected:
    testing::TempXdgFolder dir_{"XDG_RUNTIME_DIR"};
};

TEST_F(RuntimeFolder, SecondGuardForTheSameProgramIsRefused) {
    InstanceGuard first("/opt/Murvo/murvo");
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.lockPath().startsWith(dir_.path()));

    // flock belongs to the open file, so a second open in this process
    // stands for a second process.
    InstanceGuard second("/opt/Murvo/murvo");
    EXPECT_FALSE(second.acquire());

    InstanceGuard elsewhere("/home/me/Murvo/murvo");
    EXPECT_TRUE(elsewhere.acquire());
}

TEST_F(RuntimeFolder, FoldersDifferingInBytesThatAreNoUtf8AreTwoPrograms) {
    InstanceGuard first(fileNameFromBytes("/opt/Murvo\xff/murvo"));
    ASSERT_TRUE(first.acquire());
    InstanceGuard second(fileNameFromBytes("/opt/Murvo\xfe/murvo"));
    EXPECT_TRUE(second.acquire());
    InstanceGuard same(fileNameFromBytes("/opt/Murvo\xff/murvo"));
    EXPECT_FALSE(same.acquire());
}

TEST_F(RuntimeFolder, LockIsFreeAgainWhenItsHolderEnds) {
    {
        InstanceGuard first("/opt/Murvo/murvo");
        ASSERT_TRUE(first.acquire());
    }
    InstanceGuard next("/opt/Murvo/murvo");
    EXPECT_TRUE(next.acquire());
}

TEST_F(RuntimeFolder, LockFileLeftByAKilledProcessDoesNotBlock) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceGuard held("/opt/Murvo/murvo");
        if (!held.acquire()) _exit(2);
        _exit(0);  // no destructor runs: as after a crash
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);

    InstanceGuard next("/opt/Murvo/murvo");
    EXPECT_TRUE(QFile::exists(next.lockPath()));
    EXPECT_TRUE(next.acquire());
}

// The second start rings from another thread, as from another process: the
// ringing blocks while the listener hears it in its event loop.
std::future<bool> ringFromElsewhere(const QString& exePath) {
    return std::async(std::launch::async, [exePath] { return InstanceBell(exePath).ring(); });
}

TEST_F(RuntimeFolder, TheListeningInstanceHearsASecondStartRing) {
    InstanceBell first("/opt/Murvo/murvo");
    EXPECT_TRUE(first.socketPath().startsWith(dir_.path()));
    {
        QFile left(first.socketPath());  // what a crashed run left in its place
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    int rings = 0;
    ASSERT_TRUE(first.listen([&rings] { ++rings; }));

    std::future<bool> rung = ringFromElsewhere("/opt/Murvo/murvo");
    EXPECT_TRUE(QTest::qWaitFor([&rings] { return rings == 1; }, 5000));
    EXPECT_TRUE(rung.get());

    // Another program's bell and a connection saying something else ring nothing.
    EXPECT_FALSE(ringFromElsewhere("/home/me/Murvo/murvo").get());
    QLocalSocket stray;
    stray.connectToServer(first.socketPath());
    ASSERT_TRUE(stray.waitForConnected(2000));
    stray.write("hello\n");
    ASSERT_TRUE(stray.waitForBytesWritten(2000));
    EXPECT_TRUE(QTest::qWaitFor([&stray] { return stray.state() == QLocalSocket::UnconnectedState; }, 5000))
        << "the listener hangs up";
    EXPECT_EQ(rings, 1);

    EXPECT_TRUE(ringFromElsewhere("/opt/Murvo/murvo").get());
    EXPECT_TRUE(QTest::qWaitFor([&rings] { return rings == 2; }, 5000)) << "it keeps listening";
}

TEST_F(RuntimeFolder, NoListenerNoRing) {
    EXPECT_FALSE(InstanceBell("/opt/Murvo/murvo").ring(500));
}

}  // namespace
}  // namespace murvo::platform
