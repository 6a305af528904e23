#pragma once
// One running copy per application folder. The first copy holds a lock and listens; a later
// copy for the same folder asks it to come to the front and then ends without a window.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace vlt::ui {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& appFolder, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when no other copy runs for the folder; this copy then answers later ones.
  bool Claim();
  // Asks the running copy to come to the front; true when it got the request.
  bool SignalRunningCopy(int timeoutMs = 3000);

  // Where the lock and the socket of a folder live (the user's runtime folder).
  static QString LockFilePath(const QString& appFolder);
  static QString ServerName(const QString& appFolder);

 signals:
  void ActivationRequested();

 private:
  void OnConnection();

  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

// Un-minimises the window, raises it and makes it active; a modal window open over it comes
// along to the front.
void BringToFront(QWidget* window);

}  // namespace vlt::ui
