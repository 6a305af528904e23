/*
 * Keeps one running copy per application folder with a lock file and a local socket, both named
 * from a hash of the folder's path inside a per-user runtime folder. Claim takes the lock without
 * waiting and then listens on the socket; OnConnection emits ActivationRequested for each client
 * that sends the activate line. A copy whose Claim fails calls SignalRunningCopy, which retries
 * the connection every 50 ms until its deadline. BringToFront un-minimises and raises a window and
 * any modal window over it.
 */
#include "shell/windows/SingleInstance.h"

#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QWidget>

namespace vlt::ui {
namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");

// The first 24 hex digits of the SHA-256 of the canonical path make a short name without slashes;
// a folder that does not exist yet has no canonical path and falls back to its cleaned absolute
// path.
QString Stem(const QString& appFolder) {
  QString canonical = QFileInfo(appFolder).canonicalFilePath();
  if (canonical.isEmpty()) canonical = QDir::cleanPath(QDir(appFolder).absolutePath());
  const QByteArray hash =
      QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
  return QStringLiteral("veltrane-") + QString::fromLatin1(hash);
}

QString RuntimeFolder() {
  // A folder only this user can use keeps other users from taking the lock or the socket.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
  // The fallback is a per-user folder under the temp directory, limited to its owner; it is used
  // only when it is a directory this user owns, otherwise the shared temp directory is.
  const QString own = QDir::tempPath() + QStringLiteral("/veltrane-") + QString::number(::getuid());
  QDir().mkpath(own);
  QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QFileInfo info(own);
  if (info.isDir() && info.ownerId() == ::getuid()) return own;
  return QDir::tempPath();
}

}  // namespace

QString SingleInstance::LockFilePath(const QString& appFolder) {
  return RuntimeFolder() + QLatin1Char('/') + Stem(appFolder) + QStringLiteral(".lock");
}

QString SingleInstance::ServerName(const QString& appFolder) {
  return RuntimeFolder() + QLatin1Char('/') + Stem(appFolder) + QStringLiteral(".socket");
}

SingleInstance::SingleInstance(const QString& appFolder, QObject* parent)
    : QObject(parent), folder_(appFolder) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

bool SingleInstance::Claim() {
  lock_ = std::make_unique<QLockFile>(LockFilePath(folder_));
  // A lock is stale only when its owner is gone, however long the program has been running.
  lock_->setStaleLockTime(0);
  // tryLock(0) does not wait; on failure the lock object is dropped, so this copy holds nothing.
  if (!lock_->tryLock(0)) {
    lock_.reset();
    return false;
  }
  server_ = new QLocalServer(this);
  // UserAccessOption restricts the socket so that only this user can connect.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = ServerName(folder_);
  QLocalServer::removeServer(name);  // left behind by a copy that crashed; we hold the lock
  server_->listen(name);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
  return true;
}

void SingleInstance::OnConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The line may arrive with the connection or later, so check runs once now and again on each
    // readyRead. Any complete line ends the connection, and only one equal to kActivate raises the
    // request.
    auto check = [this, socket] {
      if (!socket->canReadLine()) return;
      const QByteArray line = socket->readLine();
      if (line == kActivate) emit ActivationRequested();
      socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, check);
    check();
  }
}

bool SingleInstance::SignalRunningCopy(int timeoutMs) {
  // The first copy may still be starting up; give its server a moment to listen.
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(ServerName(folder_));
    // Each wait gets only what remains of the one deadline, so the call ends shortly after
    // timeoutMs even while the first copy is not yet listening.
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
      socket.write(kActivate);
      const bool sent = socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
      socket.disconnectFromServer();
      // True only when the request was written out before the deadline.
      return sent;
    }
    QThread::msleep(50);
  }
  return false;
}

void BringToFront(QWidget* window) {
  if (!window) return;
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
  // Raising the main window could cover a modal window open over it, so the modal is raised and
  // activated after it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
    modal->raise();
    modal->activateWindow();
  }
}

}  // namespace vlt::ui
