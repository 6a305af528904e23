// One running copy per installation folder.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include "ShellFixtures.h"
#include "shell/windows/SingleInstance.h"

namespace vlt::test {
namespace {

using ui::SingleInstance;

class SingleInstanceTest : public ShellTest {};

TEST_F(SingleInstanceTest, SecondCopyForTheSameFolderWakesTheFirst) {
  TempInstallation folder;
  const QString path = QString::fromStdString(folder.path().string());
  SingleInstance first(path);
  ASSERT_TRUE(first.Claim());
  int requests = 0;
  QObject::connect(&first, &SingleInstance::ActivationRequested, [&] { ++requests; });

  SingleInstance second(path);
  EXPECT_FALSE(second.Claim());
  EXPECT_TRUE(second.SignalRunningCopy());
  EXPECT_TRUE(WaitFor([&] { return requests == 1; }));

  // Another installation is another program.
  TempInstallation other;
  SingleInstance elsewhere(QString::fromStdString(other.path().string()));
  EXPECT_TRUE(elsewhere.Claim());
}

TEST_F(SingleInstanceTest, FolderIsFreeAgainWhenTheFirstCopyEnds) {
  TempInstallation folder;
  const QString path = QString::fromStdString(folder.path().string());
  {
    SingleInstance first(path);
    ASSERT_TRUE(first.Claim());
  }
  SingleInstance next(path);
  EXPECT_TRUE(next.Claim());
  SingleInstance none(QString::fromStdString((folder.path() / "gone").string()));
  EXPECT_FALSE(none.SignalRunningCopy(200));  // nobody to wake: gives up
}

TEST_F(SingleInstanceTest, BringToFrontRestoresAMinimisedWindow) {
  QWidget window;
  window.setObjectName("frmMainMenu");
  window.showMinimized();
  ASSERT_TRUE(window.isMinimized());
  ui::BringToFront(&window);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  window.close();
}

// The real program twice on one installation: the second ends at once, unseen and silent,
// and the first keeps running.
TEST_F(SingleInstanceTest, SecondProgramEndsSilently) {
  const auto records = std::vector<ClientRecord>{Client("Smith")};
  ShellInstallation inst(&records);
  const QString folder = QString::fromStdString(inst.dir.path().string());
  const QString exe = folder + "/veltrane";
  ASSERT_TRUE(QFile::copy(QStringLiteral(VLT_APP_DIR "/veltrane"), exe));
  QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  // A runtime folder of our own, as a desktop session has, keeps Qt from remarking on its absence.
  TempInstallation runtime;
  std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
  qputenv("XDG_RUNTIME_DIR", runtime.path().c_str());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(exe, {});
  ASSERT_TRUE(first.waitForStarted());
  // The first copy holds the lock from its first moments.
  const QString lock = SingleInstance::LockFilePath(folder);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(lock); }, 10000));

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(exe, {});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
  const QByteArray errors = second.readAllStandardError();
  EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished(5000);
  qunsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace vlt::test
