#include "shell/windows/WindowScreens.h"

#include "shell/windows/Services.h"

namespace vlt::ui {

bool WindowScreens::RetrySave(SaveKind, const std::string& reason) {
  const MessageBoxRequest box =
      !open_.empty() && open_.back().failureBox
          ? open_.back().failureBox(reason)
          : MessageBoxRequest{ApplicationTitle(), QString::fromLocal8Bit(reason.c_str()),
                              Icon::Critical, Buttons::RetryCancel};
  return services_.MessageBox(Parent(), box) == Answer::Retry;
}

}  // namespace vlt::ui
