// The sample client the main menu's button adds, under the wait cursor.
#include "clients/SampleClient.h"

#include <QCoreApplication>

#include "clients/ClientStore.h"
#include "shell/Session.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Services.h"
#include "shell/windows/Ui.h"
#include "shell/windows/WindowScreens.h"

namespace vlt {

namespace nav {

Outcome AddSampleClient(const ui::Services& services, QWidget* parent, Session& session) {
  ui::WindowScreens screens(services, parent, session);
  ui::WaitCursorOn();
  const Outcome outcome = vlt::AddSampleClient(session.clients, screens, services.today());
  QCoreApplication::processEvents();
  ui::WaitCursorOff();
  return outcome;
}

}  // namespace nav

void ui::WindowScreens::SayNoRoomForSampleClient() { services_.Beep(); }

}  // namespace vlt
