#include "shell/windows/WindowScreens.h"

#include "shell/windows/FormConventions.h"
#include "shell/windows/Services.h"
#include "shell/windows/Ui.h"

namespace vlt::ui {
namespace {

struct RetryBox {
  QString title;
  QString failure;  // %1: the reason
};

RetryBox RetryBoxFor(SaveKind kind) {
  switch (kind) {
    case SaveKind::ClientInformation:
      return {ApplicationTitle(),
              QStringLiteral("The client's information could not be saved.\n\n%1")};
    case SaveKind::VerifiedAnswers:
      return {QStringLiteral("Data Verification"),
              QStringLiteral("The verified answers could not be saved.\n%1\n\nRetry to try again; "
                             "Cancel leaves the client's record as it was.")};
  }
  return {ApplicationTitle(), QStringLiteral("%1")};
}

}  // namespace

bool WindowScreens::RetrySave(SaveKind kind, const std::string& reason) {
  const RetryBox box = RetryBoxFor(kind);
  return services_.MessageBox(Parent(), box.title,
                              box.failure.arg(QString::fromLocal8Bit(reason.c_str())),
                              Icon::Critical, Buttons::RetryCancel) == Answer::Retry;
}

}  // namespace vlt::ui
